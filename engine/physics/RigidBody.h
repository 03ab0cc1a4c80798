#pragma once
/// A body moved by the physics world: it carries the colliders on its object and on
/// descendants that have no nearer body.
///
/// Every fixed step, for a dynamic body (dt = 0.02 s, c = drag, g = world gravity if used):
///     v <- (v + (g + F/m + a) dt) / (1 + c dt),   w <- w / (1 + c_w dt)
/// then contacts are solved and the pose advances by v dt. Nothing else acts: no sleeping,
/// no lift from spin, no cap on the angular velocity.
///
/// A kinematic body is moved only by pose writes and `MoveKinematic`; it pushes dynamic bodies
/// and never reacts. The body simulates while it is enabled and its object is active in the
/// hierarchy; out of the world its settings and velocities are kept for when it comes back.
///
/// Writing the object's transform teleports the body at the next step or query (one write is
/// enough); `SetPosition`/`SetRotation` write the transform. A non-finite value is refused,
/// logged once per object, and the old value kept.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

#include <cstdint>

namespace Engine::Physics {

class World;
namespace Detail {
class Simulation;
struct BodyRecord;
} // namespace Detail

enum class CollisionDetection {
    Discrete,
    /// Swept against colliders and triggers when it moves fast: a fast body does not pass
    /// through a thin collider, and crossing a trigger within one step reports it.
    Continuous,
    ContinuousSpeculative,
};

/// Affects only the pose a renderer draws between steps, never what the game reads.
enum class Interpolation { None, Interpolate, Extrapolate };

/// World-axis freezes, combinable with `|`.
enum class BodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
    return static_cast<BodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasConstraint(BodyConstraints set, BodyConstraints flag) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) ==
           static_cast<std::uint8_t>(flag);
}

class RigidBody : public Component {
public:
    static constexpr float MIN_MASS = 0.001f;

    /// kg; a value <= 0 becomes MIN_MASS with a warning.
    float Mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear damping c of the drag law (1/s, >= 0; negative values become 0).
    float Drag() const { return drag_; }
    void SetDrag(float perSecond);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }

    bool IsKinematic() const { return kinematic_; }
    /// Allowed at any time, also inside contact callbacks. Either way the body loses its linear
    /// and angular velocity; setting the current value changes nothing.
    void SetKinematic(bool kinematic);

    BodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(BodyConstraints constraints);
    CollisionDetection Detection() const { return detection_; }
    void SetDetection(CollisionDetection detection);
    Interpolation GetInterpolation() const { return interpolation_; }
    void SetInterpolation(Interpolation interpolation) { interpolation_ = interpolation; }

    /// Velocity of the centre of mass (m/s).
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// rad/s, world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    /// The object's world pose.
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// Teleports: writes the object's transform; velocities are kept.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    /// A kinematic body reaches this object pose during the next step, pushing what is in the
    /// way; a dynamic one teleports.
    void MoveKinematic(const Vector3& position, const Quaternion& rotation);

    /// Accumulates for the next step only: dv = F dt / m.
    void ApplyForce(const Vector3& newtons);
    /// Accumulates for the next step only: dv = a dt, whatever the mass.
    void ApplyAcceleration(const Vector3& metresPerSecond2);
    /// At once: dv = J / m.
    void ApplyImpulse(const Vector3& newtonSeconds);
    /// At once: dv, whatever the mass.
    void ChangeVelocity(const Vector3& deltaVelocity);

    /// Whether it is in a physics world now.
    bool IsInWorld() const { return record_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Detail::Simulation;

    bool AcceptFinite(bool finite, const char* what) const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    BodyConstraints constraints_ = BodyConstraints::None;
    CollisionDetection detection_ = CollisionDetection::Discrete;
    Interpolation interpolation_ = Interpolation::None;
    // Kept while out of the world; the simulation owns them while in it.
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
    Vector3 force_{0.0f};
    Vector3 acceleration_{0.0f};

    World* world_ = nullptr;
    Detail::BodyRecord* record_ = nullptr;
};

} // namespace Engine::Physics
