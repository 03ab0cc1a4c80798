#pragma once
/// A raised camera beside the pitch: it slides along the pitch within a range and turns, within
/// limits, to follow the target. Each range is eased by a curve: near the curve's 1 a value
/// passes as it is, near 0 it is pulled to the middle of its range.

#include "engine/core/KeyframeCurve.h"
#include "presentation/camera/MatchCamera.h"

#include <utility>

namespace Halvex::MatchEngine::Cameras {

class StadiumCamera : public MatchCamera {
public:
    float ZPositionOffset = -30.0f;
    float YPositionOffset = 20.0f;
    float MinXRotation = 22.5f;
    float MaxXRotation = 62.5f;
    Engine::KeyframeCurve XRotationCurve;
    float MinYRotation = 22.5f;
    float MaxYRotation = 62.5f;
    Engine::KeyframeCurve YRotationCurve;
    float MinXPosition = 22.5f;
    float MaxXPosition = 62.5f;
    Engine::KeyframeCurve XPositionCurve;
    float MinZPositionForZoom = 0.0f;
    float MaxZPositionForZoom = 30.0f;
    Engine::KeyframeCurve ZZoomCurve;
    float ZZoomMultiplier = 10.0f;
    float MaxZPositionForPositionOffset = 30.0f;
    Engine::KeyframeCurve PositionOffsetCurve;
    Engine::Vector3 PositionOffsetMultiplier{0.0f};
    float ZoomMultiplier = 10.0f;
    Engine::KeyframeCurve ZoomCurve;

    CameraPose Behave(float& deltaTime, const Engine::Vector3& targetPosition) override;

    /// `value` clamped to [min, max] and eased towards the range's middle by `curve` at its place
    /// t in the range (the curve's value clamped to [0, 1]); returns the eased value and t. An
    /// empty range gives min and t = 0.
    static std::pair<float, float> ClampWithCurve(float value, float min, float max,
                                                  const Engine::KeyframeCurve& curve);
    /// `angle` modulo 360 (keeping its sign), less 360 when above 180.
    static float NormalizeAngle(float angle);

    void Describe(Engine::AssetFields& f) override;
};

} // namespace Halvex::MatchEngine::Cameras
