/*
 * Turns a trigger's offset, size and object pose into a flat shape in the world x-y plane, and
 * decides whether two such shapes overlap. BaseShape supplies centre and axes, and the circle and
 * box versions of WorldShape add their scaled extents. Enabling registers the trigger with the
 * simulation of its scene's physics world, and disabling takes it out again. Setters keep the old
 * value when given a non-finite one.
 */
#include "engine/physics/Trigger2D.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Simulation.h"
#include "engine/physics/World.h"

#include <algorithm>
#include <cmath>

namespace Engine::Physics {

namespace {

float Dot2(const Vector2& a, const Vector2& b) {
    return a.x * b.x + a.y * b.y;
}

/// Half the width of a shape projected on a unit axis.
float ProjectedRadius(const Shape2D& s, const Vector2& axis) {
    if (s.circle) {
        return s.radius;
    }
    // Half extents (2, 1) on an axis at 45 degrees give 2 * 0.707 + 1 * 0.707, about 2.12.
    return s.halfExtents.x * std::abs(Dot2(s.axisX, axis)) + s.halfExtents.y * std::abs(Dot2(s.axisY, axis));
}

// Works in the box's own axes, where clamping the circle's centre finds the nearest box point.
// With half extents (1, 1), centre (4, 5) and radius 5, the gap is (3, 4) and 25 <= 25 touches. A
// centre inside the box has a zero gap.
bool CircleAgainstBox(const Shape2D& circle, const Shape2D& box) {
    Vector2 d = circle.center - box.center;
    Vector2 local(Dot2(d, box.axisX), Dot2(d, box.axisY));
    Vector2 nearest(std::clamp(local.x, -box.halfExtents.x, box.halfExtents.x),
                    std::clamp(local.y, -box.halfExtents.y, box.halfExtents.y));
    Vector2 gap = local - nearest;
    return Dot2(gap, gap) <= circle.radius * circle.radius;
}

// Returns true when the value must be dropped. The log key joins property and object handle, so
// one bad property does not silence another.
bool Refuse(const Component& c, bool finite, const char* what) {
    if (finite) {
        return false;
    }
    HandleId id = c.GetObject().Handle();
    Log::ErrorOnce(
        Format("trigger2d-nonfinite-{0}-{1}", id.index, id.generation),
        Format("[Physics] Refused a non-finite {0} on 2D trigger {1}", what, c.GetObject().Name()));
    return true;
}

} // namespace

bool Shape2D::Overlaps(const Shape2D& other) const {
    if (circle && other.circle) {
        Vector2 d = center - other.center;
        float r = radius + other.radius;
        return Dot2(d, d) <= r * r;
    }
    if (circle) {
        return CircleAgainstBox(*this, other);
    }
    if (other.circle) {
        return CircleAgainstBox(other, *this);
    }
    // Two boxes: separated along one of their four face normals, or overlapping.
    const Vector2 d = other.center - center;
    for (const Vector2& axis : {axisX, axisY, other.axisX, other.axisY}) {
        // Strictly greater, so boxes that just touch are not separated.
        if (std::abs(Dot2(d, axis)) > ProjectedRadius(*this, axis) + ProjectedRadius(other, axis)) {
            return false;
        }
    }
    return true;
}

void Trigger2D::SetOffset(const Vector2& offset) {
    if (!Refuse(*this, IsFinite(offset), "offset")) {
        offset_ = offset;
    }
}

Shape2D Trigger2D::BaseShape() const {
    const Transform& t = GetTransform();
    Shape2D s;
    Vector3 c = t.TransformPoint(Vector3(offset_.x, offset_.y, 0.0f));
    s.center = Vector2(c.x, c.y);
    Vector3 right = t.Right();
    Vector2 x(right.x, right.y);
    float length = std::sqrt(Dot2(x, x));
    // A right vector pointing along z leaves almost nothing in the plane, so world x stands in
    // rather than dividing by near zero.
    s.axisX = length > 1e-6f ? x / length : Vector2(1.0f, 0.0f);
    s.axisY = Vector2(-s.axisX.y, s.axisX.x);
    return s;
}

void Trigger2D::OnEnable() {
    world_ = &For(GetObject().GetScene()->GetWorld());
    world_->Sim().AddTrigger2D(*this);
}

void Trigger2D::OnDisable() {
    // world_ doubles as the registered flag that IsInWorld reads, so a disable without a world
    // does nothing.
    if (world_ != nullptr) {
        world_->Sim().RemoveTrigger2D(*this);
        world_ = nullptr;
    }
}

void CircleTrigger2D::SetRadius(float radius) {
    if (!Refuse(*this, IsFinite(radius), "radius")) {
        // A negative radius becomes 0, which still overlaps whatever covers the centre point.
        radius_ = std::max(0.0f, radius);
    }
}

Shape2D CircleTrigger2D::WorldShape() const {
    Shape2D s = BaseShape();
    Vector3 scale = GetTransform().LossyScale();
    s.circle = true;
    s.radius = radius_ * std::max(std::abs(scale.x), std::abs(scale.y));
    return s;
}

void BoxTrigger2D::SetSize(const Vector2& size) {
    if (!Refuse(*this, IsFinite(size), "size")) {
        size_ = Vector2(std::max(0.0f, size.x), std::max(0.0f, size.y));
    }
}

Shape2D BoxTrigger2D::WorldShape() const {
    Shape2D s = BaseShape();
    Vector3 scale = GetTransform().LossyScale();
    s.circle = false;
    // Halves the full size; absolute scale keeps the extents non-negative, as the clamp in
    // CircleAgainstBox requires.
    s.halfExtents = Vector2(0.5f * size_.x * std::abs(scale.x), 0.5f * size_.y * std::abs(scale.y));
    return s;
}

} // namespace Engine::Physics
