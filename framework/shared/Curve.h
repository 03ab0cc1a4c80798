#pragma once
/// A piecewise-linear curve over points sorted by time: straight between neighbouring points,
/// constant beyond the first and the last. Not the engine's keyframed curve: no tangents, no
/// easing.

#include <vector>

namespace Shared {

class Curve {
public:
    struct Point {
        /// The empty point (`IsValid` false).
        Point() = default;
        Point(float time, float value) : IsValid(true), Time(time), Value(value) {}

        bool IsValid = false;
        float Time = 0.0f;
        float Value = 0.0f;

        friend bool operator==(const Point&, const Point&) = default;
    };

    /// Keeps the points sorted by time, ascending; points of equal time keep their given order.
    explicit Curve(std::vector<Point> points);

    /// The value at `time`. Between two points it is their straight line; before the first point
    /// the first value, after the last the last value. Of several points at one time the first
    /// one counts, except that the curve's last point gives the value after the end. A curve
    /// without points gives 0.
    float Evaluate(float time) const;

    const std::vector<Point>& Points() const { return points_; }

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    std::vector<Point> points_;
};

} // namespace Shared
