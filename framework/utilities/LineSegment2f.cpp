/*
 * Finds where two segments cross in the x/z plane, using cross products to get the fraction of
 * each segment at which the lines meet.
 */
#include "framework/utilities/LineSegment2f.h"

#include <limits>

namespace Halvex::Utilities {

Engine::Vector3 LineSegment2f::Delta() const {
    return {To.x - From.x, 0.0f, To.z - From.z};
}

float LineSegment2f::Fake2DCross(const Engine::Vector3& a, const Engine::Vector3& b) {
    return a.x * b.z - a.z * b.x;
}

bool LineSegment2f::TryIntersect(const LineSegment2f& other, Engine::Vector3& intersectionPoint, float& t,
                                 float& u) const {
    const Engine::Vector3 r = Delta();
    const Engine::Vector3 s = other.Delta();
    intersectionPoint = Engine::Vector3(0.0f);
    const float d = Fake2DCross(r, s);
    // Also true for a segment of zero length. The test is exact, so nearly parallel lines still
    // divide by a tiny d.
    if (d == 0.0f) {
        t = std::numeric_limits<float>::quiet_NaN();
        u = std::numeric_limits<float>::quiet_NaN();
        return false;
    }
    const Engine::Vector3 q{other.From.x - From.x, 0.0f, other.From.z - From.z};
    // For (0,0)-(4,0) and (1,-1)-(1,1) as (x,z), d is 8, t is 2/8 = 0.25 and u is 4/8 = 0.5,
    // meeting at (1,0).
    t = Fake2DCross(q, s) / d;
    u = Fake2DCross(q, r) / d;
    if (u >= 0.0f && u <= 1.0f && t >= 0.0f && t <= 1.0f) {
        intersectionPoint = Engine::Vector3(From.x + t * r.x, From.y, From.z + t * r.z);
        return true;
    }
    return false;
}

} // namespace Halvex::Utilities
