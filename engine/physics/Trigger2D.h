#pragma once
/// Planar triggers for UI-space objects: a circle or a box in the object's world x-y plane.
///
/// After each physics step (so only while fixed steps run: not at time scale 0), every pair
/// of enabled 2D triggers is tested for overlap; a pair that starts to overlap raises
/// OnTriggerEnter2D, one that stops (or loses a side) OnTriggerExit2D, on the
/// Trigger2DListener components of both objects, after the 3D callbacks of that step and in
/// the same order rules (receiver creation order, then the other trigger's). Layers that do
/// not collide (Layers.h) never meet. Shapes follow the object's world position, its rotation
/// about z and its world scale in x and y.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace Engine::Physics {

class World;
namespace Detail {
class Simulation;
}

/// A 2D trigger's shape in the world x-y plane.
struct Shape2D {
    bool circle = true;
    Vector2 center{0.0f};
    float radius = 0.0f;
    /// Box: half size along its own axes, and those axes (unit length).
    Vector2 halfExtents{0.0f};
    Vector2 axisX{1.0f, 0.0f};
    Vector2 axisY{0.0f, 1.0f};

    /// Touching counts as overlapping.
    bool Overlaps(const Shape2D& other) const;
};

class Trigger2D : public Component {
public:
    /// Centre in the object's local x-y plane.
    Vector2 Offset() const { return offset_; }
    void SetOffset(const Vector2& offset);

    virtual Shape2D WorldShape() const = 0;
    bool Overlaps(const Trigger2D& other) const { return WorldShape().Overlaps(other.WorldShape()); }
    bool IsInWorld() const { return world_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// The centre and axes of the shape from the object's pose.
    Shape2D BaseShape() const;

private:
    friend class Detail::Simulation;
    Vector2 offset_{0.0f};
    World* world_ = nullptr;
};

class CircleTrigger2D : public Trigger2D {
public:
    /// Local radius; its world radius is scaled by the larger of |scale x| and |scale y|.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Shape2D WorldShape() const override;

private:
    float radius_ = 0.5f;
};

class BoxTrigger2D : public Trigger2D {
public:
    /// Full local size in x and y, scaled per axis.
    Vector2 Size() const { return size_; }
    void SetSize(const Vector2& size);
    Shape2D WorldShape() const override;

private:
    Vector2 size_{1.0f};
};

} // namespace Engine::Physics
