#pragma once
/// The base of the sphere, capsule and box colliders.
///
/// A collider takes part in the physics world of its engine world while it is enabled and its
/// object is active in the hierarchy: it enters in OnEnable and leaves in OnDisable, so
/// deactivating or destroying its object takes it out (and ends its contacts with an exit).
/// It is attached to the nearest simulated `RigidBody` on its object or an ancestor, found when
/// it enters; without one it is static. Sizes follow the object's world scale (see each shape).
///
/// Sizes and centres are in the object's local units; a non-finite value is refused and logged
/// once per object, a size <= 0 is clamped to 0.001 with a warning.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicMaterial.h"

#include <memory>

namespace Engine::Physics {

class RigidBody;
class World;
namespace Detail {
class Simulation;
struct ColliderRecord;
} // namespace Detail

/// A world-space axis-aligned box.
struct Bounds {
    Vector3 center{0.0f};
    /// Half the size on each axis (m).
    Vector3 extents{0.0f};

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    /// Inside or on the boundary.
    bool Contains(const Vector3& point) const;
};

enum class ShapeKind { Sphere, Capsule, Box };

/// A collider's shape in world units, its object's scale applied and sizes clamped.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Sphere;
    /// Sphere and capsule radius (m).
    float radius = 0.5f;
    /// Capsule: the full height along `axis`, both caps included (m); at least 2 × radius.
    float height = 1.0f;
    /// Capsule axis in the collider's object space: 0 = x, 1 = y, 2 = z.
    int axis = 1;
    /// Box half size per local axis (m).
    Vector3 halfExtents{0.5f};

    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

class Collider : public Component {
public:
    /// A trigger reports overlaps and never pushes anything.
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    /// Centre of the shape in the object's local space.
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center);

    /// The shared material, or nullptr for the default one (PhysicMaterial::Default()).
    const std::shared_ptr<PhysicMaterial>& Material() const { return material_; }
    void SetMaterial(std::shared_ptr<PhysicMaterial> material) { material_ = std::move(material); }
    /// The material used for contacts: Material() or the default.
    const PhysicMaterial& EffectiveMaterial() const {
        return material_ ? *material_ : PhysicMaterial::Default();
    }

    /// The body this collider moves with, or nullptr while it is static or out of the world.
    RigidBody* AttachedRigidBody() const;
    /// Whether it is in a physics world now (enabled and active in the hierarchy).
    bool IsInWorld() const { return record_ != nullptr; }

    /// The shape in world units for the object's current scale.
    virtual ShapeDesc Describe() const = 0;
    /// World-space bounds of the shape at the object's current pose (also while out of the world).
    Bounds WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Subclasses call this after a size change.
    void ShapeChanged();
    /// For setters: false (and a log line once per object) when `value` is not finite.
    bool AcceptFinite(float value, const char* what) const;
    bool AcceptFinite(const Vector3& value, const char* what) const;
    /// A size <= 0 becomes 0.001, with a warning once per object.
    float ClampSize(float value, const char* what) const;

private:
    friend class Detail::Simulation;

    bool trigger_ = false;
    Vector3 center_{0.0f};
    std::shared_ptr<PhysicMaterial> material_;
    World* world_ = nullptr;
    Detail::ColliderRecord* record_ = nullptr;
};

} // namespace Engine::Physics
