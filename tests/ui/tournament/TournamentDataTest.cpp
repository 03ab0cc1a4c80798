/*
 * Checks the bracket's derived queries against stored results, using eight teams named after their
 * slots. Each parameterised case loads first-round, semi-final and final results into a fresh
 * bracket, then reads every round back through the getters, so a fault in an early round also
 * shows in the later ones. Teams are compared by name through a helper that turns a null team into
 * "-". Two separate tests cover match indexes outside the round and the recognition of the filler
 * team by its slot.
 */
#include "ui/tournament/TournamentData.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Halvex::UI::Tournament::TournamentData;
using Halvex::UI::Tournament::TournamentStage;

/// A bracket whose slot i holds team "T<i>".
TournamentData Bracket() {
    // Each slot gets its own entry, so two teams can be told apart by pointer as well as by name.
    TournamentData data;
    for (int i = 0; i < 8; ++i) {
        auto team = std::make_shared<Halvex::Database::TeamEntry>();
        team->TeamName = "T" + std::to_string(i);
        data.slots[static_cast<size_t>(i)] = team;
    }
    return data;
}

std::string NameOf(const TournamentData::Team& team) { return team ? team->TeamName : "-"; }

// In the results, 0 means side A won, 1 means side B won and a negative value gives no winner. The
// expected names follow from them and are written out by hand, not computed.
struct QueryCase {
    const char* label;
    std::array<int, 4> r1;
    std::array<int, 2> semi;
    int final;
    // R1 winners, semi-final sides, semi winners, final sides, champion ("-" for none)
    std::array<const char*, 4> r1Winners;
    std::array<const char*, 4> semiSides;
    std::array<const char*, 2> semiWinners;
    const char* champion;
};

class TournamentDataQueries : public ::testing::TestWithParam<QueryCase> {};

TEST_P(TournamentDataQueries, DeriveEveryRoundFromTheStoredResults) {
    const QueryCase& c = GetParam();
    TournamentData data = Bracket();
    data.r1Results = c.r1;
    data.semiResults = c.semi;
    data.finalResult = c.final;
    // Match m is played by slots 2m and 2m+1, so match 2 is T4 against T5 and a result of 1 there
    // makes T5 the winner.
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ("T" + std::to_string(2 * m), NameOf(data.GetR1MatchTeamA(m)));
        EXPECT_EQ("T" + std::to_string(2 * m + 1), NameOf(data.GetR1MatchTeamB(m)));
        EXPECT_EQ(c.r1Winners[static_cast<size_t>(m)], NameOf(data.GetR1Winner(m))) << "match " << m;
    }
    // Semi-final 0 takes the winners of matches 0 and 1, semi-final 1 those of matches 2 and 3.
    EXPECT_EQ(c.semiSides[0], NameOf(data.GetSemi0TeamA()));
    EXPECT_EQ(c.semiSides[1], NameOf(data.GetSemi0TeamB()));
    EXPECT_EQ(c.semiSides[2], NameOf(data.GetSemi1TeamA()));
    EXPECT_EQ(c.semiSides[3], NameOf(data.GetSemi1TeamB()));
    EXPECT_EQ(c.semiWinners[0], NameOf(data.GetSemi0Winner()));
    EXPECT_EQ(c.semiWinners[1], NameOf(data.GetSemi1Winner()));
    // The finalists are the semi-final winners, so the same expected pair serves both checks.
    EXPECT_EQ(c.semiWinners[0], NameOf(data.GetFinalTeamA()));
    EXPECT_EQ(c.semiWinners[1], NameOf(data.GetFinalTeamB()));
    EXPECT_EQ(c.champion, NameOf(data.GetTournamentWinner()));
}

// In the third case, results {1, 0, 0, 1} send T1, T2, T4 and T7 on. Semi results {1, 0} then pick
// T2 and T4, and final result 0 picks T2. The last case stores a semi result while one side is
// still unknown, and that must give no winner.
INSTANTIATE_TEST_SUITE_P(
    Brackets, TournamentDataQueries,
    ::testing::Values(
        QueryCase{"fresh", {-1, -1, -1, -1}, {-1, -1}, -1, {"-", "-", "-", "-"}, {"-", "-", "-", "-"}, {"-", "-"}, "-"},
        QueryCase{"round one played",
                  {0, 1, 1, 0}, {-1, -1}, -1, {"T0", "T3", "T5", "T6"}, {"T0", "T3", "T5", "T6"}, {"-", "-"}, "-"},
        QueryCase{"semi-finals played, final won by semi 0",
                  {1, 0, 0, 1}, {1, 0}, 0, {"T1", "T2", "T4", "T7"}, {"T1", "T2", "T4", "T7"}, {"T2", "T4"}, "T2"},
        QueryCase{"final won by semi 1",
                  {0, 0, 1, 1}, {0, 1}, 1, {"T0", "T2", "T5", "T7"}, {"T0", "T2", "T5", "T7"}, {"T0", "T7"}, "T7"},
        QueryCase{"user out: no champion", {0, 0, 1, 1}, {0, 1}, -2, {"T0", "T2", "T5", "T7"},
                  {"T0", "T2", "T5", "T7"}, {"T0", "T7"}, "-"},
        QueryCase{"a semi-final decided before its sides are known",
                  {-1, 0, -1, -1}, {0, -1}, -1, {"-", "T2", "-", "-"}, {"-", "T2", "-", "-"}, {"-", "-"}, "-"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, and must be unique in the
        // suite, so labels must still differ after the replacement. "user out: no champion"
        // becomes "user_out__no_champion".
        std::string name = info.param.label;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST(TournamentData, OutOfRangeMatchIndexesGiveNoTeam) {
    TournamentData data = Bracket();
    // Every match has a result, so a null winner below can come only from the index.
    data.r1Results = {0, 0, 0, 0};
    // Index -1 lies just below the valid range 0 to 3 and 4 just above it.
    for (int m : {-1, 4, 10, 20}) {
        EXPECT_EQ(nullptr, data.GetR1MatchTeamA(m));
        EXPECT_EQ(nullptr, data.GetR1MatchTeamB(m));
        EXPECT_EQ(nullptr, data.GetR1Winner(m));
    }
}

TEST(TournamentData, TheFillerIsKnownByIdentityNotByName) {
    TournamentData data = Bracket();
    EXPECT_FALSE(data.IsFakeTeam(data.slots[3])) << "no filler slot";
    data.fakeTeamSlotIndex = 3;
    EXPECT_TRUE(data.IsFakeTeam(data.slots[3]));
    // The copy has the same name and contents but another address.
    auto lookalike = std::make_shared<Halvex::Database::TeamEntry>(*data.slots[3]);
    EXPECT_FALSE(data.IsFakeTeam(lookalike));
    EXPECT_FALSE(data.IsFakeTeam(data.slots[2]));
    EXPECT_FALSE(data.IsFakeTeam(TournamentData::Team{}));
    data.fakeTeamSlotIndex = 9;
    EXPECT_FALSE(data.IsFakeTeam(data.slots[3])) << "an out-of-range slot reads as no filler";
    EXPECT_FALSE(data.IsComplete());
    // No result has been stored, so the stage alone decides completeness here.
    data.stage = TournamentStage::Complete;
    EXPECT_TRUE(data.IsComplete());
}

} // namespace
