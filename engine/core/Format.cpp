/*
 * Formats text in two steps: TranslatePattern turns format specs made only of zeros into fmt's
 * width form, then VFormat hands the result to fmt and falls back to the untranslated pattern on a
 * format error.
 */
#include "engine/core/Format.h"

namespace Engine::Detail {

std::string TranslatePattern(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 4);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Both braces of an escape are consumed together, so the second cannot open a placeholder.
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += "{{";
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        size_t close = pattern.find('}', i);
        size_t colon = pattern.find(':', i);
        // A colon past the closing brace belongs to a later placeholder, as in "{0} {1:00}".
        if (close == std::string_view::npos || colon == std::string_view::npos || colon > close) {
            out += c;
            continue;
        }
        std::string_view formatSpec = pattern.substr(colon + 1, close - colon - 1);
        bool zeros = !formatSpec.empty() && formatSpec.find_first_not_of('0') == std::string_view::npos;
        if (!zeros) {
            out += c;
            continue;
        }
        // For "{0:000}" this copies "{0:" and the next lines add "03}".
        out.append(pattern.substr(i, colon - i + 1));
        out += '0';
        out += std::to_string(formatSpec.size());
        out += '}';
        i = close;
    }
    return out;
}

std::string VFormat(std::string_view pattern, fmt::format_args args) {
    try {
        return fmt::vformat(TranslatePattern(pattern), args);
    } catch (const fmt::format_error&) {
        return std::string(pattern);
    }
}

} // namespace Engine::Detail
