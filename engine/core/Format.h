#pragma once
/// Text formatting with "{0}", "{1}" placeholders and the "{0:00}" zero-padding form.
/// Numbers are culture-invariant (floats in the shortest form that reads back the same,
/// always with "."), bools read "True"/"False", vectors "(x, y, z)" with two decimals.

#include "engine/core/MathTypes.h"

#include <fmt/format.h>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

namespace Detail {

/// Rewrites the zero-padding form "{n:000}" into fmt's "{n:03}"; everything else passes through.
std::string TranslatePattern(std::string_view pattern);

inline std::string FormatVector(const float* v, int n) {
    std::string s = "(";
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            s += ", ";
        }
        s += fmt::format("{:.2f}", v[i]);
    }
    s += ")";
    return s;
}

template <class T> decltype(auto) FormatArg(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return std::string_view(value ? "True" : "False");
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return FormatVector(&value.x, 2);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return FormatVector(&value.x, 3);
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return FormatVector(&value.x, 4);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else {
        return (value);
    }
}

std::string VFormat(std::string_view pattern, fmt::format_args args);

} // namespace Detail

/// Formats `pattern` with positional arguments. A malformed pattern never throws: the
/// pattern is returned as it stands, so a bad log line still reaches the log.
template <class... Args> std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return std::string(pattern);
    } else {
        return Detail::VFormat(pattern, fmt::make_format_args(Detail::FormatArg(args)...));
    }
}

} // namespace Engine
