/*
 * Stores a sphere's local radius and describes the shape at world size.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine::Physics {

void SphereCollider::SetRadius(float radius) {
    if (AcceptFinite(radius, "radius")) {
        radius_ = ClampSize(radius, "radius");
        ShapeChanged();
    }
}

ShapeDesc SphereCollider::Describe() const {
    // Absolute values make mirrored scales count: radius 0.5 at scale (1, -3, 2) gives 1.5.
    Vector3 s = glm::abs(GetTransform().LossyScale());
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.radius = ClampSize(radius_ * std::max({s.x, s.y, s.z}), "scaled radius");
    return d;
}

} // namespace Engine::Physics
