#pragma once
/// Reading helpers for the JSON forms of engine value types (curves, gradients). Every
/// failure throws std::runtime_error naming the field by its path inside the value
/// ("keys[2].time") and what was expected, so a data-asset loader only has to prefix the
/// file and the asset field.

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Engine::Detail {

/// "keys" + 2 → "keys[2]"; "" + "time" → "time"; "keys[2]" + "time" → "keys[2].time".
std::string JsonIndexPath(const std::string& path, std::size_t index);
std::string JsonFieldPath(const std::string& path, std::string_view field);

/// Throws "<path>: expected <expected>, got <what the value is>".
[[noreturn]] void JsonFail(const std::string& path, std::string_view expected, const nlohmann::json& got);

/// A JSON number that is finite as a float.
float JsonReadFloat(const nlohmann::json& value, const std::string& path);
/// Required field `name` of `object`, read with JsonReadFloat.
float JsonReadFloatField(const nlohmann::json& object, const std::string& path, std::string_view name);
/// Optional field: `fallback` when absent.
float JsonReadFloatField(const nlohmann::json& object, const std::string& path, std::string_view name,
                         float fallback);
/// Refuses fields outside `allowed`, so a misspelt field is reported instead of ignored.
void JsonCheckFields(const nlohmann::json& object, const std::string& path,
                     std::initializer_list<std::string_view> allowed);

} // namespace Engine::Detail
