/*
 * Builds, samples and serialises gradients whose colour and alpha keys are separate lists. The
 * constructor checks and sorts both lists, and Evaluate relies on that order when Locate searches
 * them for the key and blend weight at a time. Reading from JSON checks each key with its path at
 * hand, then goes through the same constructor, so loaded gradients obey the same limits as those
 * built in code.
 */
#include "engine/core/Gradient.h"

#include "engine/core/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

template <class Key> void SortAndCheck(std::vector<Key>& keys, const char* kind) {
    if (keys.size() > Gradient::MAX_KEYS) {
        throw std::invalid_argument("Gradient: " + std::to_string(keys.size()) + " " + kind +
                                    " keys, at most " + std::to_string(Gradient::MAX_KEYS) + " allowed");
    }
    for (const Key& key : keys) {
        // Written as a negated range test so that NaN is rejected too; a NaN time would also break
        // the ordering the sort needs.
        if (!(key.time >= 0.0f && key.time <= 1.0f)) {
            throw std::invalid_argument(std::string("Gradient: ") + kind + " key time outside [0, 1]");
        }
    }
    // Stable, so keys that share a time keep the order they were given in, which decides the
    // colour on each side of a hard step.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

/// Index of the last key at or before t and the blend weight towards the next key; the
/// weight is 0 at and beyond the ends.
template <class Key>
std::pair<std::size_t, float> Locate(const std::vector<Key>& keys, float t, GradientMode mode) {
    // The list must not be empty here; Evaluate tests that before calling.
    if (t <= keys.front().time) {
        return {0, 0.0f};
    }
    std::size_t i = 0;
    // Passes over equal times to the last of them: with keys at 0, 0.5, 0.5 and 1, t = 0.5 gives
    // index 2, while a slightly smaller t still blends from key 0 towards key 1.
    while (i + 1 < keys.size() && keys[i + 1].time <= t) {
        ++i;
    }
    if (i + 1 == keys.size() || mode == GradientMode::Fixed) {
        return {i, 0.0f};
    }
    // The span is above zero because the loop stopped at a next key later than t. Keys at 0.2 and
    // 0.6 with t = 0.3 give 0.1 / 0.4 = 0.25.
    const float span = keys[i + 1].time - keys[i].time;
    return {i, (t - keys[i].time) / span};
}

float Mix(float a, float b, float w) {
    return a + (b - a) * w;
}

void CheckKeyList(const nlohmann::json& json, const std::string& path, const char* expected) {
    if (!json.is_array()) {
        Detail::JsonFail(path, expected, json);
    }
    // The constructor has the same limit, but its message cannot say which JSON path was too long.
    if (json.size() > Gradient::MAX_KEYS) {
        throw std::runtime_error(path + ": expected at most " + std::to_string(Gradient::MAX_KEYS) +
                                 " keys, got " + std::to_string(json.size()));
    }
}

float ReadKeyTime(const nlohmann::json& key, const std::string& path) {
    const float time = Detail::JsonReadFloatField(key, path, "time");
    // Checked ahead of the constructor so that the error can point at this key's own time field.
    if (time < 0.0f || time > 1.0f) {
        Detail::JsonFail(Detail::JsonFieldPath(path, "time"), "a time in [0, 1]", key["time"]);
    }
    return time;
}

std::vector<GradientColorKey> ReadColorKeys(const nlohmann::json& json, const std::string& path) {
    CheckKeyList(json, path, "an array of colour keys");
    std::vector<GradientColorKey> keys;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& key = json[i];
        const std::string at = Detail::JsonIndexPath(path, i);
        if (!key.is_object()) {
            Detail::JsonFail(at, "a colour key {\"time\", \"color\"}", key);
        }
        Detail::JsonCheckFields(key, at, {"time", "color"});
        const float time = ReadKeyTime(key, at);
        const std::string colorPath = Detail::JsonFieldPath(at, "color");
        const auto color = key.find("color");
        // The test for a missing field comes first, since the end iterator must not be
        // dereferenced; a missing colour is reported as null below.
        if (color == key.end() || !color->is_array() || color->size() != 3) {
            Detail::JsonFail(colorPath, "[r, g, b] with three numbers",
                             color == key.end() ? nullptr : *color);
        }
        // Only three channels are read. The alpha of a key's colour plays no part in Evaluate,
        // which takes alpha from the alpha keys.
        Color rgb;
        rgb.r = Detail::JsonReadFloat((*color)[0], Detail::JsonIndexPath(colorPath, 0));
        rgb.g = Detail::JsonReadFloat((*color)[1], Detail::JsonIndexPath(colorPath, 1));
        rgb.b = Detail::JsonReadFloat((*color)[2], Detail::JsonIndexPath(colorPath, 2));
        keys.push_back(GradientColorKey{rgb, time});
    }
    return keys;
}

// Follows the same steps as ReadColorKeys, with one number per key in place of a channel array.
std::vector<GradientAlphaKey> ReadAlphaKeys(const nlohmann::json& json, const std::string& path) {
    CheckKeyList(json, path, "an array of alpha keys");
    std::vector<GradientAlphaKey> keys;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& key = json[i];
        const std::string at = Detail::JsonIndexPath(path, i);
        if (!key.is_object()) {
            Detail::JsonFail(at, "an alpha key {\"time\", \"alpha\"}", key);
        }
        Detail::JsonCheckFields(key, at, {"time", "alpha"});
        const float time = ReadKeyTime(key, at);
        keys.push_back(GradientAlphaKey{Detail::JsonReadFloatField(key, at, "alpha"), time});
    }
    return keys;
}

} // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)), mode_(mode) {
    // The members are sorted, not the parameters, which have already been moved from.
    SortAndCheck(colorKeys_, "colour");
    SortAndCheck(alphaKeys_, "alpha");
}

Color Gradient::Evaluate(float t) const {
    // NaN is caught first because clamp would let it through; it then samples the start of the
    // gradient.
    const float at = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    Color result;
    // An empty list leaves its channels at the default of Color.
    if (!colorKeys_.empty()) {
        const auto [i, w] = Locate(colorKeys_, at, mode_);
        const Color& a = colorKeys_[i].color;
        // Locate gives weight 0 at the last key, so testing the weight keeps i + 1 inside the
        // list.
        const Color& b = w > 0.0f ? colorKeys_[i + 1].color : a;
        result.r = Mix(a.r, b.r, w);
        result.g = Mix(a.g, b.g, w);
        result.b = Mix(a.b, b.b, w);
    }
    if (!alphaKeys_.empty()) {
        const auto [i, w] = Locate(alphaKeys_, at, mode_);
        const float a = alphaKeys_[i].alpha;
        result.a = w > 0.0f ? Mix(a, alphaKeys_[i + 1].alpha, w) : a;
    }
    return result;
}

void from_json(const nlohmann::json& json, Gradient& gradient) {
    if (!json.is_object()) {
        Detail::JsonFail("", "a gradient object {\"mode\", \"colorKeys\", \"alphaKeys\"}", json);
    }
    Detail::JsonCheckFields(json, "", {"mode", "colorKeys", "alphaKeys"});
    // Missing fields are allowed: they mean Blend mode and empty key lists.
    GradientMode mode = GradientMode::Blend;
    if (const auto it = json.find("mode"); it != json.end()) {
        // A value that is not a string equals neither name and ends in the error branch.
        if (*it == "Blend") {
            mode = GradientMode::Blend;
        } else if (*it == "Fixed") {
            mode = GradientMode::Fixed;
        } else {
            Detail::JsonFail("mode", "\"Blend\" or \"Fixed\"", *it);
        }
    }
    std::vector<GradientColorKey> colorKeys;
    if (const auto it = json.find("colorKeys"); it != json.end()) {
        colorKeys = ReadColorKeys(*it, "colorKeys");
    }
    std::vector<GradientAlphaKey> alphaKeys;
    if (const auto it = json.find("alphaKeys"); it != json.end()) {
        alphaKeys = ReadAlphaKeys(*it, "alphaKeys");
    }
    // Assigned only after everything has been read and checked, so an exception on the way leaves
    // the caller's gradient as it was.
    gradient = Gradient(std::move(colorKeys), std::move(alphaKeys), mode);
}

void to_json(nlohmann::json& json, const Gradient& gradient) {
    // Starting from an explicit array makes an empty list come out as [], which CheckKeyList
    // accepts, and not as null.
    nlohmann::json colorKeys = nlohmann::json::array();
    for (const GradientColorKey& key : gradient.ColorKeys()) {
        // The JSON library turns a list of pairs that start with strings into an object, while the
        // three channel numbers stay an array, which is the shape ReadColorKeys expects.
        colorKeys.push_back({{"time", key.time}, {"color", {key.color.r, key.color.g, key.color.b}}});
    }
    nlohmann::json alphaKeys = nlohmann::json::array();
    for (const GradientAlphaKey& key : gradient.AlphaKeys()) {
        alphaKeys.push_back({{"time", key.time}, {"alpha", key.alpha}});
    }
    json = nlohmann::json{{"mode", gradient.Mode() == GradientMode::Fixed ? "Fixed" : "Blend"},
                          {"colorKeys", std::move(colorKeys)},
                          {"alphaKeys", std::move(alphaKeys)}};
}

} // namespace Engine
