/*
 * Checks the lookup between enum values and names, driven by a MEMBERS table that each sample enum
 * supplies through a specialization of Engine::EnumInfo. The specializations must be declared
 * before the templates are first used with that enum, so they stand ahead of the tests. The same
 * kind of table serves plain names, parsing and sets of flags, and a value it cannot name reads as
 * its decimal number. The samples cover the awkward cases: an alias, a combined flag, bits listed
 * out of order and an enum with no name for zero.
 */
#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>

namespace Sample {

// The values run 0, 1, 2, so the 7 cast in the tests is a legal value that has no entry.
enum class DayTimes { Morning, Afternoon, Night };

/// Declared out of bit order on purpose, with a zero member, a combined member and an alias.
enum class Roles : unsigned {
    None = 0,
    Forward = 1u << 3,
    Goalkeeper = 1u << 0,
    Defender = 1u << 1,
    Midfielder = 1u << 2,
    Outfield = (1u << 1) | (1u << 2) | (1u << 3),
    // Equal to Goalkeeper, so the two cannot be told apart at run time and the order in MEMBERS
    // decides which name is shown.
    Keeper = 1u << 0,
    Count = 1u << 23,
};

enum class Animations { Pass_R, Pass_L, Throw_R, Idle };

/// Plain enum without a zero member; its last bit is unnamed.
enum Bits : int { One = 1, Two = 2 };

} // namespace Sample

template <> struct Engine::EnumInfo<Sample::DayTimes> {
    using E = Sample::DayTimes;
    static constexpr std::array MEMBERS{std::pair{E::Morning, std::string_view("Morning")},
                                        std::pair{E::Afternoon, std::string_view("Afternoon")},
                                        std::pair{E::Night, std::string_view("Night")}};
};

template <> struct Engine::EnumInfo<Sample::Roles> {
    using E = Sample::Roles;
    // Goalkeeper must stay ahead of Keeper, as the first entry with a given value supplies the
    // name. The bits need no order here, because FlagsToString sorts them in its result.
    static constexpr std::array MEMBERS{std::pair{E::None, std::string_view("None")},
                                        std::pair{E::Forward, std::string_view("Forward")},
                                        std::pair{E::Goalkeeper, std::string_view("Goalkeeper")},
                                        std::pair{E::Defender, std::string_view("Defender")},
                                        std::pair{E::Midfielder, std::string_view("Midfielder")},
                                        std::pair{E::Outfield, std::string_view("Outfield")},
                                        std::pair{E::Keeper, std::string_view("Keeper")},
                                        std::pair{E::Count, std::string_view("Count")}};
};

template <> struct Engine::EnumInfo<Sample::Animations> {
    using E = Sample::Animations;
    static constexpr std::array MEMBERS{
        std::pair{E::Pass_R, std::string_view("Pass_R")}, std::pair{E::Pass_L, std::string_view("Pass_L")},
        std::pair{E::Throw_R, std::string_view("Throw_R")}, std::pair{E::Idle, std::string_view("Idle")}};
};

template <> struct Engine::EnumInfo<Sample::Bits> {
    // With no entry for 0, an empty set has no name to show and reads "0".
    static constexpr std::array MEMBERS{std::pair{Sample::One, std::string_view("One")},
                                        std::pair{Sample::Two, std::string_view("Two")}};
};

namespace {

using Sample::Roles;

// A scoped enum has no built-in |, so the operands go through unsigned, its underlying type, and
// no bit is lost.
constexpr Roles operator|(Roles a, Roles b) {
    return static_cast<Roles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

TEST(EnumNames, ANameFormattedOnlyWhenWrittenReadsAsEnumName) {
    for (auto value : {Sample::DayTimes::Night, static_cast<Sample::DayTimes>(7)}) {
        // The left side looks the name up first, while EnumNameOf hands over the value and leaves
        // the lookup to Format. Both routes must agree, also for the unnamed value, which gives
        // "[7]".
        EXPECT_EQ("[" + Engine::EnumName(value) + "]", Engine::Format("[{0}]", Engine::EnumNameOf{value}));
    }
    EXPECT_EQ("Goalkeeper", Engine::Format("{0}", Engine::EnumNameOf{Roles::Keeper}));
}

TEST(EnumNames, NamesInDeclarationOrderAndLookupBothWays) {
    // As a constant expression the list is built by the compiler, so a wrong number of entries
    // already breaks the build at the static_assert.
    constexpr auto names = Engine::EnumNames<Sample::DayTimes>();
    static_assert(names.size() == 3);
    EXPECT_EQ((std::array<std::string_view, 3>{"Morning", "Afternoon", "Night"}), names);
    EXPECT_EQ("Afternoon", Engine::EnumName(Sample::DayTimes::Afternoon));
    EXPECT_EQ("7", Engine::EnumName(static_cast<Sample::DayTimes>(7)));
    EXPECT_EQ("Goalkeeper", Engine::EnumName(Roles::Keeper)); // an alias reads as the first name

    Sample::DayTimes parsed = Sample::DayTimes::Morning;
    EXPECT_TRUE(Engine::TryParseEnum("Night", parsed));
    EXPECT_EQ(Sample::DayTimes::Night, parsed);
    // Matching is case-sensitive, and a failed parse leaves the output alone: after three failures
    // parsed still holds Night, so a caller can preload a default.
    EXPECT_FALSE(Engine::TryParseEnum("night", parsed));
    EXPECT_FALSE(Engine::TryParseEnum("", parsed));
    EXPECT_FALSE(Engine::TryParseEnum("Evening", parsed));
    EXPECT_EQ(Sample::DayTimes::Night, parsed);
}

TEST(EnumNames, FlagsReadAsMemberNamesInAscendingBitOrder) {
    struct Case {
        Roles flags;
        const char* expected;
    };
    // The order follows the bits and not the table: Goalkeeper is 1 and Forward 8, so Goalkeeper
    // comes first. Outfield is 2 + 4 + 8 = 14 and keeps its single name, also as part of 15. One
    // unnamed bit turns the whole set into a number, so 2 + 32 reads "34" and the name Defender is
    // dropped.
    const Case cases[] = {
        {Roles::Defender, "Defender"},
        {Roles::Forward | Roles::Goalkeeper, "Goalkeeper, Forward"},
        {Roles::Midfielder | Roles::Defender, "Defender, Midfielder"},
        {Roles::Count, "Count"},
        {Roles::Count | Roles::Defender, "Defender, Count"},
        {Roles::Outfield, "Outfield"}, // a combined member keeps its own name
        {Roles::Outfield | Roles::Goalkeeper, "Goalkeeper, Outfield"},
        {Roles::None, "None"},
        {static_cast<Roles>(1u << 5), "32"}, // no member for the bit
        {Roles::Defender | static_cast<Roles>(1u << 5), "34"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Engine::FlagsToString(c.flags)) << static_cast<unsigned>(c.flags);
    }
    EXPECT_EQ("0", Engine::FlagsToString(static_cast<Sample::Bits>(0)));
    EXPECT_EQ("One, Two", Engine::FlagsToString(static_cast<Sample::Bits>(3)));
}

TEST(EnumNames, PrefixIsTheNameBeforeTheFirstUnderscore) {
    struct Case {
        std::string_view name;
        std::string_view expected;
    };
    // The cut is at the first underscore, so A_B_C gives A and not A_B. Without an underscore the
    // whole name comes back, and a leading one leaves an empty prefix.
    constexpr Case cases[] = {{"Pass_R", "Pass"}, {"Throw_R", "Throw"}, {"Idle", "Idle"},
                              {"A_B_C", "A"},     {"_R", ""},           {"", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Engine::EnumPrefix(c.name)) << c.name;
    }
    // The foot choice: the prefix of one member plus a side names another member.
    Sample::Animations chosen = Sample::Animations::Idle;
    // Pass_R is cut to Pass and becomes Pass_L. The result variable starts at Idle, so a parse
    // that reported success without writing would show up below.
    const std::string mirrored =
        std::string(Engine::EnumPrefix(Engine::EnumName(Sample::Animations::Pass_R))) + "_L";
    ASSERT_TRUE(Engine::TryParseEnum(mirrored, chosen));
    EXPECT_EQ(Sample::Animations::Pass_L, chosen);
}

} // namespace
