/*
 * Checks the lookup rules that lead from position bits to their group and from a formation to its
 * eleven slots. A position is a single bit, a group is a set of such bits, and a base position is
 * the member by which its group is found. Some tests compare against fixed values, some walk a
 * whole enum, and two draw at random from a fixed seed. Formations are checked for their general
 * form first and then slot by slot, because two swapped slots would still pass the check on form.
 */
#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"
#include "framework/data/FormationRules.h"
#include "framework/data/PositionRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using namespace Halvex::Data;
using enum Positions;

struct BaseCase {
    Positions position;
    Positions base;
};

// Both a single bit and a set inside one group lead to that group's base: DMF_R | DMF gives DMF. A
// set that no single group holds whole comes back unchanged.
TEST(PositionRules, BasePositionIsTheFirstGroupHoldingEveryBit) {
    const BaseCase cases[] = {
        {CB_R, CB},
        {ST_L, ST},
        {RW, RW},
        {GK, GK},
        {CB_L | CB_R, CB},
        {CM_L, CM},
        {DMF_R | DMF, DMF},
        {AMF_L, AMF},
        {LB, LB},
        // A set spanning two groups is its own base position.
        {CB | CM, CB | CM},
        {LB | RB, LB | RB},
    };
    for (const BaseCase& c : cases) {
        EXPECT_EQ(c.base, PositionRules::GetBasePosition(c.position)) << Engine::FlagsToString(c.position);
    }
}

TEST(PositionRules, GroupsAreFoundOnlyFromTheirBasePosition) {
    // These numbers pin the bits themselves: 7168 is 1024 + 2048 + 4096, and 112 is 16 + 32 + 64.
    // Renumbering the enum fails here even if the groups stay consistent with each other.
    EXPECT_EQ(7168u, static_cast<std::uint32_t>(PositionRules::GetPositions(CM)));
    EXPECT_EQ(112u, static_cast<std::uint32_t>(PositionRules::GetPositions(CB)));
    EXPECT_EQ(7340032u, static_cast<std::uint32_t>(PositionRules::GetPositions(ST)));
    EXPECT_EQ(GK, PositionRules::GetPositions(GK));
    // A member that is not the base of its group finds nothing. Neither does a spanning set,
    // although GetBasePosition returns that same set as its own base, so callers must expect an
    // empty result.
    EXPECT_EQ(Positions{}, PositionRules::GetPositions(CM_L));
    EXPECT_EQ(Positions{}, PositionRules::GetPositions(CB | CM));
}

TEST(PositionRules, TheTwelveBasePositionsInTableOrder) {
    const std::array<Positions, 12> expected{GK, LB, RB, LMF, RMF, LW, RW, CB, CM, DMF, AMF, ST};
    // Arrays compare element by element, so a reordered table fails even when it holds the same
    // twelve positions.
    EXPECT_EQ(expected, PositionRules::GetAllPositions());

    // Every one of the 22 positions belongs to exactly one group.
    for (Positions position : ALL_POSITIONS) {
        // A count of 0 would mean a position without a group; a count of 2 would make its base
        // position depend on the order of the rules.
        int groups = 0;
        for (const PositionRules::Rule& rule : PositionRules::Rules()) {
            groups += ContainsAll(rule.group, position) ? 1 : 0;
        }
        EXPECT_EQ(1, groups) << Engine::EnumName(position);
    }
}

TEST(PositionRules, RandomPositionIsABasePositionAndReachesThemAll) {
    // The fixed seed makes the 400 draws repeatable, so a failure can be reproduced.
    Engine::Random::Seed(11);
    const auto all = PositionRules::GetAllPositions();
    std::set<Positions> seen;
    for (int i = 0; i < 400; ++i) {
        const Positions drawn = PositionRules::GetRandomPosition();
        EXPECT_NE(std::find(all.begin(), all.end(), drawn), all.end());
        seen.insert(drawn);
    }
    // Each draw was found in the table above, so equal sizes mean that no base position was left
    // out.
    EXPECT_EQ(all.size(), seen.size());
}

TEST(FormationRules, EveryFormationHasElevenDistinctSinglePositionsWithTheKeeperFirst) {
    // Counting up like this relies on the formations being numbered from 0 without gaps.
    for (int f = 0; f < static_cast<int>(Formations::ParametersCount); ++f) {
        const auto formation = static_cast<Formations>(f);
        SCOPED_TRACE(Engine::EnumName(formation));
        const TeamFormation& shape = FormationRules::GetTeamFormation(formation);
        std::set<Positions> distinct(shape.Positions.begin(), shape.Positions.end());
        // A position used twice would collapse in the set and leave fewer than eleven.
        EXPECT_EQ(11u, distinct.size());
        EXPECT_EQ(GK, shape.Positions[0]);
        for (Positions p : shape.Positions) {
            // Exactly one bit may be set: CB | CM would count 2, and an empty position 0.
            EXPECT_EQ(1, std::popcount(static_cast<std::uint32_t>(p)));
            EXPECT_NE(ParametersCount, p);
        }
    }
}

struct SlotCase {
    Formations formation;
    // Index into the formation's positions, counted from 0, which is the keeper; in _4_4_2 the
    // back line therefore fills 1 (LB) to 4 (RB).
    std::size_t slot;
    Positions position;
};

TEST(FormationRules, SlotOrdersBind) {
    const SlotCase cases[] = {
        // Midfielders listed right before left.
        {Formations::_4_1_3_2, 6, CM},
        {Formations::_4_1_3_2, 7, RMF},
        {Formations::_4_1_3_2, 8, LMF},
        // The striker stands between the wingers.
        {Formations::_3_4_3, 8, LW},
        {Formations::_3_4_3, 9, ST},
        {Formations::_3_4_3, 10, RW},
        {Formations::_2_3_5, 6, LW},
        {Formations::_2_3_5, 8, ST},
        {Formations::_2_3_5, 10, RW},
        // Back lines run from left to right.
        {Formations::_4_4_2, 1, LB},
        {Formations::_4_4_2, 2, CB_L},
        {Formations::_4_4_2, 4, RB},
        {Formations::_5_3_2, 3, CB},
        {Formations::_3_5_2, 1, CB_L},
        {Formations::_4_2_3_1_A, 9, AMF},
        {Formations::_4_2_3_1_B, 9, CM},
        {Formations::_4_3_2_1, 8, AMF_L},
        {Formations::_5_1_1_2_1_B, 7, AMF},
        {Formations::_5_2_3, 9, ST},
        {Formations::_5_2_3, 10, ST_R},
    };
    for (const SlotCase& c : cases) {
        EXPECT_EQ(c.position, FormationRules::GetTeamFormation(c.formation).Positions[c.slot])
            << Engine::EnumName(c.formation) << " slot " << c.slot;
    }
}

TEST(FormationRules, AFormationOutsideTheTableFailsWithItsName) {
    // Fails both when nothing is thrown and when the text differs; an exception of another type
    // leaves the lambda and fails the test as well.
    const auto expectError = [](Formations formation, const std::string& message) {
        try {
            FormationRules::GetTeamFormation(formation);
            ADD_FAILURE() << "no error for " << message;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(message, e.what());
        }
    };
    expectError(Formations::ParametersCount, "Formation is not implemented: ParametersCount");
    // The range must be closed at both ends. A value without an enumerator appears in the message
    // as its number.
    expectError(static_cast<Formations>(-1), "Formation is not implemented: -1");
    expectError(static_cast<Formations>(40), "Formation is not implemented: 40");
}

TEST(FormationRules, RandomFormationReachesEveryFormationOfTheTable) {
    Engine::Random::Seed(3);
    std::set<Formations> seen;
    for (int i = 0; i < 600; ++i) {
        const Formations drawn = FormationRules::GetRandomFormation();
        EXPECT_LT(static_cast<int>(drawn), static_cast<int>(Formations::ParametersCount));
        seen.insert(drawn);
    }
    EXPECT_EQ(static_cast<std::size_t>(Formations::ParametersCount), seen.size());
}

} // namespace
