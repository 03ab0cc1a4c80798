/*
 * Checks UTF-8 upper-casing, case-blind comparison, split, join and integer parsing, each against
 * a table of inputs and expected results. The tables lean on the edges: empty strings, malformed
 * bytes, letters without a capital and numbers just outside the int range. The tests share no
 * state.
 */
#include "engine/core/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(Text, ToUpperInvariantMapsLatinLettersInUtf8) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // The result can be shorter than the input: "ıi" takes three bytes and "II" two. The sign ÷
    // (U+00F7) sits 0x20 above ×, the same distance as à above À, so a plain offset over that
    // range would change it.
    const Case cases[] = {
        {"Red Lions fc", "RED LIONS FC"},
        {"", ""},
        {"0-9 _,.!", "0-9 _,.!"},
        {"atlético", "ATLÉTICO"},
        {"çàöñøþ", "ÇÀÖÑØÞ"},
        {"÷ß", "÷ß"},     // no capital: sign and sharp s stay
        {"ÿ", "Ÿ"},       // U+00FF → U+0178, a longer sequence
        {"ıi", "II"},     // dotless i to ASCII
        {"őłžĳ", "ŐŁŽĲ"}, // Latin Extended-A, both pairings
        {"ÉŁŐ", "ÉŁŐ"},   // capitals stay
        {"ĸŉ", "ĸŉ"},     // small letters without a capital
        {"straße→ω", "STRAßE→ω"},
        {"a\xC3", "A\xC3"}, // a broken sequence passes through
        {"\xC3z", "\xC3Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Engine::ToUpperInvariant(c.input)) << c.input;
    }
}

TEST(Text, EqualsIgnoreCaseIsOrdinalOverAscii) {
    struct Case {
        const char* a;
        const char* b;
        bool expected;
    };
    // The accented pair compares unequal here although ToUpperInvariant maps one to the other, so
    // the two functions aren't interchangeable.
    const Case cases[] = {
        {"Red Lions", "RED LIONS", true},
        {"red lions", "red lions", true},
        {"", "", true},
        {"Red Lions", "Red Lion", false},
        {"é", "É", false},
        {"a1_", "A1_", true},
        {"[", "{", false}, // 0x5B and 0x7B differ by the case bit but are not letters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Engine::EqualsIgnoreCase(c.a, c.b)) << c.a << " / " << c.b;
    }
}

TEST(Text, SplitKeepsEmptyPartsAndJoinUndoesIt) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    // A text with n separators gives n + 1 parts: the three commas in "Red Lions,,FAKE," give
    // four, the last one empty.
    const Case cases[] = {
        {"-1,-1,-1,-1", {"-1", "-1", "-1", "-1"}},           {"", {""}},       {",", {"", ""}},
        {"Red Lions,,FAKE,", {"Red Lions", "", "FAKE", ""}}, {"one", {"one"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.parts, Engine::Split(c.text, ',')) << c.text;
        EXPECT_EQ(c.text, Engine::Join(c.parts, ",")) << c.text;
    }
    // No parts and one empty part both join to an empty text, so only the way from text to parts
    // and back is exact.
    EXPECT_EQ("", Engine::Join({}, ","));
    EXPECT_EQ("a, b", Engine::Join({"a", "b"}, ", "));
}

TEST(Text, TryParseIntAcceptsOnlySignedDecimalsInRange) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"-1", true, -1},
        {"+7", true, 7},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"+-1", false, 0},
        {"--1", false, 0},
        {"1.5", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"0x10", false, 0},
        {"12abc", false, 0},
        {"FAKE", false, 0},
    };
    for (const Case& c : cases) {
        // The preset 12345 must survive a failed parse; the value column counts only in rows that
        // parse.
        int out = 12345;
        EXPECT_EQ(c.ok, Engine::TryParseInt(c.text, out)) << c.text;
        EXPECT_EQ(c.ok ? c.value : 12345, out) << c.text;
    }
}

} // namespace
