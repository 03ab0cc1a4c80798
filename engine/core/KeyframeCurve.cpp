/*
 * Builds curves from key lists, points or JSON, and evaluates them. Every way in ends at the
 * vector constructor, which sorts the keys and freezes them in a shared vector, so Evaluate can
 * rely on time order and on a non-null pointer meaning at least one key. The JSON readers check
 * each element and carry its path along, so a failure names the exact entry. Writing always gives
 * the "keys" form, whichever form was read.
 */
#include "engine/core/KeyframeCurve.h"

#include "engine/core/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Engine {

namespace {

constexpr float INFINITE_TANGENT = std::numeric_limits<float>::infinity();
/// Up to this many keys Evaluate scans for the segment instead of searching.
constexpr std::size_t SCANNED_KEYS = 8;

float ReadTangent(const nlohmann::json& key, const std::string& path, std::string_view name) {
    const auto it = key.find(name);
    if (it == key.end()) {
        return 0.0f;
    }
    if (it->is_string()) {
        // JSON has no infinity, and a step tangent is legitimate content.
        const std::string& text = it->get_ref<const std::string&>();
        if (text == "Infinity") {
            return INFINITE_TANGENT;
        }
        if (text == "-Infinity") {
            return -INFINITE_TANGENT;
        }
    }
    // A string other than the two infinities also ends up here. JsonReadFloat would refuse it too,
    // but its message wouldn't mention the accepted strings.
    if (!it->is_number()) {
        Detail::JsonFail(Detail::JsonFieldPath(path, name), "a number, \"Infinity\" or \"-Infinity\"", *it);
    }
    return Detail::JsonReadFloat(*it, Detail::JsonFieldPath(path, name));
}

// The JSON library prints an infinite number as null, which ReadTangent refuses; the strings let a
// step tangent survive writing and reading back.
nlohmann::json WriteTangent(float tangent) {
    if (std::isinf(tangent)) {
        return tangent > 0.0f ? "Infinity" : "-Infinity";
    }
    return tangent;
}

// Shared by the bare array form and the "linear" form. With an empty path, a bad value in the
// third pair is reported as "[2][1]".
std::vector<std::pair<float, float>> ReadPoints(const nlohmann::json& json, const std::string& path) {
    if (!json.is_array()) {
        Detail::JsonFail(path, "an array of [time, value] pairs", json);
    }
    std::vector<std::pair<float, float>> points;
    points.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& pair = json[i];
        const std::string at = Detail::JsonIndexPath(path, i);
        if (!pair.is_array() || pair.size() != 2) {
            Detail::JsonFail(at, "a [time, value] pair of two numbers", pair);
        }
        points.emplace_back(Detail::JsonReadFloat(pair[0], Detail::JsonIndexPath(at, 0)),
                            Detail::JsonReadFloat(pair[1], Detail::JsonIndexPath(at, 1)));
    }
    return points;
}

std::vector<Keyframe> ReadKeys(const nlohmann::json& json, const std::string& path) {
    if (!json.is_array()) {
        Detail::JsonFail(path, "an array of key objects", json);
    }
    std::vector<Keyframe> keys;
    keys.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& key = json[i];
        const std::string at = Detail::JsonIndexPath(path, i);
        if (!key.is_object()) {
            Detail::JsonFail(at, "a key object {\"time\", \"value\", \"inTangent\", \"outTangent\"}", key);
        }
        Detail::JsonCheckFields(key, at, {"time", "value", "inTangent", "outTangent"});
        keys.push_back(Keyframe{Detail::JsonReadFloatField(key, at, "time"),
                                Detail::JsonReadFloatField(key, at, "value"),
                                ReadTangent(key, at, "inTangent"), ReadTangent(key, at, "outTangent")});
    }
    return keys;
}

} // namespace

KeyframeCurve::KeyframeCurve(std::vector<Keyframe> keys) {
    // Leaving the pointer null for an empty list keeps Empty() true and spares Evaluate a check
    // before front() and back().
    if (keys.empty()) {
        return;
    }
    // Stability matters for a jump: of two keys at one time, the first ends the segment before it
    // and the second starts the one after, so swapping them would change the curve.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::make_shared<const std::vector<Keyframe>>(std::move(keys));
}

KeyframeCurve::KeyframeCurve(std::initializer_list<Keyframe> keys)
    : KeyframeCurve(std::vector<Keyframe>(keys)) {}

KeyframeCurve KeyframeCurve::FromPoints(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const auto& [time, value] : points) {
        keys.push_back(Keyframe{time, value});
    }
    return KeyframeCurve(std::move(keys));
}

KeyframeCurve KeyframeCurve::Linear(const std::vector<std::pair<float, float>>& points) {
    // The tangents follow the sorted order, so they are worked out on the sorted keys.
    std::vector<Keyframe> keys = FromPoints(points).Keys();
    // Each pass sets the two tangents that face each other across one segment. Points (0, 0), (2,
    // 10), (3, 10) give slopes 5 and 0, so the middle key gets in-tangent 5 and out-tangent 0.
    // Writing the bound as i + 1 keeps an empty list from wrapping around.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const float dt = keys[i + 1].time - keys[i].time;
        // Keys at one time make a jump; the slope into it is irrelevant to evaluation.
        const float slope = dt > 0.0f ? (keys[i + 1].value - keys[i].value) / dt : 0.0f;
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
    // The outer tangents have no segment to shape and don't affect Evaluate, but they do count in
    // comparisons and in the written JSON. A single key keeps its zeros.
    if (keys.size() >= 2) {
        keys.front().inTangent = keys.front().outTangent;
        keys.back().outTangent = keys.back().inTangent;
    }
    return KeyframeCurve(std::move(keys));
}

const std::vector<Keyframe>& KeyframeCurve::Keys() const {
    // One empty vector that outlives every call, so a curve without keys can still return a
    // reference.
    static const std::vector<Keyframe> none;
    return keys_ != nullptr ? *keys_ : none;
}

float KeyframeCurve::Evaluate(float time) const {
    if (keys_ == nullptr) {
        return 0.0f;
    }
    const std::vector<Keyframe>& keys = *keys_;
    // Written as a negation so that NaN, which fails every comparison, takes this exit; past it,
    // the scan below would never stop.
    if (!(time > keys.front().time)) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // First key strictly after `time`; it exists and has a predecessor at or before `time`,
    // so the segment length is positive. The game's curves have a handful of keys, which a
    // forward scan passes sooner than a binary search halves them.
    const Keyframe* next;
    if (keys.size() <= SCANNED_KEYS) {
        next = keys.data() + 1;
        // The last key is later than `time`, so the scan ends without a bounds check. With keys at
        // 0, 1, 1 and 2, time 1 passes both middle keys and starts from the second, so a jump
        // takes its new value at once.
        while (!(time < next->time)) {
            ++next;
        }
    } else {
        next = &*std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& key) { return t < key.time; });
    }
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    const float m0 = k0.outTangent;
    const float m1 = k1.inTangent;
    // This must come before the blend: at the start of the segment h10 is 0, and infinity times 0
    // would give NaN.
    if (std::isinf(m0) || std::isinf(m1)) {
        return k0.value;
    }
    // s runs from 0 to 1 over the segment, while tangents are slopes per unit of time, hence the
    // factor dt on both. From (0, 0) to (1, 100) with zero tangents, time 0.25 gives h01 = 0.15625
    // and so 15.625.
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return k0.value * h00 + dt * m0 * h10 + k1.value * h01 + dt * m1 * h11;
}

void from_json(const nlohmann::json& json, KeyframeCurve& curve) {
    if (json.is_array()) {
        curve = KeyframeCurve::FromPoints(ReadPoints(json, ""));
        return;
    }
    if (!json.is_object()) {
        Detail::JsonFail("", "a curve: {\"keys\": [...]}, {\"linear\": [...]} or [[time, value], ...]", json);
    }
    Detail::JsonCheckFields(json, "", {"keys", "linear"});
    const bool hasKeys = json.contains("keys");
    const bool hasLinear = json.contains("linear");
    // Equal flags mean both fields or neither, and either case leaves no single list to read.
    if (hasKeys == hasLinear) {
        throw std::runtime_error(hasKeys ? "keys, linear: expected one of the two fields, got both"
                                         : "keys: expected a \"keys\" or a \"linear\" field, got neither");
    }
    curve = hasKeys ? KeyframeCurve(ReadKeys(json["keys"], "keys"))
                    : KeyframeCurve::Linear(ReadPoints(json["linear"], "linear"));
}

void to_json(nlohmann::json& json, const KeyframeCurve& curve) {
    // Starting from an explicit array makes an empty curve write [], which ReadKeys accepts; a
    // default JSON value would be null and be refused.
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& key : curve.Keys()) {
        keys.push_back({{"time", key.time},
                        {"value", key.value},
                        {"inTangent", WriteTangent(key.inTangent)},
                        {"outTangent", WriteTangent(key.outTangent)}});
    }
    json = nlohmann::json{{"keys", std::move(keys)}};
}

} // namespace Engine
