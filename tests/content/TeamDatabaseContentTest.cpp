/*
 * Checks that the shipped teams, players, kits and rating weights are complete and consistent
 * enough to make matches from. Each test walks the list from DatabaseService::LoadTeams or asks
 * the current PositionSkillRules, and compares fields with limits, with each other or with the
 * texture names listed here. Both sources keep state between calls, so the fixture makes them
 * forget it before and after each test. Null pointers and wrong sizes are mostly asserted where
 * later lines depend on them, while other mismatches are only recorded, so one run can report many
 * faults in the data.
 */
#include "engine/core/EnumNames.h"
#include "framework/data/FormationRules.h"
#include "framework/data/PositionRules.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/PositionSkillRules.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "tests/content/ContentFixture.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using Halvex::Data::Formations;
using Halvex::Data::Positions;
using Halvex::Database::DatabaseService;
using Halvex::Database::PositionSkillRules;
using Halvex::Database::TeamEntry;

// The textures the game draws itself; a kit or logo naming anything else has nothing to show.
const std::set<std::string> KIT_PATTERNS = {
    "Kits/Patterns/Plain", "Kits/Patterns/Stripes",    "Kits/Patterns/Hoops",    "Kits/Patterns/Halves",
    "Kits/Patterns/Sash",  "Kits/Patterns/Pinstripes", "Kits/Patterns/Quarters", "Kits/Patterns/Chevron"};
// Names are compared exactly, including case and folder. A shape added to the game must be added
// here too before a team may use it, and the same holds for the kit and flag lists.
const std::set<std::string> LOGO_SHAPES = {"Logos/Shield",  "Logos/Circle", "Logos/Diamond", "Logos/Star",
                                           "Logos/Hexagon", "Logos/Crown",  "Logos/Pennant", "Logos/Castle"};
const std::set<std::string> FLAG_PATTERNS = {"Flags/Plain", "Flags/Bicolour", "Flags/Tricolour",
                                             "Flags/Cross", "Flags/Diagonal", "Flags/Band"};

// Starts each test with nothing cached, so that loading happens while the log is captured and
// warnings about the files reach ExpectQuietLog.
class TeamDatabaseContent : public Halvex::Tests::ContentFixture {
protected:
    TeamDatabaseContent() {
        DatabaseService::ForgetTeamsForTests();
        PositionSkillRules::ForgetCurrentForTests();
    }
    // Forgetting again at the end keeps later tests in the same process from being handed the
    // teams loaded here.
    ~TeamDatabaseContent() override {
        DatabaseService::ForgetTeamsForTests();
        PositionSkillRules::ForgetCurrentForTests();
    }
};

TEST_F(TeamDatabaseContent, TheDatabaseHoldsTheLockedNationsAndAtLeastSixteenClubsUnderUniqueNames) {
    const auto& teams = DatabaseService::LoadTeams();
    ExpectQuietLog();
    std::set<std::string> names;
    for (const auto& team : teams) {
        // A null entry ends the test here, because the next line reads through the pointer.
        ASSERT_NE(nullptr, team);
        const std::string& name = team->TeamName;
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(std::string::npos, name.find(',')) << name << ": the tournament save splits on ','";
        EXPECT_NE("FAKE", name) << "the tournament's placeholder name";
        // The insertion reports false for a name already in the set, which is how a duplicate is
        // found.
        EXPECT_TRUE(names.insert(name).second) << "two teams named " << name;
    }
    for (const char* nation : {"Brazil", "Argentina", "Portugal"}) {
        EXPECT_EQ(1u, names.count(nation)) << nation;
    }
    // The count of 19 is the three nations above plus sixteen clubs.
    EXPECT_GE(names.size(), 19u);
}

TEST_F(TeamDatabaseContent, EveryTeamFieldsElevenPlayersOfItsOwnInAKnownFormation) {
    for (const auto& team : DatabaseService::LoadTeams()) {
        SCOPED_TRACE(team->TeamName);
        // ParametersCount serves as the end marker, so a valid formation lies below it. This is
        // asserted before the value is used to look up the formation.
        ASSERT_LT(static_cast<int>(team->Formation), static_cast<int>(Formations::ParametersCount));
        EXPECT_NO_THROW(Halvex::Data::FormationRules::GetTeamFormation(team->Formation));
        ASSERT_EQ(11u, team->Players.size());
        std::set<std::string> fullNames;
        std::set<std::string> shirtNames;
        std::set<Positions> positions;
        for (const auto& player : team->Players) {
            ASSERT_NE(nullptr, player);
            // The player's link to the team is weak and has to be locked first. A link that has
            // expired gives null, which differs from the team and fails too.
            EXPECT_EQ(team.get(), player->team.lock().get()) << player->Name << " points to another team";
            EXPECT_EQ(0, player->id) << "match numbers are given to clones only";
            EXPECT_TRUE(fullNames.insert(player->Name).second) << "two players named " << player->Name;
            EXPECT_FALSE(player->AssetName().empty());
            EXPECT_TRUE(shirtNames.insert(player->AssetName()).second)
                << "two shirts read " << player->AssetName();
            EXPECT_NE("Unnamed", player->Name);
            positions.insert(player->Position());
        }
        // Eleven players filling eleven different positions means that no position is used twice.
        // Only together with this does the next line prove a single keeper, as a set counts a
        // repeated value once.
        EXPECT_EQ(11u, positions.size());
        EXPECT_EQ(1u, positions.count(Positions::GK));
        // A match can be made with the team on either side.
        EXPECT_NO_THROW(Shared::Responses::MatchCreateRequest(team, team));
    }
}

TEST_F(TeamDatabaseContent, PlayersHavePlausibleBuildsSkillsAndLooks) {
    for (const auto& team : DatabaseService::LoadTeams()) {
        for (const auto& player : team->Players) {
            SCOPED_TRACE(team->TeamName + " / " + player->Name);
            EXPECT_GE(player->height, 160);
            EXPECT_LE(player->height, 205);
            // Dividing by a float matters, as whole numbers would turn 180 into 1. A player of 180
            // and 75 gives 75 / (1.8 * 1.8), about 23.1; at that height the limits below allow
            // weights from 62 to 87.
            const float metres = static_cast<float>(player->height) / 100.0f;
            const float bmi = static_cast<float>(player->weight) / (metres * metres);
            EXPECT_GE(bmi, 19.0f);
            EXPECT_LE(bmi, 27.0f);
            // The schema test at the end lists the same fifteen names as weights. A new skill must
            // be added to both lists, or it goes unchecked. The braces also need one common type,
            // so the fields must all be of the same type.
            for (int skill : {player->strength, player->acceleration, player->topSpeed, player->dribbleSpeed,
                              player->jump, player->tackling, player->ballKeeping, player->passing,
                              player->longBall, player->agility, player->shooting, player->shootPower,
                              player->positioning, player->reaction, player->ballControl}) {
                EXPECT_GE(skill, 1);
                EXPECT_LE(skill, 99);
            }
            EXPECT_LT(static_cast<int>(player->SkinColor),
                      static_cast<int>(Halvex::Data::SkinColor::ParametersCount));
            EXPECT_LT(static_cast<int>(player->HairColor),
                      static_cast<int>(Halvex::Data::HairColors::ParametersCount));
            EXPECT_LT(static_cast<int>(player->BootColor),
                      static_cast<int>(Halvex::Data::BootColor::ParametersCount));
            EXPECT_LT(static_cast<int>(player->SockAccessoryColor),
                      static_cast<int>(Halvex::Data::SockAccessoryColor::ParametersCount));
        }
    }
}

TEST_F(TeamDatabaseContent, EveryPlayerIsRatedBySchemaAndTheTeamsDifferInStrength) {
    // The starting values lie outside the range allowed below, so the first team replaces both.
    // With no teams at all, best - worst would be -100 and the final check would fail rather than
    // pass unnoticed.
    int best = 0;
    int worst = 100;
    for (const auto& team : DatabaseService::LoadTeams()) {
        SCOPED_TRACE(team->TeamName);
        const int overall = team->Overall();
        EXPECT_GE(overall, 50);
        EXPECT_LE(overall, 95);
        best = std::max(best, overall);
        worst = std::min(worst, overall);
        // A keeper is rated as a keeper: his outfield skills would rate him far lower.
        const auto& keeper = *team->Players[0];
        // Relies on the keeper being first in the team's list. With a shooting skill of 40, for
        // example, his overall must be at least 51.
        EXPECT_GT(keeper.Overall(), keeper.shooting + 10);
    }
    EXPECT_GE(best - worst, 12) << "the teams should range from weak to strong";
    ExpectQuietLog();
}

TEST_F(TeamDatabaseContent, KitsAndLogosNameTexturesTheGameDraws) {
    for (const auto& team : DatabaseService::LoadTeams()) {
        SCOPED_TRACE(team->TeamName);
        ASSERT_NE(nullptr, team->TeamLogo);
        ASSERT_NE(nullptr, team->HomeKit);
        ASSERT_NE(nullptr, team->AwayKit);
        // Compares the pointers, so one kit object used for both sides is caught here; the next
        // line catches two objects with the same main colour.
        EXPECT_NE(team->HomeKit, team->AwayKit);
        EXPECT_NE(team->HomeKit->Color1, team->AwayKit->Color1) << "the away kit must look different";
        for (const auto& kit : {team->HomeKit, team->AwayKit}) {
            EXPECT_EQ(1u, KIT_PATTERNS.count(kit->KitMaterial)) << kit->KitMaterial;
            EXPECT_EQ(1u, KIT_PATTERNS.count(kit->GKKitMaterial)) << kit->GKKitMaterial;
            // The preview may be left empty, unlike the two materials above, but a name that is
            // given must be a known pattern.
            EXPECT_TRUE(kit->PreviewTexture.empty() || KIT_PATTERNS.count(kit->PreviewTexture) == 1);
            EXPECT_NE(kit->Color1, kit->GKColor1) << "the keeper must stand out from his team-mates";
            EXPECT_NE(kit->Color1, kit->TextColor) << "numbers must be readable";
        }
        EXPECT_EQ(1u, LOGO_SHAPES.count(team->TeamLogo->TeamLogoMaterial))
            << team->TeamLogo->TeamLogoMaterial;
        EXPECT_EQ(1u, FLAG_PATTERNS.count(team->TeamLogo->TeamFlag)) << team->TeamLogo->TeamFlag;
        // With equal colours the two parts of the logo could not be told apart.
        EXPECT_NE(team->TeamLogo->TeamLogoColor1, team->TeamLogo->TeamLogoColor2);
    }
}

TEST_F(TeamDatabaseContent, SkillSchemasRateEveryPositionWithPositiveWeights) {
    const PositionSkillRules* rules = PositionSkillRules::Current();
    ASSERT_NE(nullptr, rules);
    ExpectQuietLog();
    for (Positions position : Halvex::Data::ALL_POSITIONS) {
        // Schemas are looked up by base position, so positions that share a base also share one
        // schema and are checked against it again.
        const Positions base = Halvex::Data::PositionRules::GetBasePosition(position);
        const auto* schema = rules->GetDefaultSkillSchema(base);
        ASSERT_NE(nullptr, schema) << Engine::EnumName(position);
        int total = 0;
        for (int w : {schema->strength, schema->acceleration, schema->topSpeed, schema->dribbleSpeed,
                      schema->jump, schema->tackling, schema->ballKeeping, schema->passing, schema->longBall,
                      schema->agility, schema->shooting, schema->shootPower, schema->positioning,
                      schema->reaction, schema->ballControl}) {
            // A single weight may be zero when a skill does not matter for the position. A schema
            // made only of zeros would pass here, which is why the total is checked after the
            // loop.
            EXPECT_GE(w, 0) << Engine::EnumName(position);
            total += w;
        }
        EXPECT_GT(total, 0) << Engine::EnumName(position);
    }
}

} // namespace
