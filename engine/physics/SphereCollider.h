#pragma once
/// A sphere. Its world radius is the radius times the largest component of the object's
/// world scale.

#include "engine/physics/Collider.h"

namespace Engine::Physics {

class SphereCollider : public Collider {
public:
    /// Local radius (m before scale), 0.5 by default.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    ShapeDesc Describe() const override;

private:
    float radius_ = 0.5f;
};

} // namespace Engine::Physics
