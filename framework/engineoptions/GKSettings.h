#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

#include <utility>

namespace Halvex::MatchEngine::EngineOptions {

/// Where a goalkeeper guards his goal ("Singletons/GKSettings").
class GKSettings : public Scriptables::SerializedSingletonScriptable<GKSettings> {
public:
    /// Metres off the middle of the goal across the pitch, by the ball's z / pitch width.
    Engine::KeyframeCurve shieldSideLengthCurve;
    /// Metres out from the goal line, by the keeper's side's ball progress.
    Engine::KeyframeCurve shieldForwardRadiusCurve;
    /// Factor of the sideways offset, by the same ball progress.
    Engine::KeyframeCurve shieldSideByForwardCurve;

    /// The keeper's shield spot: (distance out from the goal line in m, coordinate across the
    /// pitch in m from the touchline at z = 0), for the ball at `ballPosition`, the keeper's
    /// side's ball progress and the pitch width. A pitch without width counts the ball as on the
    /// touchline at z = 0 instead of dividing by zero.
    std::pair<float, float> GKPosition(const Engine::Vector3& ballPosition, float teamBallProgress,
                                       float fieldYSize) const {
        const float across = fieldYSize != 0.0f ? ballPosition.z / fieldYSize : 0.0f;
        return {shieldForwardRadiusCurve.Evaluate(teamBallProgress),
                shieldSideLengthCurve.Evaluate(across) * shieldSideByForwardCurve.Evaluate(teamBallProgress) +
                    fieldYSize * 0.5f};
    }

    void Describe(Engine::AssetFields& f) override {
        f.Field("shieldSideLengthCurve", shieldSideLengthCurve);
        f.Field("shieldForwardRadiusCurve", shieldForwardRadiusCurve);
        f.Field("shieldSideByForwardCurve", shieldSideByForwardCurve);
    }
};

} // namespace Halvex::MatchEngine::EngineOptions
