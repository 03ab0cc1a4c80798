// The colour tables of the player looks: a colour per enumeration value, read by value, with a
// database value the table has no colour for reading the first colour (and a warning).

#include "engine/core/Log.h"
#include "framework/data/Appearance.h"
#include "presentation/graphics/BootColors.h"
#include "presentation/graphics/PlayerHairColors.h"
#include "presentation/graphics/SkinColors.h"
#include "presentation/graphics/SockAccessoryColors.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Color;

// Red rises and green falls by 1/count from entry to entry, so no two entries are equal and a read
// at the wrong index cannot pass by chance. With count 4 the reds are 0, 0.25, 0.5 and 0.75.
std::vector<Color> Ramp(int count) {
    std::vector<Color> colors;
    for (int i = 0; i < count; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(count);
        colors.push_back(Color{v, 1.0f - v, 0.5f, 1.0f});
    }
    return colors;
}

// Runs the same checks on one table type, with E as the enumeration that indexes it. The count
// must be above zero, because the fallback checks call front() on the filled colours.
template <class Table, class E> void ExpectReadByValue(const char* name, int count) {
    Engine::LogCapture log;
    Table table;
    table.colors = Ramp(count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(table.colors[static_cast<std::size_t>(i)], table.GetColor(static_cast<E>(i)))
            << name << " " << i;
    }
    // Checked before the outside values are read, since those reads do log and the capture keeps
    // counting over the whole function.
    EXPECT_EQ(0, log.CountContaining("", Engine::LogLevel::Warning)) << name;

    // Values from the database that the table does not cover: past its end (the count member
    // too) and negative.
    for (int outside : {count, count + 5, -1}) {
        // With count 8 the values read are 8, 13 and -1. The negative one shows that the lower
        // bound is tested as well as the upper.
        EXPECT_EQ(table.colors.front(), table.GetColor(static_cast<E>(outside))) << name << " " << outside;
    }
    // Three reads missed the table, yet one line is expected, so the table has to remember that it
    // has warned.
    EXPECT_EQ(1, log.CountContaining("No colour for value", Engine::LogLevel::Warning))
        << name << ": warned once per table";

    // A table without colours has no first entry to fall back on, so even value 0 must not index
    // into it.
    Table empty;
    EXPECT_EQ((Color{1, 1, 1, 1}), empty.GetColor(static_cast<E>(0)))
        << name << ": an empty table reads white";
}

TEST(ColorTables, EachTableReadsItsColourByValueAndTheFirstForAValueItLacks) {
    ExpectReadByValue<Graphics::BootColors, Data::BootColor>(
        "BootColors", static_cast<int>(Data::BootColor::ParametersCount));
    ExpectReadByValue<Graphics::PlayerHairColors, Data::HairColors>(
        "PlayerHairColors", static_cast<int>(Data::HairColors::ParametersCount));
    ExpectReadByValue<Graphics::SockAccessoryColors, Data::SockAccessoryColor>(
        "SockAccessoryColors", static_cast<int>(Data::SockAccessoryColor::ParametersCount));
}

TEST(ColorTables, AShortTableReadsTheFirstColourForValuesPastItsEnd) {
    Graphics::PlayerHairColors hair;
    hair.colors = {Color{0.1f, 0, 0, 1}, Color{0, 0.2f, 0, 1}};
    // Two colours give the valid indices 0 and 1. DarkBrown reads the second, while Orange has no
    // entry and falls back to the first.
    EXPECT_EQ(hair.colors[1], hair.GetColor(Data::HairColors::DarkBrown));
    EXPECT_EQ(hair.colors[0], hair.GetColor(Data::HairColors::Orange));
}

TEST(ColorTables, SkinToneThreeIsTheMiddleOfTheGradientAndTonesBeyondItsEndsClamp) {
    Graphics::SkinColors skin;
    // Two keys make the expected middle easy to work out: halfway between (0, 0, 0) and (1, 0.5,
    // 0.25) is (0.5, 0.25, 0.125), the colour expected of Bronze.
    skin.skinColorsGradient =
        Engine::Gradient({{Color{0, 0, 0, 1}, 0.0f}, {Color{1, 0.5f, 0.25f, 1}, 1.0f}}, {});
    struct Case {
        Data::SkinColor tone;
        Color expected;
    };
    const Case cases[] = {
        {Data::SkinColor::SuperBright, Color{0, 0, 0, 1}},
        {Data::SkinColor::Bronze, Color{0.5f, 0.25f, 0.125f, 1}},
        {Data::SkinColor::ParametersCount, Color{1, 0.5f, 0.25f, 1}},
        {static_cast<Data::SkinColor>(9), Color{1, 0.5f, 0.25f, 1}},
        {static_cast<Data::SkinColor>(-2), Color{0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const Color got = skin.GetColor(c.tone);
        // The colours are interpolated floats, hence a tolerance in place of equality. Alpha is
        // left out of the comparison.
        EXPECT_NEAR(c.expected.r, got.r, 1e-5f) << static_cast<int>(c.tone);
        EXPECT_NEAR(c.expected.g, got.g, 1e-5f) << static_cast<int>(c.tone);
        EXPECT_NEAR(c.expected.b, got.b, 1e-5f) << static_cast<int>(c.tone);
    }
}

} // namespace
} // namespace Halvex::Tests
