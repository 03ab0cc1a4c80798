#pragma once
/// A camera rig: while its object is active and it has a follow target, the engine's late
/// step (phase 7) moves its camera to the follow target's position plus `Offset()` (world
/// axes) and turns it towards the look-at target (the follow target when there is none). When
/// several rigs qualify, the one created last drives. Without a camera of its own it drives
/// the main camera. Switched off, it leaves the camera where it was.
///
/// Damping is a time constant in seconds of unscaled time (so a paused game still eases):
/// 0 jumps, larger values ease in more slowly.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"

namespace Engine {

class Camera;
class Transform;

class FollowCameraRig : public Component {
public:
    void SetCamera(Camera* camera);
    /// The camera given, else the main camera; null when there is none.
    Camera* DrivenCamera() const;
    void SetFollowTarget(Object* target) { follow_ = Ref<Object>(target); }
    void SetLookAtTarget(Object* target) { lookAt_ = Ref<Object>(target); }
    Object* FollowTarget() const { return follow_.Get(); }
    Object* LookAtTarget() const { return lookAt_.Get(); }
    Vector3 Offset() const { return offset_; }
    void SetOffset(const Vector3& offset) { offset_ = offset; }
    float PositionDamping() const { return positionDamping_; }
    void SetPositionDamping(float seconds) { positionDamping_ = seconds < 0.0f ? 0.0f : seconds; }
    float AimDamping() const { return aimDamping_; }
    void SetAimDamping(float seconds) { aimDamping_ = seconds < 0.0f ? 0.0f : seconds; }

    /// Whether it would drive a camera this frame.
    bool CanDrive() const;
    /// Moves the camera one step of `deltaSeconds`; called by the render system in phase 7.
    void Drive(float deltaSeconds);

    /// Phase 7 for every world: the last created rig that can drive, drives.
    static void DriveRigs(float deltaSeconds);

private:
    Ref<Camera> camera_;
    bool hasCamera_ = false;
    Ref<Object> follow_;
    Ref<Object> lookAt_;
    Vector3 offset_{0.0f, 10.0f, -20.0f};
    float positionDamping_ = 0.0f;
    float aimDamping_ = 0.0f;
};

} // namespace Engine
