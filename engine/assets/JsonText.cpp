/*
 * Recursive-descent parsing over a byte range, with one cursor, p_, that only moves forward.
 * Document asks Value for the single top-level value; Value picks a method by the first byte, and
 * Object and Array call Value again for what they hold. A method that succeeds leaves p_ just past
 * what it took. A false return at any level ends the whole read, so nothing is rolled back:
 * neither p_ nor the half-built output is usable afterwards.
 */
#include "engine/assets/JsonText.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace Engine::Detail {

namespace {

using Json = nlohmann::json;

/// Deeper documents go to the general parser, which keeps its own stack.
constexpr int MAX_DEPTH = 256;

class Reader {
public:
    Reader(const char* begin, const char* end) : p_(begin), end_(end) {}

    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) {
            return false;
        }
        SkipSpace();
        // Text left after the value is a refusal: `{} x` stops at the x, short of end_.
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) {
            ++p_;
        }
    }

    bool Literal(std::string_view word) {
        // The length is compared first, so the view over p_ cannot reach past end_ when the text
        // stops inside a word, as in `tru`.
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) {
            return false;
        }
        p_ += word.size();
        return true;
    }

    // Next leaves p_ on the first byte after the comma's white space. A trailing comma is not
    // caught here but by the caller's next step: in `[1,]` Value meets ']', and in `{"a":1,}`
    // Object finds no opening quote.
    enum class After { Next, Closed, Fault };
    /// What follows an object's member or an array's element: a comma (and the next one), the
    /// container's `close`, or a fault.
    After AfterMember(char close) {
        SkipSpace();
        if (p_ == end_) {
            return After::Fault;
        }
        if (*p_ == ',') {
            ++p_;
            SkipSpace();
            return After::Next;
        }
        if (*p_ == close) {
            ++p_;
            return After::Closed;
        }
        return After::Fault;
    }

    // Expects white space to be skipped already. `depth` is the number of containers around this
    // value, so only the '{' and '[' cases add one; the 256th nested array is still read and the
    // 257th is refused.
    bool Value(Json& out, int depth) {
        if (p_ == end_) {
            return false;
        }
        switch (*p_) {
        case '{':
            return Object(out, depth + 1);
        case '[':
            return Array(out, depth + 1);
        case '"': {
            std::string s;
            if (!String(s)) {
                return false;
            }
            out = std::move(s);
            return true;
        }
        case 't':
            // The value is stored before the word is checked; that is harmless because `out` has
            // no meaning once false is returned.
            out = true;
            return Literal("true");
        case 'f':
            out = false;
            return Literal("false");
        case 'n':
            out = nullptr;
            return Literal("null");
        default:
            // Any other byte lands here too; Number refuses it unless it is a digit, or a '-' with
            // a digit after it.
            return Number(out);
        }
    }

    bool Object(Json& out, int depth) {
        if (depth > MAX_DEPTH) {
            return false;
        }
        ++p_; // '{'
        out = Json::object();
        // Members are filled in place in the object's own map, so a nested value is built where it
        // stays and is not copied upwards.
        Json::object_t& members = out.get_ref<Json::object_t&>();
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        while (true) {
            if (p_ == end_ || *p_ != '"') {
                return false;
            }
            std::string key;
            if (!String(key)) {
                return false;
            }
            SkipSpace();
            if (p_ == end_ || *p_ != ':') {
                return false;
            }
            ++p_;
            SkipSpace();
            // A repeated key: the general parser keeps the last value; leave it to it.
            auto [member, added] = members.try_emplace(std::move(key));
            // `added` is tested first, so a repeated key ends the read before its second value is
            // looked at.
            if (!added || !Value(member->second, depth)) {
                return false;
            }
            if (const After after = AfterMember('}'); after != After::Next) {
                return after == After::Closed;
            }
        }
    }

    bool Array(Json& out, int depth) {
        if (depth > MAX_DEPTH) {
            return false;
        }
        ++p_; // '['
        out = Json::array();
        Json::array_t& elements = out.get_ref<Json::array_t&>();
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        while (true) {
            // The element is added as null, then filled through back(). That reference holds
            // during the nested Value call, because this array grows again only after the call
            // returns.
            elements.emplace_back();
            if (!Value(elements.back(), depth)) {
                return false;
            }
            if (const After after = AfterMember(']'); after != After::Next) {
                return after == After::Closed;
            }
        }
    }

    // The default range is that of an ordinary UTF-8 continuation byte; Utf8 passes a narrower one
    // where the lead byte demands it.
    static bool Continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return c >= low && c <= high;
    }

    /// One well-formed UTF-8 sequence starting at `p_` (its lead byte at least 0x80), as the
    /// general parser accepts them: no overlong forms, no surrogates, nothing past U+10FFFF.
    bool Utf8() {
        const auto lead = static_cast<unsigned char>(*p_);
        int more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Leads 0x80 to 0xC1 match no branch and are refused: they are stray continuation bytes or
        // start overlong forms. The narrowed ranges do the rest: ED A0 80 would be the surrogate
        // U+D800, and F4 90 80 80 would be U+110000.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead == 0xE0) {
            more = 2;
            low = 0xA0;
        } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            more = 2;
        } else if (lead == 0xED) {
            more = 2;
            high = 0x9F;
        } else if (lead == 0xF0) {
            more = 3;
            low = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            more = 3;
        } else if (lead == 0xF4) {
            more = 3;
            high = 0x8F;
        } else {
            return false;
        }
        // The sequence takes more + 1 bytes. With lead E2, `more` is 2, so two bytes left (2 <= 2)
        // are too few.
        if (end_ - p_ <= more) {
            return false;
        }
        // Only the first continuation byte has the narrowed range.
        if (!Continuation(static_cast<unsigned char>(p_[1]), low, high)) {
            return false;
        }
        for (int i = 2; i <= more; ++i) {
            if (!Continuation(static_cast<unsigned char>(p_[i]))) {
                return false;
            }
        }
        p_ += more + 1;
        return true;
    }

    // `run` marks the start of plain bytes not copied yet; they are appended in one go at an
    // escape or at the closing quote. For `a\nb` that is "a", then the line feed, then "b" from
    // the moved `run`.
    bool String(std::string& out) {
        ++p_; // '"'
        const char* run = p_;
        while (true) {
            if (p_ == end_) {
                return false;
            }
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                out.append(run, p_);
                // A backslash may be the last byte of the text, and p_[1] would then lie past the
                // end.
                if (end_ - p_ < 2) {
                    return false;
                }
                char unescaped = 0;
                switch (p_[1]) {
                case '"': unescaped = '"'; break;
                case '\\': unescaped = '\\'; break;
                case '/': unescaped = '/'; break;
                case 'b': unescaped = '\b'; break;
                case 'f': unescaped = '\f'; break;
                case 'n': unescaped = '\n'; break;
                case 'r': unescaped = '\r'; break;
                case 't': unescaped = '\t'; break;
                default: return false; // \u and faults: the general parser's
                }
                out.push_back(unescaped);
                p_ += 2;
                run = p_;
                continue;
            }
            if (c >= 0x80) {
                if (!Utf8()) {
                    return false;
                }
                // Utf8 has moved p_ past the sequence and `run` stays put, so these bytes are
                // copied with the rest of the run.
                continue;
            }
            ++p_;
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    /// The general parser's grammar and types: an integer without '-' is unsigned, with it
    /// signed, a fraction or an exponent makes a double (nearest, as strtod gives it).
    bool Number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) {
            ++p_;
        }
        if (p_ == end_ || !Digit(*p_)) {
            return false;
        }
        // A leading zero stands alone. In `01` the number ends after the 0, and the 1 then fails
        // the caller's check for a comma, a closing bracket or the end of the text.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && Digit(*p_)) {
                ++p_;
            }
        }
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            integer = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) {
                return false;
            }
            while (p_ != end_ && Digit(*p_)) {
                ++p_;
            }
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            // An exponent alone is enough: `1e2` becomes the double 100.0, not the integer 100.
            integer = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) {
                ++p_;
            }
            if (p_ == end_ || !Digit(*p_)) {
                return false;
            }
            while (p_ != end_ && Digit(*p_)) {
                ++p_;
            }
        }
        if (integer) {
            std::uint64_t magnitude = 0;
            // The '-' is skipped because from_chars takes no sign for an unsigned type. Any
            // integer up to 18446744073709551615 passes; one more reports out of range.
            const auto [last, ec] = std::from_chars(start + (negative ? 1 : 0), p_, magnitude);
            if (ec != std::errc() || last != p_) {
                return false; // past 64 bits: the general parser makes it a double
            }
            if (!negative) {
                out = magnitude;
                return true;
            }
            // The magnitude of the lowest int64, 9223372036854775808, has no positive int64
            // counterpart, so it cannot be cast and negated like the others.
            // `-9223372036854775809` is beyond the range and is declined.
            constexpr std::uint64_t LOWEST = std::uint64_t{1} << 63;
            if (magnitude > LOWEST) {
                return false;
            }
            out = magnitude == LOWEST ? std::numeric_limits<std::int64_t>::min()
                                      : -static_cast<std::int64_t>(magnitude);
            return true;
        }
        double value = 0.0;
        // The whole token goes in, sign included, since from_chars reads a '-' for doubles; it
        // also ignores the locale, so the point is always '.'.
        const auto [last, ec] = std::from_chars(start, p_, value);
        if (ec != std::errc() || last != p_) {
            return false; // beyond a double's range: the general parser's rounding to 0 or infinity
        }
        out = value;
        return true;
    }

    // The next unread byte. It may equal end_, so it is compared with end_ before it is read.
    const char* p_;
    const char* end_;
};

} // namespace

bool ReadJsonText(std::string_view text, nlohmann::json& out) {
    // The reader only points into `text`, while the strings it builds are copies, so `out` does
    // not depend on `text` afterwards. Empty or all-white text fails at once in Value.
    Reader reader(text.data(), text.data() + text.size());
    return reader.Document(out);
}

} // namespace Engine::Detail
