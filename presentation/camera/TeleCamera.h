#pragma once
/// A raised side camera that slides along the pitch with its target and only tilts, halfway
/// between its default tilt and the tilt that would centre the target.

#include "presentation/camera/MatchCamera.h"

namespace Halvex::MatchEngine::Cameras {

class TeleCamera : public MatchCamera {
public:
    float ZPositionOffset = -30.0f;
    float YPositionOffset = 20.0f;
    /// Vertical field of view (degrees).
    float Zoom = 30.0f;
    float DefaultCameraXRotation = 15.0f;
    float CameraXRotationTargetPower = 0.5f;

    CameraPose Behave(float& deltaTime, const Engine::Vector3& targetPosition) override;
    void Describe(Engine::AssetFields& f) override;
};

} // namespace Halvex::MatchEngine::Cameras
