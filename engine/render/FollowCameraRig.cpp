/*
 * Moves and turns one camera per step towards the targets of a single rig. `DriveRigs()` picks the
 * rig by asking `CanDrive()`, and `Drive()` then eases position first and aim second.
 */
#include "engine/render/FollowCameraRig.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace Engine {

namespace {
/// The share of the remaining way covered in `dt` with time constant `tau`.
float Ease(float dt, float tau) {
    if (tau <= 0.0f) {
        return 1.0f;
    }
    // Exponential easing makes the result independent of frame rate for a still target: two steps
    // of `dt` cover as much as one of twice the length. A step equal to `tau` covers about 63%.
    return 1.0f - static_cast<float>(std::exp(-static_cast<double>(dt) / tau));
}
} // namespace

void FollowCameraRig::SetCamera(Camera* camera) {
    camera_ = Ref<Camera>(camera);
    hasCamera_ = camera != nullptr;
}

Camera* FollowCameraRig::DrivenCamera() const {
    // A rig that was given a camera does not fall back to the main one when that camera is gone.
    if (hasCamera_) {
        return camera_.Get();
    }
    return Camera::Main();
}

bool FollowCameraRig::CanDrive() const {
    return IsEnabledInTree() && follow_.IsAlive() && DrivenCamera() != nullptr;
}

void FollowCameraRig::Drive(float deltaSeconds) {
    Camera* camera = DrivenCamera();
    Object* follow = follow_.Get();
    if (camera == nullptr || follow == nullptr) {
        return;
    }
    Transform& ct = camera->GetTransform();
    Vector3 desired = follow->GetTransform().Position() + offset_;
    Vector3 position = Lerp(ct.Position(), desired, Ease(deltaSeconds, positionDamping_));
    Object* look = lookAt_.Get() ? lookAt_.Get() : follow;
    Vector3 toTarget = look->GetTransform().Position() - position;
    Quaternion rotation = ct.Rotation();
    // Aims from the new position; within about 0.0001 units there is no usable direction, so the
    // rotation stays.
    if (SqrMagnitude(toTarget) > 1e-8f) {
        rotation = Slerp(rotation, LookRotation(toTarget), Ease(deltaSeconds, aimDamping_));
    }
    ct.SetPositionAndRotation(position, rotation);
}

void FollowCameraRig::DriveRigs(float deltaSeconds) {
    World* world = World::Active();
    if (world == nullptr) {
        return;
    }
    if (FollowCameraRig* rig = world->FindLast<FollowCameraRig>([](FollowCameraRig& r) { return r.CanDrive(); })) {
        rig->Drive(deltaSeconds);
    }
}

} // namespace Engine
