/*
 * Shortens crosses along the straight line between two points, once by a curve of the distance and
 * once by a fixed share of it.
 */
#include "framework/engineoptions/EngineOptions_CrossBallSettings.h"

#include "engine/core/Math.h"

namespace Halvex::MatchEngine::EngineOptions {

namespace {
constexpr float SAME_POINT_DISTANCE = 0.00001f;
} // namespace

Engine::Vector3 EngineOptions_CrossBallSettings::CrossPoint(const Engine::Vector3& start,
                                                            const Engine::Vector3& end) const {
    const float d = Engine::Distance(start, end);
    const float a = distanceSubtractor.Evaluate(d);
    // Below this length the division would have no usable direction. A 20 m cross with 3 m
    // subtracted aims 17 m from `start`.
    if (d > SAME_POINT_DISTANCE) {
        return end - a * (end - start) / d;
    }
    return end;
}

Engine::Vector3 EngineOptions_CrossBallSettings::TargetPointForDrag(const Engine::Vector3& start,
                                                                    const Engine::Vector3& end) const {
    const float d = Engine::Distance(start, end);
    const Engine::Vector3 u = d > SAME_POINT_DISTANCE ? (end - start) / d : Engine::Vector3(0.0f);
    return end - d * u * dragMinusPerDistance;
}

} // namespace Halvex::MatchEngine::EngineOptions
