#pragma once
/// A segment in the ground plane: its ends are 3D points, but only x and z take part.

#include "engine/core/MathTypes.h"

namespace Halvex::Utilities {

struct LineSegment2f {
    LineSegment2f() = default;
    LineSegment2f(const Engine::Vector3& from, const Engine::Vector3& to) : From(from), To(to) {}

    /// (To.x − From.x, 0, To.z − From.z).
    Engine::Vector3 Delta() const;

    /// Intersects with `other` in the ground plane. `t` and `u` are the positions along this
    /// segment and along `other` (0 at From, 1 at To); the segments meet when both lie in [0, 1],
    /// ends included, and then `intersectionPoint` is From + t·Delta at this segment's From
    /// height. Parallel or collinear segments: false, t and u NaN, the point (0, 0, 0).
    /// Otherwise a miss leaves the point at (0, 0, 0) and still reports t and u.
    bool TryIntersect(const LineSegment2f& other, Engine::Vector3& intersectionPoint, float& t,
                      float& u) const;

    /// a.x·b.z − a.z·b.x.
    static float Fake2DCross(const Engine::Vector3& a, const Engine::Vector3& b);

    Engine::Vector3 From{0.0f};
    Engine::Vector3 To{0.0f};

    friend bool operator==(const LineSegment2f&, const LineSegment2f&) = default;
};

} // namespace Halvex::Utilities
