/*
 * Holds what sphere, capsule and box colliders share: entering and leaving the simulation,
 * reporting edits to it, vetting setter input and computing world bounds. OnEnable caches world_
 * and registers the collider; from then on a non-null record_ marks it as in the world, and edits
 * reach the simulation through ShapeChanged. Nothing here assigns record_, which the befriended
 * Simulation can reach.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Simulation.h"
#include "engine/physics/World.h"

#include <algorithm>
#include <cmath>
#include <glm/mat3x3.hpp>

namespace Engine::Physics {

namespace {
Engine::World& EngineWorldOf(const Component& c) {
    return c.GetObject().GetScene()->GetWorld();
}

// The key holds cause and object but not the value's name, so colliders on one object share it, as
// do both AcceptFinite overloads.
std::string ObjectKey(const Component& c, const char* cause) {
    HandleId id = c.GetObject().Handle();
    return Format("collider-{0}-{1}-{2}", cause, id.index, id.generation);
}
} // namespace

bool Bounds::Contains(const Vector3& point) const {
    Vector3 lo = Min();
    Vector3 hi = Max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == trigger_) {
        return;
    }
    trigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    if (AcceptFinite(center, "centre")) {
        center_ = center;
        ShapeChanged();
    }
}

RigidBody* Collider::AttachedRigidBody() const {
    return record_ != nullptr && record_->body != nullptr ? record_->body->body : nullptr;
}

Bounds Collider::WorldBounds() const {
    const Transform& t = GetTransform();
    ShapeDesc d = Describe();
    // Rotation only, because Describe has already applied the scale; a scaled basis would count it
    // twice.
    glm::mat3 basis = glm::mat3_cast(t.Rotation());
    Bounds b;
    b.center = t.TransformPoint(center_);
    switch (d.kind) {
    case ShapeKind::Sphere:
        b.extents = Vector3(d.radius);
        break;
    case ShapeKind::Capsule: {
        // Vector from the centre to one cap's centre. Height 2 and radius 0.5 along an unrotated y
        // give (0, 0.5, 0), hence extents (0.5, 1, 0.5).
        Vector3 half = basis[d.axis] * (0.5f * d.height - d.radius);
        b.extents = glm::abs(half) + Vector3(d.radius);
        break;
    }
    case ShapeKind::Box:
        for (int i = 0; i < 3; ++i) {
            // basis[k] is local axis k in world space, so absolute values sum each axis's reach
            // along i. Half extents (2, 1, 1) turned 90 degrees about y become (1, 1, 2).
            b.extents[i] = std::abs(basis[0][i]) * d.halfExtents.x + std::abs(basis[1][i]) * d.halfExtents.y +
                           std::abs(basis[2][i]) * d.halfExtents.z;
        }
        break;
    }
    return b;
}

void Collider::OnEnable() {
    world_ = &For(EngineWorldOf(*this));
    world_->Sim().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_ != nullptr && record_ != nullptr) {
        world_->Sim().RemoveCollider(*this);
    }
}

void Collider::OnDestroy() {
    // Looked up afresh because world_ is still null on a collider that was never enabled.
    if (World* w = Find(EngineWorldOf(*this))) {
        w->Sim().ForgetCollider(CreationId());
    }
}

void Collider::ShapeChanged() {
    // Setters may run while the collider is out of the world; the value is then just stored.
    if (world_ != nullptr && record_ != nullptr) {
        world_->Sim().ColliderChanged(*this);
    }
}

bool Collider::AcceptFinite(float value, const char* what) const {
    if (IsFinite(value)) {
        return true;
    }
    Log::ErrorOnce(ObjectKey(*this, "nonfinite"),
                   Format("[Physics] Refused a non-finite {0} on collider {1}", what, GetObject().Name()));
    return false;
}

bool Collider::AcceptFinite(const Vector3& value, const char* what) const {
    if (IsFinite(value)) {
        return true;
    }
    Log::ErrorOnce(ObjectKey(*this, "nonfinite"),
                   Format("[Physics] Refused a non-finite {0} on collider {1}", what, GetObject().Name()));
    return false;
}

float Collider::ClampSize(float value, const char* what) const {
    constexpr float MIN_SIZE = 0.001f;
    if (value >= MIN_SIZE) {
        return value;
    }
    // A tiny positive size such as 0.0005 is raised silently; only zero or less warns.
    if (value <= 0.0f) {
        Log::WarningOnce(ObjectKey(*this, "size"),
                         Format("[Physics] The {0} of collider {1} is {2}; 0.001 is used", what,
                                GetObject().Name(), value));
    }
    return MIN_SIZE;
}

} // namespace Engine::Physics
