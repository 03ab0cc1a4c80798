#include "framework/shared/Curve.h"

#include <algorithm>
#include <utility>

namespace Shared {

Curve::Curve(std::vector<Point> points) : points_(std::move(points)) {
    std::stable_sort(points_.begin(), points_.end(),
                     [](const Point& a, const Point& b) { return a.Time < b.Time; });
}

float Curve::Evaluate(float time) const {
    if (points_.empty()) {
        return 0.0f;
    }
    const auto byTime = [](const Point& p, float t) { return p.Time < t; };
    // upper: the first point at or after `time`, else the last point.
    auto upperIt = std::lower_bound(points_.begin(), points_.end(), time, byTime);
    const Point& upper = upperIt == points_.end() ? points_.back() : *upperIt;
    // lower: the nearest point at or before `time` (the first of its time), else the first point.
    auto afterIt = std::upper_bound(points_.begin(), points_.end(), time,
                                    [](float t, const Point& p) { return t < p.Time; });
    const Point* lower = &points_.front();
    if (afterIt != points_.begin()) {
        const float lowerTime = std::prev(afterIt)->Time;
        lower = &*std::lower_bound(points_.begin(), afterIt, lowerTime, byTime);
    }
    if (time == lower->Time) {
        return lower->Value;
    }
    if (upper.Time != lower->Time) {
        return lower->Value +
               (upper.Value - lower->Value) * (time - lower->Time) / (upper.Time - lower->Time);
    }
    return upper.Value;
}

} // namespace Shared
