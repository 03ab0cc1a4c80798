/*
 * Turns JSON values into finite floats and throws on anything else, with the caller's path at the
 * front of the message. The field readers look a name up, extend the path with it and pass the
 * value to JsonReadFloat, which reports through JsonFail. The path is only text for messages and
 * never steers the lookup, so callers must keep it in step with the value they pass.
 */
#include "engine/core/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Engine::Detail {

namespace {

std::string DescribeValue(const nlohmann::json& value) {
    if (value.is_null()) {
        return "null";
    }
    std::string text = value.dump();
    constexpr std::size_t MAX_SHOWN = 40;
    // A large array or object would swamp the message, so only the first 40 bytes of its text are
    // quoted.
    if (text.size() > MAX_SHOWN) {
        text = text.substr(0, MAX_SHOWN) + "...";
    }
    return std::string(value.type_name()) + " " + text;
}

} // namespace

std::string JsonIndexPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string JsonFieldPath(const std::string& path, std::string_view field) {
    return path.empty() ? std::string(field) : path + "." + std::string(field);
}

void JsonFail(const std::string& path, std::string_view expected, const nlohmann::json& got) {
    const std::string where = path.empty() ? "value" : path;
    throw std::runtime_error(where + ": expected " + std::string(expected) + ", got " + DescribeValue(got));
}

float JsonReadFloat(const nlohmann::json& value, const std::string& path) {
    if (!value.is_number()) {
        JsonFail(path, "a number", value);
    }
    const float result = value.get<float>();
    // A JSON number can be finite as a double yet too large for a float: 1e39 turns infinite here
    // and is refused.
    if (!std::isfinite(result)) {
        JsonFail(path, "a number within the float range", value);
    }
    return result;
}

float JsonReadFloatField(const nlohmann::json& object, const std::string& path, std::string_view name) {
    const auto it = object.find(name);
    if (it == object.end()) {
        throw std::runtime_error(JsonFieldPath(path, name) + ": expected a number, but the field is missing");
    }
    return JsonReadFloat(*it, JsonFieldPath(path, name));
}

float JsonReadFloatField(const nlohmann::json& object, const std::string& path, std::string_view name,
                         float fallback) {
    const auto it = object.find(name);
    // The fallback covers an absent field only; one that is present but null or of another type
    // still throws.
    return it == object.end() ? fallback : JsonReadFloat(*it, JsonFieldPath(path, name));
}

void JsonCheckFields(const nlohmann::json& object, const std::string& path,
                     std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            // The list of allowed names is built only once a field has failed, so valid input
            // doesn't pay for it.
            std::string names;
            for (std::string_view name : allowed) {
                names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
            }
            throw std::runtime_error(JsonFieldPath(path, key) + ": unknown field; expected one of " + names);
        }
    }
}

} // namespace Engine::Detail
