/*
 * Builds a pose that copies the target's x and keeps height and depth fixed, so the target's y and
 * z affect only the tilt.
 */
#include "presentation/camera/TeleCamera.h"

#include "engine/core/Math.h"

namespace Halvex::MatchEngine::Cameras {

using Engine::Vector3;

CameraPose TeleCamera::Behave(float& /*deltaTime*/, const Vector3& target) {
    CameraPose pose;
    pose.position = Vector3(target.x, YPositionOffset, ZPositionOffset);
    // The x difference is zero because the camera shares the target's x, which leaves pitch alone
    // to aim.
    const float pitch =
        Engine::ToEuler(Engine::LookRotation(Vector3(0.0f, target.y - YPositionOffset, target.z - ZPositionOffset))).x;
    // A default of 15 and a centring pitch of 35 give 25 at power 0.5.
    pose.rotation = Engine::Slerp(Engine::Euler(DefaultCameraXRotation, 0.0f, 0.0f), Engine::Euler(pitch, 0.0f, 0.0f),
                                  CameraXRotationTargetPower);
    pose.fieldOfView = Zoom;
    return pose;
}

void TeleCamera::Describe(Engine::AssetFields& f) {
    MatchCamera::Describe(f);
    f.Field("ZPositionOffset", ZPositionOffset);
    f.Field("YPositionOffset", YPositionOffset);
    f.Field("Zoom", Zoom);
    f.Field("DefaultCameraXRotation", DefaultCameraXRotation);
    f.Field("CameraXRotationTargetPower", CameraXRotationTargetPower);
}

} // namespace Halvex::MatchEngine::Cameras
