/*
 * Checks that cloning copies what belongs to a player or team, shares what is only looked at, and
 * leaves the source untouched. A match request builds on this: it clones both sides and numbers
 * the players of the clones, so the teams of the database keep their own ids. Players hold a weak
 * reference to their team, which is why each test keeps its teams in local shared pointers while
 * it follows the references back.
 */
#include "engine/assets/AssetWriter.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "tests/framework/database/DatabaseFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using Halvex::Data::AILevel;
using Halvex::Data::DayTimes;
using Halvex::Data::Formations;
using Halvex::Database::KitEntry;
using Halvex::Database::LogoEntry;
using Halvex::Database::PlayerEntry;
using Halvex::Database::TeamEntry;
using Shared::Responses::MatchCreateRequest;

class CloneAndRequest : public Halvex::Tests::DatabaseFixture {
protected:
    // Builds a team whose logo and kits are distinct objects, so that sharing shows as equal
    // pointers. IsValid is set to true so that a clone which resets it can be told from one which
    // copies it.
    static std::shared_ptr<TeamEntry> Dressed(const std::string& name) {
        auto team = MakeTeam(name, 11, Formations::_4_3_3);
        team->TeamLogo = std::make_shared<LogoEntry>();
        team->HomeKit = std::make_shared<KitEntry>();
        team->AwayKit = std::make_shared<KitEntry>();
        team->IsValid = true;
        return team;
    }
};

TEST_F(CloneAndRequest, PlayerCloneCopiesEveryFieldButIdAndTeam) {
    auto team = Dressed("Rovers");
    // The skills set here differ from the 50 that every player starts with, and the id differs
    // from 0, so a field that was missed, or an id that was copied, shows up below.
    PlayerEntry& original = *team->Players[4];
    original.id = 9;
    original.Name = "Odo Brenner";
    original.SkinColor = Halvex::Data::SkinColor::Bronze;
    original.HairStyles = Halvex::Data::HairStyles::Mohawk;
    original.FacialHairColor = Halvex::Data::HairColors::Gray;
    original.SockAccessoryColor = Halvex::Data::SockAccessoryColor::White;
    original.height = 191;
    original.weight = 88;
    original.jump = 83;
    original.ballControl = 61;

    auto other = Dressed("United");
    const std::shared_ptr<PlayerEntry> clone = original.Clone(other);
    EXPECT_EQ(0, clone->id);
    EXPECT_EQ(other, clone->team.lock());
    EXPECT_EQ(team, original.team.lock()) << "the original keeps its team";
    EXPECT_EQ(9, original.id);

    // Comparing the written JSON covers whatever fields the asset writer emits, so a newly written
    // field is compared without a change here. The id and team are removed because they are meant
    // to differ.
    auto fieldsOf = [](const PlayerEntry& p) {
        nlohmann::json json = nlohmann::json::parse(Engine::WriteAssetJson(p));
        json.erase("id");
        json.erase("team");
        return json;
    };
    EXPECT_EQ(fieldsOf(original), fieldsOf(*clone));
}

TEST_F(CloneAndRequest, TeamCloneSharesLooksAndClonesPlayersPointingBackToTheClone) {
    auto team = Dressed("Rovers");
    const std::shared_ptr<TeamEntry> clone = team->Clone();
    // Were both pointers the same object, the comparisons below would hold without any cloning.
    ASSERT_NE(team, clone);
    EXPECT_EQ("Rovers", clone->TeamName);
    EXPECT_EQ(Formations::_4_3_3, clone->Formation);
    EXPECT_EQ(team->TeamLogo, clone->TeamLogo);
    EXPECT_EQ(team->HomeKit, clone->HomeKit);
    EXPECT_EQ(team->AwayKit, clone->AwayKit);
    EXPECT_FALSE(clone->IsValid);
    ASSERT_EQ(11u, clone->Players.size());
    for (std::size_t i = 0; i < 11; ++i) {
        // The players must be new objects in the same order: each clone points to the cloned team
        // while the original still points to its own.
        EXPECT_NE(team->Players[i], clone->Players[i]);
        EXPECT_EQ(team->Players[i]->Name, clone->Players[i]->Name);
        EXPECT_EQ(clone, clone->Players[i]->team.lock());
        EXPECT_EQ(team, team->Players[i]->team.lock());
        // A position follows from the player's index and his team's formation, so this holds only
        // if the clone is found at the same index in the cloned team.
        EXPECT_EQ(team->Players[i]->Position(), clone->Players[i]->Position());
    }
}

TEST_F(CloneAndRequest, RequestNumbersItsOwnClonesAndLeavesTheDatabaseAlone) {
    auto home = Dressed("Rovers");
    auto away = Dressed("United");
    const MatchCreateRequest request(home, away);

    ASSERT_NE(home, request.homeTeam);
    ASSERT_NE(away, request.awayTeam);
    for (int i = 0; i < 11; ++i) {
        // Ids run on across the two sides, home 0 to 10 and away 11 to 21, so one id identifies a
        // player within the match.
        EXPECT_EQ(i, request.homeTeam->Players[i]->id);
        EXPECT_EQ(11 + i, request.awayTeam->Players[i]->id);
        EXPECT_EQ(0, home->Players[i]->id);
        EXPECT_EQ(0, away->Players[i]->id);
        EXPECT_EQ(request.homeTeam, request.homeTeam->Players[i]->team.lock());
    }
    // The flag of GetTeam asks for the away side.
    EXPECT_EQ(request.awayTeam, request.GetTeam(true));
    EXPECT_EQ(request.homeTeam, request.GetTeam(false));
    EXPECT_EQ(DayTimes::Afternoon, request.dayTime);
    EXPECT_EQ(AILevel::Amateur, request.aiLevel);
    EXPECT_EQ(MatchCreateRequest::UserTeam::Home, request.userTeam);

    // A team may meet itself: each side still gets its own clone.
    const MatchCreateRequest derby(home, home);
    EXPECT_NE(derby.homeTeam, derby.awayTeam);
    // A player object holds only one id, so a clone shared by both sides could not be number 0 at
    // home and number 11 away.
    EXPECT_EQ(11, derby.awayTeam->Players[0]->id);
}

TEST_F(CloneAndRequest, RequestRefusesSidesItCannotNumber) {
    const auto expectError = [](const std::shared_ptr<TeamEntry>& home,
                                const std::shared_ptr<TeamEntry>& away, const std::string& message) {
        try {
            MatchCreateRequest request(home, away);
            ADD_FAILURE() << "no error: " << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(message, e.what());
        }
    };
    // One complete team stands on the other side of each pair, so the error can only come from the
    // side under test.
    auto full = Dressed("Rovers");
    expectError(MakeTeam("Ten", 10), full, "Team Ten has 10 players; a match needs 11");
    // A twelfth player would keep id 0 and collide with player 0 in the match statistics.
    expectError(full, MakeTeam("Twelve", 12), "Team Twelve has 12 players; a match needs 11");
    expectError(nullptr, full, "A match needs a home team");
    expectError(full, nullptr, "A match needs an away team");
    auto holed = MakeTeam("Holed");
    // Emptying the pointer keeps the size at 11, so the head count passes and the slot itself has
    // to be checked. The slot in the message is counted from 0.
    holed->Players[7].reset();
    expectError(full, holed, "Team Holed has no player in slot 7");
}

} // namespace
