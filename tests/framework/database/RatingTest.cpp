/*
 * Checks how a player's rating comes about: his index and his team's formation give his position,
 * the first schema covering its base position gives the weights, and the weighted mean of his
 * skills is rounded to a whole number. A weight counts with its power 2.25, and a team's rating is
 * the sum of its players' ratings divided by eleven. The tests also cover the fallback to equal
 * weights, the errors for players without a position, and the exact bits of the weights. Schemas
 * must be written before the first rating that needs them.
 */
#include "engine/core/EnumNames.h"
#include "framework/database/PlayerEntry.h"
#include "framework/database/TeamEntry.h"
#include "tests/framework/database/DatabaseFixture.h"
#include "tests/support/LogLines.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using Engine::LogLevel;
using Halvex::Data::Formations;
using Halvex::Data::Positions;
using Halvex::Database::PlayerEntry;
using Halvex::Tests::JoinLines;

class Rating : public Halvex::Tests::DatabaseFixture {};

// One rating worked out by hand: the schema to write, the changes to a player whose skills all
// start at 50, and the expected result.
struct RatingCase {
    const char* what;
    std::string schema;
    std::function<void(PlayerEntry&)> skills;
    int overall;
};

TEST_F(Rating, OverallOnHandComputedCases) {
    const RatingCase cases[] = {
        {"equal weights give the plain mean: 14 × 50 + 65 = 765, / 15 = 51", EqualSchema(),
         [](PlayerEntry& p) { p.ballControl = 65; }, 51},
        {"equal weights, mean 52.4 rounds down: 14 × 52 + 58 = 786", EqualSchema(),
         [](PlayerEntry& p) {
             // Fourteen skills are set here and the fifteenth below, so 786 / 15 = 52.4 is a plain
             // mean over all fifteen.
             for (int PlayerEntry::*s :
                  {&PlayerEntry::strength, &PlayerEntry::acceleration, &PlayerEntry::topSpeed,
                   &PlayerEntry::dribbleSpeed, &PlayerEntry::jump, &PlayerEntry::tackling,
                   &PlayerEntry::ballKeeping, &PlayerEntry::passing, &PlayerEntry::longBall,
                   &PlayerEntry::agility, &PlayerEntry::shooting, &PlayerEntry::shootPower,
                   &PlayerEntry::positioning, &PlayerEntry::reaction}) {
                 p.*s = 52;
             }
             p.ballControl = 58;
         },
         52},
        {"tie 50.5 goes to the even 50", SchemaOf(R"("shooting": 1, "passing": 1)"),
         [](PlayerEntry& p) {
             // The sum 101 / 2 is 50.5. Together with the next case this fixes rounding to even:
             // rounding halves up would give 51 here, and cutting off the fraction would give 51
             // there.
             p.shooting = 51;
             p.passing = 50;
         },
         50},
        {"tie 51.5 goes to the even 52", SchemaOf(R"("shooting": 1, "passing": 1)"),
         [](PlayerEntry& p) {
             p.shooting = 52;
             p.passing = 51;
         },
         52},
        {"weight 2 counts 2^2.25 = 4.7568: (4.7568 × 60 + 40) / 5.7568 = 56.53",
         SchemaOf(R"("shooting": 2, "passing": 1)"),
         [](PlayerEntry& p) {
             // Plain weights would give (2 × 60 + 40) / 3 = 53.33, so 53; only the power brings
             // the result to 57.
             p.shooting = 60;
             p.passing = 40;
         },
         57},
        {"weight 3 counts 3^2.25 = 11.8447: (11.8447 × 50 + 90) / 12.8447 = 53.11",
         SchemaOf(R"("tackling": 3, "jump": 1)"),
         [](PlayerEntry& p) {
             // With plain weights this would be (3 × 50 + 90) / 4 = 60, well away from the
             // expected 53.
             p.tackling = 50;
             p.jump = 90;
         },
         53},
        {"a skill of weight 0 does not count", SchemaOf(R"("reaction": 4)"),
         [](PlayerEntry& p) {
             // With a single weighted skill the weight cancels out and the rating is that skill;
             // the shooting value of 1 would pull it down if it counted at all.
             p.reaction = 77;
             p.shooting = 1;
         },
         77},
    };
    for (const RatingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rules and the store are reset before the new schema is written, so that each case is
        // rated by its own schema and not by the one before.
        Halvex::Database::PositionSkillRules::ForgetCurrentForTests();
        Engine::ResourceStore::SetRoot(root_.Path());
        WriteSchemas(c.schema);
        auto team = MakeTeam("Rovers");
        c.skills(*team->Players[3]);
        EXPECT_EQ(c.overall, team->Players[3]->Overall());
    }
    // Checked once after all cases: a case that fell back to equal weights would have logged an
    // error.
    EXPECT_TRUE(log_.Lines().empty()) << JoinLines(log_);
}

TEST_F(Rating, TheFirstSchemaCoveringTheBasePositionRatesThePlayer) {
    // Slot 2 of a 4-4-2 is CB_L, whose base position CB only the second and third schemas cover.
    WriteSchemas(SchemaOf(R"("shooting": 1)", R"(["GK"])") + ", " +
                 SchemaOf(R"("tackling": 1)", R"(["CB", "CB_R", "CB_L"])") + ", " +
                 SchemaOf(R"("passing": 1)"));
    // Each schema weighs one skill only, and the three skills differ, so the rating tells which
    // schema was used: 90 for the first, 70 for the second, 30 for the third.
    auto team = MakeTeam("Rovers");
    for (auto& player : team->Players) {
        player->shooting = 90;
        player->tackling = 70;
        player->passing = 30;
    }
    // The third schema covers the keeper as well, but the first one comes earlier in the list and
    // wins.
    EXPECT_EQ(90, team->Players[0]->Overall()) << "GK";
    EXPECT_EQ(70, team->Players[2]->Overall()) << "CB_L";
    EXPECT_EQ(30, team->Players[5]->Overall()) << "LMF";
}

TEST_F(Rating, TeamOverallDividesTheSumByElevenWhateverTheSquad) {
    WriteSchemas(EqualSchema());
    auto team = MakeTeam("Rovers");
    EXPECT_EQ(50, team->Overall());

    // Ratings 10 × 50 + 55 = 555: 50.45 gives 50.
    for (int PlayerEntry::*s :
         {&PlayerEntry::strength, &PlayerEntry::acceleration, &PlayerEntry::topSpeed,
          &PlayerEntry::dribbleSpeed, &PlayerEntry::jump, &PlayerEntry::tackling, &PlayerEntry::ballKeeping,
          &PlayerEntry::passing, &PlayerEntry::longBall, &PlayerEntry::agility, &PlayerEntry::shooting,
          &PlayerEntry::shootPower, &PlayerEntry::positioning, &PlayerEntry::reaction,
          &PlayerEntry::ballControl}) {
        (*team->Players[10]).*s = 55;
    }
    EXPECT_EQ(55, team->Players[10]->Overall());
    EXPECT_EQ(50, team->Overall());

    // Ten players still divide by 11: 500 / 11 = 45.45.
    auto shortSide = MakeTeam("Ten", 10);
    // Dividing by the size of the squad would give 500 / 10 = 50 instead.
    EXPECT_EQ(45, shortSide->Overall());
}

// A rating is still given when the schemas are of no use: all fifteen skills then count equally,
// and the error names the position and the player. A negative weight ends in the same message as
// weights of zero because its power is not a number, which makes the whole sum not a number. Such
// a sum fails every comparison, so a check for "zero or less" would let it through; the sum has to
// be shown to be positive.
TEST_F(Rating, WithoutASchemaOrWithOnlyZeroWeightsTheRatingIsThePlainMeanAndAnErrorIsLogged) {
    struct FaultCase {
        const char* what;
        std::string schemas;
        const char* error;
    };
    const FaultCase faults[] = {
        {"no asset at all", "", "No skill schema rates position LMF; Rovers 6 is rated with equal weights"},
        {"no schema for the position", SchemaOf(R"("shooting": 1)", R"(["GK"])"),
         "No skill schema rates position LMF; Rovers 6 is rated with equal weights"},
        {"every weight zero", SchemaOf(""),
         "The skill schema of position LMF has no positive weight; Rovers 6 is rated with equal weights"},
        {"a negative weight makes the sum meaningless", SchemaOf(R"("shooting": -1, "passing": 1)"),
         "The skill schema of position LMF has no positive weight; Rovers 6 is rated with equal weights"},
    };
    for (const FaultCase& c : faults) {
        SCOPED_TRACE(c.what);
        Halvex::Database::PositionSkillRules::ForgetCurrentForTests();
        Engine::ResourceStore::SetRoot(root_.Path());
        // All cases share one root, so the folder is emptied first; the case without an asset then
        // holds wherever it stands in the list.
        std::filesystem::remove_all(root_.Path() / "Singletons");
        if (!c.schemas.empty()) {
            WriteSchemas(c.schemas);
        }
        // Clearing comes just before the rating, so the counts below belong to this case alone.
        log_.Clear();
        auto team = MakeTeam("Rovers");
        team->Players[5]->shooting = 65; // 14 × 50 + 65 = 765, / 15 = 51
        EXPECT_EQ(51, team->Players[5]->Overall());
        // The expected text must appear once, and the next line makes sure that it is the only
        // error. The names count from 1, so index 5 is "Rovers 6".
        EXPECT_EQ(1, log_.Count(c.error)) << JoinLines(log_);
        EXPECT_EQ(1, log_.CountContaining("", LogLevel::Error)) << JoinLines(log_);
    }
}

TEST_F(Rating, PositionIsTheFormationSlotOfThePlayersIndex) {
    auto team = MakeTeam("Rovers", 11, Formations::_4_1_3_2);
    EXPECT_EQ(Positions::CM, team->Players[6]->Position());
    EXPECT_EQ(Positions::RMF, team->Players[7]->Position());
    // The position is worked out at each call, so a change of formation takes effect at once for
    // players already in the team.
    team->Formation = Formations::_3_4_3;
    EXPECT_EQ(Positions::ST, team->Players[9]->Position());

    Halvex::Database::SkillSchema schema;
    schema.position = Positions::CB | Positions::CB_L;
    EXPECT_EQ(Positions::CB | Positions::CB_L, schema.Position()) << "a schema's position is its own set";
}

// Two kinds of error are kept apart: a player without a team, or unknown to it, is a logic_error,
// while an index or formation beyond the table is an out_of_range.
TEST_F(Rating, APlayerWithoutAPlaceInHisTeamHasAClearError) {
    const auto expectError = [](const PlayerEntry& player, const std::string& message, bool outOfRange) {
        try {
            (void)player.Position();
            ADD_FAILURE() << "no error: " << message;
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(outOfRange) << e.what();
            EXPECT_EQ(message, e.what());
        } catch (const std::logic_error& e) {
            EXPECT_FALSE(outOfRange) << e.what();
            EXPECT_EQ(message, e.what());
        }
    };

    // The twelfth player has index 11, one past the last slot; the message counts him from 1.
    auto team = MakeTeam("Rovers", 12);
    expectError(*team->Players[11], "Player Rovers 12 is number 12 of Rovers; a formation has 11 positions",
                true);

    // The reference goes one way only: he names the team, but the team does not list him, so he
    // has no index.
    auto stray = std::make_shared<PlayerEntry>();
    stray->Name = "Stray";
    stray->team = team;
    expectError(*stray, "Player Stray is not among the players of his team Rovers", false);

    PlayerEntry loner;
    loner.Name = "Loner";
    expectError(loner, "Player Loner has no team, so no position", false);

    // Player 0 has a valid index, so the error comes from the formation lookup and passes through
    // Position unchanged.
    team->Formation = Formations::ParametersCount;
    expectError(*team->Players[0], "Formation is not implemented: ParametersCount", true);
}

TEST_F(Rating, IdentityIsTheVeryObject) {
    auto team = MakeTeam("Rovers");
    const PlayerEntry& first = *team->Players[0];
    EXPECT_TRUE(first.IsSame(&first));
    EXPECT_FALSE(first.IsSame(team->Players[1].get()));
    // The copy has equal fields, the same team included, but another address, and the address is
    // what decides.
    const PlayerEntry copy = first;
    EXPECT_FALSE(first.IsSame(&copy)) << "an equal copy is another player";
    EXPECT_FALSE(first.IsSame(nullptr));
}

TEST(RatingWeights, EveryValueWeighsItsPowerRoundedOnceWhetherTabledOrNot) {
    // The small values are read from a table made once; the rest are worked out as they come.
    // Both must be the double power rounded to float, bit for bit, at the table's edges too.
    const int values[] = {0, 1, 2, 3, 5, 7, 50, 99, 100, 101, 102, 255, 1000};
    // The values 99 to 102 sit around 100, and 255 and 1000 lie well above it, so both ways of
    // getting a weight are covered.
    for (int v : values) {
        SCOPED_TRACE(v);
        // The power is taken in double and converted to float once; working in float throughout
        // could differ in the last bit.
        const float expected = static_cast<float>(std::pow(static_cast<double>(v), 2.25));
        // Comparing the bits allows no tolerance, unlike EXPECT_FLOAT_EQ, which accepts
        // neighbouring values.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(expected),
                  std::bit_cast<std::uint32_t>(PlayerEntry::SkillWeight(v)));
    }
    // A NaN is not equal even to itself, so it is tested with isnan. Negative values must also
    // stay away from the table, where they would index before its start.
    EXPECT_TRUE(std::isnan(PlayerEntry::SkillWeight(-1))) << "a negative weight has no power 2.25";
    EXPECT_TRUE(std::isnan(PlayerEntry::SkillWeight(-100)));
}

} // namespace
