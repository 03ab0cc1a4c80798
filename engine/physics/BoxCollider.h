#pragma once
/// A box, its faces along the object's local axes. Its world size is the size times the
/// object's world scale, per axis.

#include "engine/physics/Collider.h"

namespace Engine::Physics {

class BoxCollider : public Collider {
public:
    /// Full local size per axis, 1 by default.
    Vector3 Size() const { return size_; }
    void SetSize(const Vector3& size);

    ShapeDesc Describe() const override;

private:
    Vector3 size_{1.0f};
};

} // namespace Engine::Physics
