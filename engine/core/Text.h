#pragma once
/// Culture-invariant text helpers: the same results in every locale, never throwing on the
/// player's or the preference store's data.

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Upper case independent of the locale. UTF-8 in, UTF-8 out: ASCII letters and the Latin
/// letters of U+00E0–U+017F are mapped to their capitals; everything else (ß, digits,
/// other scripts, bytes that are not valid UTF-8) passes through unchanged.
std::string ToUpperInvariant(std::string_view text);

/// Ordinal comparison that ignores ASCII case only ("Team" == "TEAM"; "é" != "É").
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

/// The parts between separators, empty parts kept: "a,,b" → {"a", "", "b"}, "" → {""}.
std::vector<std::string> Split(std::string_view text, char separator);

/// Parts joined with `separator` between them: {"a", "b"} → "a,b"; {} → "".
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

/// Decimal integer with an optional leading '-' or '+' and nothing else (no spaces, no
/// fraction). On success writes `out` and returns true; on empty text, other characters or
/// a value outside the int range returns false and leaves `out` unchanged.
bool TryParseInt(std::string_view text, int& out);

} // namespace Engine
