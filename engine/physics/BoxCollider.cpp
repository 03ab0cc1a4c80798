/*
 * Stores a box's local size and describes it, scaled to the world, as half extents.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace Engine::Physics {

void BoxCollider::SetSize(const Vector3& size) {
    if (AcceptFinite(size, "size")) {
        size_ = Vector3(ClampSize(size.x, "size"), ClampSize(size.y, "size"), ClampSize(size.z, "size"));
        ShapeChanged();
    }
}

ShapeDesc BoxCollider::Describe() const {
    // A mirrored object has negative scale, but extents must be positive: size 2 at scale -3 gives
    // half extent 3.
    Vector3 s = glm::abs(GetTransform().LossyScale());
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    for (int i = 0; i < 3; ++i) {
        d.halfExtents[i] = ClampSize(0.5f * size_[i] * s[i], "scaled size");
    }
    return d;
}

} // namespace Engine::Physics
