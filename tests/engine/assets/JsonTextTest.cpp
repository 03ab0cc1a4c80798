/*
 * Holds the quick reader Engine::Detail::ReadJsonText against nlohmann::json::parse. Text it
 * accepts must give the very same document, and text it does not take exactly must make it return
 * false, so that a caller can turn to the general parser. The comparison walks both documents
 * together and reports the path of the first difference. One test uses hand-picked valid texts,
 * one the texts to be refused, and the last runs over the JSON files under the default resource
 * root.
 */
#include "engine/assets/JsonText.h"
#include "engine/assets/ResourceStore.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace Halvex::Tests {
namespace {

using Json = nlohmann::json;

// The library's type_name() says "number" for all three number types, which would make a mismatch
// between them read as "number v number".
const char* Kind(const Json& j) {
    switch (j.type()) {
    case Json::value_t::number_integer: return "signed";
    case Json::value_t::number_unsigned: return "unsigned";
    case Json::value_t::number_float: return "double";
    default: return j.type_name();
    }
}

/// Equal down to each number's kind (signed, unsigned, double) and a double's bits: the
/// documents' own == calls 1 and 1u and 0.0 and -0.0 the same.
::testing::AssertionResult SameDocument(const Json& a, const Json& b, const std::string& at = "") {
    // Types come first because the library's == compares across number kinds. Past this point both
    // sides have the same type, so the cases below only look at a's.
    if (a.type() != b.type()) {
        return ::testing::AssertionFailure() << at << ": " << Kind(a) << " v " << Kind(b) << " ("
                                             << a.dump() << " v " << b.dump() << ")";
    }
    switch (a.type()) {
    case Json::value_t::object: {
        if (a.size() != b.size()) {
            return ::testing::AssertionFailure() << at << ": " << a.size() << " v " << b.size() << " members";
        }
        // Objects of this type keep their members sorted by key, so walking both in step pairs
        // equal keys whatever their order in the text. The size check above keeps jt from running
        // past its end.
        for (auto it = a.begin(), jt = b.begin(); it != a.end(); ++it, ++jt) {
            if (it.key() != jt.key()) {
                return ::testing::AssertionFailure() << at << ": key " << it.key() << " v " << jt.key();
            }
            // The path grows by one part per level, so a difference deep inside is reported as,
            // for example, "/poses/0/Hips/1".
            if (auto r = SameDocument(it.value(), jt.value(), at + "/" + it.key()); !r) {
                return r;
            }
        }
        return ::testing::AssertionSuccess();
    }
    case Json::value_t::array:
        if (a.size() != b.size()) {
            return ::testing::AssertionFailure() << at << ": " << a.size() << " v " << b.size() << " elements";
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (auto r = SameDocument(a[i], b[i], at + "/" + std::to_string(i)); !r) {
                return r;
            }
        }
        return ::testing::AssertionSuccess();
    case Json::value_t::number_float:
        // Comparing bits tells -0.0 from 0.0, which differ in the sign alone, and shows a
        // last-digit rounding difference that a printed value might hide.
        if (std::bit_cast<std::uint64_t>(a.get<double>()) != std::bit_cast<std::uint64_t>(b.get<double>())) {
            return ::testing::AssertionFailure() << at << ": " << a.dump() << " v " << b.dump();
        }
        return ::testing::AssertionSuccess();
    default:
        if (a != b) {
            return ::testing::AssertionFailure() << at << ": " << a.dump() << " v " << b.dump();
        }
        return ::testing::AssertionSuccess();
    }
}

TEST(JsonText, ReadsWhatItTakesAsTheGeneralParserDoes) {
    // The number rows sit on the edges: 18446744073709551615 is the largest unsigned 64-bit
    // integer, 9223372036854775808 is one more than the largest signed one, and the doubles
    // include the largest finite value and the smallest above zero.
    const char* const documents[] = {
        "{}",
        " \t\r\n[ ] \n",
        R"({"$type": "AnimationClip", "length": 1.3333, "loop": true, "poses": [{"time": 0.0, "Hips": [0.0, -3.0, 7]}]})",
        R"([0, -0, 1, -1, 18446744073709551615, -9223372036854775808, 9223372036854775807, 9223372036854775808])",
        R"([0.0, -0.0, 1.5, -0.061, 1e3, 1E-3, 2.5e+2, 0.1, 0.2, 0.30000000000000004, 1.7976931348623157e308,
            4.9406564584124654e-324, 2.2250738585072014e-308, 123456789012345678901234567890.0, 3.14159265358979323846])",
        R"(["", "plain", "a \"quoted\" \\ / \b\f\n\r\t end", "Caíque Barrevassa", "€ 𝄞 日本"])",
        R"(["\u0000 stays"])",
        R"({"b": 1, "a": {"c": [true, false, null]}, "": "empty key"})",
        R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])",
        "17",
        "\"alone\"",
        "null",
    };
    // Refused texts skip the comparison, so without this count a reader that refused everything
    // would pass.
    int taken = 0;
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        const Json general = Json::parse(text);
        Json read;
        if (Engine::Detail::ReadJsonText(text, read)) {
            ++taken;
            EXPECT_TRUE(SameDocument(general, read));
        }
    }
    // All but the text with a \u escape, which it leaves to the general parser.
    EXPECT_EQ(static_cast<int>(std::size(documents)) - 1, taken);
}

TEST(JsonText, LeavesToTheGeneralParserWhatItDoesNotTakeExactlyAndEveryFault) {
    struct Case {
        const char* what;
        // A std::string, not a pointer, so that a text can hold a NUL: the last case gives its
        // length, 7, because construction from the literal alone would stop after "[1,".
        std::string text;
    };
    // The brackets balance, which leaves the depth of 300 as the only ground for refusing the
    // text.
    std::string deep(300, '[');
    deep += std::string(300, ']');
    const Case cases[] = {
        // Valid, but the general parser's own way: a repeated key keeps its last value, an
        // integer past 64 bits becomes a double, a double out of range becomes 0 or infinity.
        {"a \\u escape", R"(["\u00e9"])"},
        {"a repeated key", R"({"a": 1, "a": 2})"},
        {"an integer past 64 bits", "[18446744073709551616]"},
        {"a negative integer past 64 bits", "[-9223372036854775809]"},
        {"a double past its range", "[1e400]"},
        {"a double below its range", "[1e-400]"},
        {"a byte-order mark", "\xEF\xBB\xBF{}"},
        {"nesting deeper than it goes", deep},
        // Faults.
        {"nothing", ""},
        {"white space alone", "  \n"},
        {"two values", "{} {}"},
        {"a trailing comma", "[1, 2,]"},
        {"a trailing comma in an object", R"({"a": 1,})"},
        {"a missing colon", R"({"a" 1})"},
        {"elements without a comma", "[1 2]"},
        {"an array closed by a wrong mark", "[1;"},
        {"members without a comma", R"({"a": 1 "b": 2})"},
        {"an object closed by a wrong mark", R"({"a": 1;)"},
        {"a key that is not a string", "{a: 1}"},
        {"an unclosed array", "[1, 2"},
        {"an unclosed object", R"({"a": 1)"},
        {"an unclosed string", R"(["abc)"},
        {"a control character in a string", "[\"a\tb\"]"},
        {"an unknown escape", R"(["\x"])"},
        {"a leading zero", "[01]"},
        {"a leading plus", "[+1]"},
        {"a bare point", "[1.]"},
        {"a point first", "[.5]"},
        {"an empty exponent", "[1e]"},
        {"a signed empty exponent", "[1e+]"},
        {"a lone minus", "[-]"},
        {"a misspelt literal", "[tru]"},
        {"a capitalised literal", "[True]"},
        {"NaN", "[NaN]"},
        {"a comment", "[1] // no"},
        {"single quotes", "['a']"},
        {"a stray byte past ASCII", "[\"\x80\"]"},
        {"an overlong encoding", "[\"\xC0\xAF\"]"},
        {"a surrogate encoded", "[\"\xED\xA0\x80\"]"},
        {"past U+10FFFF", "[\"\xF4\x90\x80\x80\"]"},
        {"a sequence cut short", "[\"\xE2\x82\"]"},
        {"a NUL between values", std::string("[1,\0 2]", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json read;
        // Only the refusal is checked; what a refused read leaves in the document is not promised
        // here.
        EXPECT_FALSE(Engine::Detail::ReadJsonText(c.text, read));
    }
}

TEST(JsonText, EveryShippedContentFileReadsAsTheGeneralParserReadsIt) {
    const std::filesystem::path root = Engine::ResourceStore::DefaultRoot();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        // Binary mode hands the reader the bytes exactly as they are on disk, with no line-end
        // translation.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        Json read;
        ASSERT_TRUE(Engine::Detail::ReadJsonText(text.str(), read)) << "a shipped file goes the quick way";
        EXPECT_TRUE(SameDocument(Json::parse(text.str()), read));
        ++files;
    }
    // A wrong or nearly empty root would give the loop little or nothing to fail on; this lower
    // bound catches that.
    EXPECT_GT(files, 300);
}

} // namespace
} // namespace Halvex::Tests
