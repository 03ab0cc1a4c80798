#pragma once
/// A keyframed curve evaluated at one number: the tuning curves, tween curves and styling
/// curves of the game. Between two keys the value follows a cubic Hermite segment shaped by
/// the tangents; outside the keys it holds the end values.

#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

namespace Engine {

/// One key. Tangents are slopes (value per unit of time); an infinite out-tangent of a key,
/// or in-tangent of the next, makes that segment a step that holds the first key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class KeyframeCurve {
public:
    /// A curve without keys; it evaluates to 0 everywhere.
    KeyframeCurve() = default;
    /// Keys in any order; they are sorted by time (keys of equal time keep their order).
    explicit KeyframeCurve(std::vector<Keyframe> keys);
    /// `KeyframeCurve{{0, 0}, {1, 100}}`: keys with zero tangents unless given, so each
    /// segment eases in and out: v0 + (v1 − v0)(3s² − 2s³).
    KeyframeCurve(std::initializer_list<Keyframe> keys);

    /// Keys with zero tangents at the given (time, value) points.
    static KeyframeCurve FromPoints(const std::vector<std::pair<float, float>>& points);
    /// Keys whose tangents are the slopes of the neighbouring segments, so the curve runs in
    /// straight lines between the points. End keys take the slope of their only segment.
    static KeyframeCurve Linear(const std::vector<std::pair<float, float>>& points);

    /// The value at `time`: 0 without keys, the first key's value up to its time (also for a
    /// NaN time) and the last key's value from its time on.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const;
    bool Empty() const { return keys_ == nullptr; }

    friend bool operator==(const KeyframeCurve& a, const KeyframeCurve& b) { return a.Keys() == b.Keys(); }

private:
    // The keys never change once the curve is made, so its copies share them: a fade or a
    // player taking his own copy of a tuning curve in play allocates nothing. Null: no keys.
    std::shared_ptr<const std::vector<Keyframe>> keys_;
};

/// JSON forms, all sorted on reading:
///   {"keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]}  (tangents
///       optional, default 0; "Infinity" / "-Infinity" for step tangents)
///   [[time, value], ...]              zero tangents
///   {"linear": [[time, value], ...]}  straight segments
/// Bad data throws std::runtime_error naming the field and what was expected.
void from_json(const nlohmann::json& json, KeyframeCurve& curve);
/// Writes the "keys" form.
void to_json(nlohmann::json& json, const KeyframeCurve& curve);

} // namespace Engine
