#pragma once
/// Reading a content file's JSON text quickly.
///
/// Loading a match reads some three hundred kilobytes of JSON, most of it numbers (animation
/// poses, tactic curves), and the general parser spends most of a load's time on it. This reader
/// takes the common, well-formed case in one pass over the text and builds the same document the
/// general parser builds. It declines anything it does not handle exactly as the general parser
/// does (escapes beyond the short ones, a repeated key, an integer past 64 bits, a number a double
/// cannot hold, a byte-order mark, very deep nesting, any fault): the caller then parses with the
/// general parser, whose verdict and message stand.

#include <nlohmann/json.hpp>

#include <string_view>

namespace Engine::Detail {

/// True, with the document in `out`, when `text` is one JSON value (with surrounding white space)
/// this reader takes; false, with `out` unspecified, when the general parser must judge the text.
bool ReadJsonText(std::string_view text, nlohmann::json& out);

} // namespace Engine::Detail
