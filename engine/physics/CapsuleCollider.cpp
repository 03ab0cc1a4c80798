/*
 * Stores a capsule's local measurements and describes them scaled to the world, reporting a
 * changed shape after each accepted setting.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine::Physics {

void CapsuleCollider::SetRadius(float radius) {
    if (AcceptFinite(radius, "radius")) {
        radius_ = ClampSize(radius, "radius");
        ShapeChanged();
    }
}

void CapsuleCollider::SetHeight(float height) {
    if (AcceptFinite(height, "height")) {
        height_ = ClampSize(height, "height");
        ShapeChanged();
    }
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::Describe() const {
    Vector3 s = glm::abs(GetTransform().LossyScale());
    int axis = static_cast<int>(direction_);
    // The modulo picks the two other axes: for Y (1) these are z (2) and x (0).
    float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.axis = axis;
    d.radius = ClampSize(radius_ * radial, "scaled radius");
    // Radius 0.5 and height 2 at scale (3, 1, 1) give radius 1.5, so the height rises from 2 to 3.
    d.height = std::max(ClampSize(height_ * s[axis], "scaled height"), 2.0f * d.radius);
    return d;
}

} // namespace Engine::Physics
