/*
 * Changes case, compares, splits, joins and parses text without consulting the locale.
 * ToUpperInvariant decodes two-byte UTF-8 letters, maps them with UpperLatin and encodes them
 * again with AppendUtf8; other bytes go through the ASCII mapping one at a time. EqualsIgnoreCase
 * uses that ASCII mapping alone, so accented letters match only when their bytes are equal.
 */
#include "engine/core/Text.h"

#include <charconv>
#include <cstdint>

namespace Engine {

namespace {

char ToUpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// Capital of a code point in U+00E0–U+017F, or the code point itself.
char32_t UpperLatin(char32_t c) {
    // Small letters here sit 0x20 above their capitals, as U+00E9 does above U+00C9. U+00F7 is the
    // division sign and must not become the multiplication sign at U+00D7.
    if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) {
        return c - 0x20;
    }
    if (c == 0x00FF) {
        return 0x0178;
    }
    // Has to precede the parity test, which would turn dotless i into U+0130.
    if (c == 0x0131) {
        return U'I';
    }
    if (c == 0x017F) {
        return U'S';
    }
    // Latin Extended-A pairs capitals and small letters; the pairing flips parity at the
    // run U+0139–U+0148 and again at U+0179–U+017E.
    const bool oddIsSmall = (c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177);
    const bool evenIsSmall = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
    // U+0101 is odd and becomes U+0100; U+013A is even and becomes U+0139. U+0138 and U+0149 lie
    // in neither run and stay as they are.
    if ((oddIsSmall && (c & 1u) == 1u) || (evenIsSmall && (c & 1u) == 0u)) {
        return c - 1;
    }
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string ToUpperInvariant(std::string_view text) {
    std::string out;
    // The result never outgrows the input: a mapped two-byte letter yields two bytes, or one when
    // its capital is ASCII.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Every letter mapped here is a two-byte sequence with a lead byte of C3, C4 or C5.
        if (lead >= 0xC3 && lead <= 0xC5 && i + 1 < text.size()) {
            const auto trail = static_cast<unsigned char>(text[i + 1]);
            // Without a continuation byte the lead is copied alone and the next byte is examined
            // on its own.
            if ((trail & 0xC0) == 0x80) {
                // Bytes C3 A9 give 0xC0 | 0x29 = U+00E9, which is written back as C3 89.
                const char32_t code = (static_cast<char32_t>(lead & 0x1F) << 6) | (trail & 0x3F);
                AppendUtf8(out, UpperLatin(code));
                ++i;
                continue;
            }
        }
        out += ToUpperAscii(text[i]);
    }
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // ASCII case mapping keeps the length, so different sizes can never match.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            // The remainder is added even when empty, so "a," gives "a" and "".
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += parts[i];
    }
    return out;
}

bool TryParseInt(std::string_view text, int& out) {
    // from_chars accepts '-' but not '+', and is locale-free.
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        // With the plus removed, from_chars would accept the minus, so "+-5" is refused here.
        if (!digits.empty() && digits.front() == '-') {
            return false;
        }
    }
    if (digits.empty()) {
        return false;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check rejects trailing characters as in "12x"; overflow arrives as an error code.
    // Parsing into a local keeps the caller's value intact on failure.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return false;
    }
    out = value;
    return true;
}

} // namespace Engine
