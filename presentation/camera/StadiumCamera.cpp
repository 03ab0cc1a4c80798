/*
 * Turns the target's position into a camera pose in one pass, keeping nothing between calls. The
 * target's x sets both the camera's place along the pitch and the base zoom, while its z shifts
 * the camera and narrows the view. The rotation comes last, since it aims from the finished
 * position, and it is limited like the rest by ClampWithCurve.
 */
#include "presentation/camera/StadiumCamera.h"

#include "engine/core/Math.h"

#include <cmath>

namespace Halvex::MatchEngine::Cameras {

using Engine::Vector3;

std::pair<float, float> StadiumCamera::ClampWithCurve(float value, float min, float max,
                                                      const Engine::KeyframeCurve& curve) {
    const float v = Engine::Clamp(value, min, max);
    // An empty or reversed range gives t = 0 instead of dividing by zero or a negative width.
    const float t = max > min ? (v - min) / (max - min) : 0.0f;
    const float k = Engine::Clamp01(curve.Evaluate(t));
    // For the range 22.5 to 62.5 the middle is 42.5: a value of 70 clamps to 62.5, and a curve
    // value of 0.5 then returns 52.5.
    const float mid = min + (max - min) / 2.0f;
    return {mid + (v - mid) * k, t};
}

float StadiumCamera::NormalizeAngle(float angle) {
    // Behave clamps signed angles: 350 must become -10, or it would clamp to the upper limit
    // instead of the lower.
    float a = std::fmod(angle, 360.0f);
    if (a > 180.0f) {
        a -= 360.0f;
    }
    return a;
}

CameraPose StadiumCamera::Behave(float& /*deltaTime*/, const Vector3& target) {
    const auto [x, tx] = ClampWithCurve(target.x, MinXPosition, MaxXPosition, XPositionCurve);
    // The curve reads tx, the target's place in the x range before easing, so zoom follows the
    // target and not the eased camera.
    const float zoom = ZoomCurve.Evaluate(tx) * ZoomMultiplier;
    const float z = ClampWithCurve(target.z, MinZPositionForZoom, MaxZPositionForZoom, ZZoomCurve).first;
    // Unlike the other inputs, this ratio isn't clamped: z = -15 with a maximum of 30 evaluates
    // the curve at -0.5.
    const float o = PositionOffsetCurve.Evaluate(
        MaxZPositionForPositionOffset != 0.0f ? target.z / MaxZPositionForPositionOffset : 0.0f);
    CameraPose pose;
    pose.position = Vector3(x + o * PositionOffsetMultiplier.x, YPositionOffset + o * PositionOffsetMultiplier.y,
                            ZPositionOffset + o * PositionOffsetMultiplier.z);
    const Vector3 look = Engine::ToEuler(Engine::LookRotation(target - pose.position));
    const float pitch = NormalizeAngle(look.x);
    const float yaw = NormalizeAngle(look.y);
    pose.rotation = Engine::Euler(ClampWithCurve(pitch, MinXRotation, MaxXRotation, XRotationCurve).first,
                                  ClampWithCurve(yaw, MinYRotation, MaxYRotation, YRotationCurve).first, 0.0f);
    // With a multiplier of 10, z = 0 keeps the whole zoom and z = 2 divides it by 21.
    pose.fieldOfView = zoom / (ZZoomMultiplier * z + 1.0f);
    return pose;
}

void StadiumCamera::Describe(Engine::AssetFields& f) {
    MatchCamera::Describe(f);
    f.Field("ZPositionOffset", ZPositionOffset);
    f.Field("YPositionOffset", YPositionOffset);
    f.Field("MinXRotation", MinXRotation);
    f.Field("MaxXRotation", MaxXRotation);
    f.Field("XRotationCurve", XRotationCurve);
    f.Field("MinYRotation", MinYRotation);
    f.Field("MaxYRotation", MaxYRotation);
    f.Field("YRotationCurve", YRotationCurve);
    f.Field("MinXPosition", MinXPosition);
    f.Field("MaxXPosition", MaxXPosition);
    f.Field("XPositionCurve", XPositionCurve);
    f.Field("MinZPositionForZoom", MinZPositionForZoom);
    f.Field("MaxZPositionForZoom", MaxZPositionForZoom);
    f.Field("ZZoomCurve", ZZoomCurve);
    f.Field("ZZoomMultiplier", ZZoomMultiplier);
    f.Field("MaxZPositionForPositionOffset", MaxZPositionForPositionOffset);
    f.Field("PositionOffsetCurve", PositionOffsetCurve);
    f.Field("PositionOffsetMultiplier", PositionOffsetMultiplier);
    f.Field("ZoomMultiplier", ZoomMultiplier);
    f.Field("ZoomCurve", ZoomCurve);
}

} // namespace Halvex::MatchEngine::Cameras
