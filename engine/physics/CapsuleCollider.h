#pragma once
/// A capsule: a cylinder with a half sphere at each end, along one local axis of its object.
/// Under a non-uniform world scale its height is scaled by the scale along the axis and its
/// radius by the larger of the two other components (for the y axis: radius × max(x, z),
/// height × y). The height includes both caps and is never less than twice the radius.

#include "engine/physics/Collider.h"

namespace Engine::Physics {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
public:
    /// Local radius, 0.5 by default.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    /// Local full height along the axis, caps included; 2 by default.
    float Height() const { return height_; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

    ShapeDesc Describe() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

} // namespace Engine::Physics
