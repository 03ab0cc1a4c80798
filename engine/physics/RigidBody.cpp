/*
 * Checks and stores a body's settings, and passes them on to the simulation while the body has a
 * record there. A null record_ means the body is out of the world: velocities then live in the
 * fields here, otherwise in the Bullet body. Pose writes go through the transform, which the
 * simulation picks up when it syncs, while kinematic moves are queued with it.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Simulation.h"
#include "engine/physics/World.h"

#include <algorithm>

namespace Engine::Physics {

// The caller does the test and passes its result. The log key holds only the object's handle, so a
// second bad property on the same body logs nothing more.
bool RigidBody::AcceptFinite(bool finite, const char* what) const {
    if (finite) {
        return true;
    }
    HandleId id = GetObject().Handle();
    Log::ErrorOnce(Format("body-nonfinite-{0}-{1}", id.index, id.generation),
                   Format("[Physics] Refused a non-finite {0} on body {1}", what, GetObject().Name()));
    return false;
}

void RigidBody::SetMass(float kg) {
    if (!AcceptFinite(IsFinite(kg), "mass")) {
        return;
    }
    if (kg <= 0.0f) {
        HandleId id = GetObject().Handle();
        Log::WarningOnce(Format("body-mass-{0}-{1}", id.index, id.generation),
                         Format("[Physics] Mass {0} of body {1} is not positive; {2} is used", kg,
                                GetObject().Name(), MIN_MASS));
        kg = MIN_MASS;
    }
    // Raises small positive values too, without a warning: 0.0005 becomes 0.001. This keeps the
    // division in ApplyImpulse away from zero.
    kg = std::max(kg, MIN_MASS);
    if (kg == mass_) {
        return;
    }
    mass_ = kg;
    // A kinematic body has mass 0 in Bullet; the stored mass takes effect when SetKinematic(false)
    // rebuilds it.
    if (record_ != nullptr && !kinematic_) {
        world_->Sim().BodyMassChanged(*this);
    }
}

void RigidBody::SetDrag(float perSecond) {
    if (AcceptFinite(IsFinite(perSecond), "drag")) {
        drag_ = std::max(0.0f, perSecond);
    }
}

void RigidBody::SetAngularDrag(float perSecond) {
    if (AcceptFinite(IsFinite(perSecond), "angular drag")) {
        angularDrag_ = std::max(0.0f, perSecond);
    }
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) {
        return;
    }
    kinematic_ = kinematic;
    // Pending forces are dropped as well, so none gathered before the switch act after it. In the
    // world, the rebuild discards the Bullet body's velocity too.
    velocity_ = Vector3(0.0f);
    angularVelocity_ = Vector3(0.0f);
    force_ = Vector3(0.0f);
    acceleration_ = Vector3(0.0f);
    if (record_ != nullptr) {
        world_->Sim().BodyTypeChanged(*this);
    }
}

void RigidBody::SetConstraints(BodyConstraints constraints) {
    constraints_ = constraints;
    // Applied to the existing Bullet body without a rebuild.
    if (record_ != nullptr) {
        world_->Sim().BodySettingsChanged(*this);
    }
}

void RigidBody::SetDetection(CollisionDetection detection) {
    detection_ = detection;
    if (record_ != nullptr) {
        world_->Sim().BodySettingsChanged(*this);
    }
}

Vector3 RigidBody::Velocity() const {
    // While in the world velocity_ may be out of date; RemoveBody copies the Bullet value back
    // into it.
    return record_ != nullptr ? world_->Sim().Velocity(*record_) : velocity_;
}

void RigidBody::SetVelocity(const Vector3& velocity) {
    if (!AcceptFinite(IsFinite(velocity), "velocity") || kinematic_) {
        return;
    }
    if (record_ != nullptr) {
        world_->Sim().SetVelocity(*record_, velocity);
    } else {
        velocity_ = velocity;
    }
}

Vector3 RigidBody::AngularVelocity() const {
    return record_ != nullptr ? world_->Sim().AngularVelocity(*record_) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vector3& velocity) {
    if (!AcceptFinite(IsFinite(velocity), "angular velocity") || kinematic_) {
        return;
    }
    if (record_ != nullptr) {
        world_->Sim().SetAngularVelocity(*record_, velocity);
    } else {
        angularVelocity_ = velocity;
    }
}

Vector3 RigidBody::Position() const {
    return GetTransform().Position();
}

Quaternion RigidBody::Rotation() const {
    return GetTransform().Rotation();
}

void RigidBody::SetPosition(const Vector3& position) {
    if (AcceptFinite(IsFinite(position), "position")) {
        GetTransform().SetPosition(position);
    }
}

void RigidBody::SetRotation(const Quaternion& rotation) {
    // A quaternion of almost zero length describes no rotation and cannot be normalised, so it is
    // refused too.
    if (AcceptFinite(IsFinite(rotation) && glm::length(rotation) > 1e-6f, "rotation")) {
        GetTransform().SetRotation(rotation);
    }
}

void RigidBody::MoveKinematic(const Vector3& position, const Quaternion& rotation) {
    if (!AcceptFinite(IsFinite(position) && IsFinite(rotation) && glm::length(rotation) > 1e-6f, "pose")) {
        return;
    }
    if (!kinematic_ || record_ == nullptr) {
        GetTransform().SetPositionAndRotation(position, rotation);
        return;
    }
    // Queuing again before the step replaces the earlier target.
    world_->Sim().QueueMove(*record_, position, rotation);
}

void RigidBody::ApplyForce(const Vector3& newtons) {
    if (AcceptFinite(IsFinite(newtons), "force") && !kinematic_) {
        force_ += newtons;
    }
}

void RigidBody::ApplyAcceleration(const Vector3& metresPerSecond2) {
    if (AcceptFinite(IsFinite(metresPerSecond2), "acceleration") && !kinematic_) {
        acceleration_ += metresPerSecond2;
    }
}

void RigidBody::ApplyImpulse(const Vector3& newtonSeconds) {
    if (AcceptFinite(IsFinite(newtonSeconds), "impulse")) {
        // 6 N·s on 2 kg adds 3 m/s. ChangeVelocity checks again, which catches a quotient that
        // overflows, and ignores kinematic bodies.
        ChangeVelocity(newtonSeconds / mass_);
    }
}

void RigidBody::ChangeVelocity(const Vector3& deltaVelocity) {
    if (AcceptFinite(IsFinite(deltaVelocity), "velocity change") && !kinematic_) {
        SetVelocity(Velocity() + deltaVelocity);
    }
}

void RigidBody::OnEnable() {
    // Must be set before AddBody, which fills record_: from then on the accessors reach the
    // simulation through world_.
    world_ = &For(GetObject().GetScene()->GetWorld());
    world_->Sim().AddBody(*this);
}

void RigidBody::OnDisable() {
    // The simulation's destructor clears both pointers, so disabling a body after its world has
    // gone does nothing.
    if (world_ != nullptr && record_ != nullptr) {
        world_->Sim().RemoveBody(*this);
    }
}

} // namespace Engine::Physics
