/*
 * Checks where a player is told to stand: the spot his side's tactic gives for his card, shifted
 * by his own positioning mistake, pulled by an opponent he marks and held back by the offside
 * line. The fixture builds a pitch of 100 by 60 with two goals, a side with two presets and one
 * centre back. While the side has a tactic, the player's answer is compared with what the tactic
 * returns directly for the same inputs, so no results of its formula are written down here.
 * Without a tactic he falls back to his own position.
 */
#include "engine/core/Math.h"
#include "framework/fieldpositions/FieldPositionTables.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchTeam.h"
#include "match/tactics/BehaviourPreset.h"
#include "match/tactics/ManagerTactics.h"
#include "match/tactics/TacticPreset.h"
#include "match/tactics/TeamTactics.h"
#include "tests/players/PlayerTestKit.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <memory>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Tactics::TacticPresetTypes;
using Tactics::TeamBehaviour;

/// A centre back of the home side (own goal at x = 0 facing +x) whose side plays a tactic with
/// two presets that place him differently; the formal table has his row only.
class FormationSpot : public HeadlessWorld {
protected:
    FormationSpot() {
        assets.root.Write("Singletons/FormalPositioning",
                          R"({"$type": "FormalPositioning", "FieldPositions": [
            {"Name": "CB", "Position": "CB", "HorizontalPlacement": 0.3, "VerticalPlacement": 0.2}]})");
        // The table is kept once loaded, so it is dropped here to make the next read take the row
        // just written.
        FieldPositions::FormalPositioning::ForgetCurrentForTests();

        auto net = [&](const char* name, const Vector3& at, const Vector3& facing) {
            Engine::Object& o = Make(name);
            o.GetTransform().SetPosition(at);
            o.GetTransform().SetRotation(Engine::LookRotation(facing));
            return &o.AddComponent<GoalNet>();
        };
        // Both goals stand at z = 30, the middle of the 60 wide pitch, and face each other along
        // x.
        ownGoal = net("OwnGoal", {0.0f, 0.0f, 30.0f}, {1.0f, 0.0f, 0.0f});
        targetGoal = net("TargetGoal", {100.0f, 0.0f, 30.0f}, {-1.0f, 0.0f, 0.0f});

        tactics = std::make_shared<Tactics::TeamTactics>();
        tactics->managerTactics = std::make_shared<Tactics::ManagerTactics>();
        tactics->managerTactics->Presets.Entries = {{TacticPresetTypes::Defensive, Preset(0.2f)},
                                                    {TacticPresetTypes::Offensive, Preset(0.9f)}};
        side = &Make("Side").AddComponent<GameTeam>();
        side->Team = std::make_shared<MatchTeam>();
        side->Team->TeamTactics = tactics;
        side->Team->TacticPresetType = TacticPresetTypes::Offensive;
        // Must equal the 0.3 in TacticSpot, or the direct answer and the player's would be read at
        // different points of the curves.
        side->BallProgress = 0.3f;

        // No behaviours are handed in, so the tests see only what GetFieldPosition itself works
        // out.
        player = std::make_unique<ListedPlayer>(
            *side, PlayerAssets::Card(Data::Positions::CB),
            std::vector<std::unique_ptr<Players::Behaviours::BaseBehaviour>>{});
        player->toGoalXDirection = 1.0f;
        marked = std::make_unique<ListedPlayer>(
            *side, PlayerAssets::Card(Data::Positions::ST, 9),
            std::vector<std::unique_ptr<Players::Behaviours::BaseBehaviour>>{});
        marked->SetPosition({30.0f, 0.0f, 20.0f});
        marked->PlayerFieldProgress = 0.7f;
    }
    // Keeps this one-row table from reaching the tests that run after this one.
    ~FormationSpot() override { FieldPositions::FormalPositioning::ForgetCurrentForTests(); }

    // Builds a preset with a Defending entry alone, which is why the tests ask for that behaviour.
    // Only VerticalSuppress differs between the two presets, so it is the sole cause of their
    // different spots.
    static Tactics::TacticPreset Preset(float verticalSuppress) {
        Tactics::BehaviourPreset values;
        values.VerticalSuppress = verticalSuppress;
        values.PlayCloseToBallByBallProgressCurve =
            Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
        values.MarkOpponentByBallProgress = Engine::KeyframeCurve::FromPoints({{0.0f, 0.5f}});
        Tactics::TacticPreset preset;
        preset.behaviours.Entries.push_back({TeamBehaviour::Defending, values});
        return preset;
    }
    /// The tactic's own spot for the card, the side's preset and ball progress.
    Vector3 TacticSpot(const Players::PlayerBase* marking) const {
        return tactics->GetFieldPosition(Data::Positions::CB, TacticPresetTypes::Offensive,
                                         TeamBehaviour::Defending, 0.3f, 100, 60, ballPosition, marking,
                                         *ownGoal, false);
    }

    PlayerAssets assets;
    GoalNet* ownGoal = nullptr;
    GoalNet* targetGoal = nullptr;
    std::shared_ptr<Tactics::TeamTactics> tactics;
    GameTeam* side = nullptr;
    std::unique_ptr<ListedPlayer> player;
    std::unique_ptr<ListedPlayer> marked;
    Vector3 ballPosition{45.0f, 0.0f, 25.0f};
};

TEST_F(FormationSpot, TheSpotIsTheSidesTacticForTheCardAtItsPresetAndBallProgressWithTheMistakeAdded) {
    player->PositioningMistake = {1.0f, 0.0f, -2.0f};
    // An offside line at 90 is too far ahead to matter here, so what remains is the tactic's spot
    // plus the mistake.
    const Vector3 spot = player->GetFieldPosition(true, TeamBehaviour::Defending, 100, 60, ballPosition,
                                                  nullptr, 90.0f, *ownGoal, *targetGoal);
    const Vector3 expected = TacticSpot(nullptr) + Vector3(1.0f, 0.0f, -2.0f);
    EXPECT_NEAR(expected.x, spot.x, 1e-4f);
    EXPECT_NEAR(expected.z, spot.z, 1e-4f);

    // The other preset stands elsewhere: the side's current one is the one read.
    side->Team->TacticPresetType = TacticPresetTypes::Defensive;
    const Vector3 defensive = player->GetFieldPosition(true, TeamBehaviour::Defending, 100, 60, ballPosition,
                                                       nullptr, 90.0f, *ownGoal, *targetGoal);
    EXPECT_GT(Engine::Distance(spot, defensive), 1.0f);
}

TEST_F(FormationSpot, AMarkedOpponentPullsTheSpotAndAnOffsideSpotGoesBackBehindTheLine) {
    const Vector3 free = TacticSpot(nullptr);
    const Vector3 marking = player->GetFieldPosition(false, TeamBehaviour::Defending, 100, 60, ballPosition,
                                                     marked.get(), 90.0f, *ownGoal, *targetGoal);
    EXPECT_NEAR(TacticSpot(marked.get()).x, marking.x, 1e-4f);
    // Makes sure the marked opponent really moves the spot; without this the match above could
    // pass with marking ignored on both sides.
    EXPECT_GT(Engine::Distance(free, marking), 1.0f);

    // With the offside line just ahead of the spot, the spot is one metre behind the line.
    const float line = free.x + 0.5f;
    // The margin is one metre: the free spot lies 0.5 short of the line, which is too close, so x
    // becomes free.x + 0.5 - 1 = free.x - 0.5.
    const Vector3 offside = player->GetFieldPosition(false, TeamBehaviour::Defending, 100, 60, ballPosition,
                                                     nullptr, line, *ownGoal, *targetGoal);
    EXPECT_NEAR(line - 1.0f, offside.x, 1e-4f);
}

TEST_F(FormationSpot, ASideWithoutItsTacticKeepsItsPlayersWhereTheyStand) {
    side->Team->TeamTactics = nullptr;
    // z = 70 lies 10 beyond the 60 wide pitch, so the fallback to his own position still has to be
    // clamped.
    player->SetPosition({30.0f, 0.0f, 70.0f});
    const Vector3 spot = player->GetFieldPosition(false, TeamBehaviour::Defending, 100, 60, ballPosition,
                                                  nullptr, 90.0f, *ownGoal, *targetGoal);
    EXPECT_NEAR(30.0f, spot.x, 1e-4f);
    EXPECT_NEAR(60.0f, spot.z, 1e-4f) << "kept on the pitch";
    EXPECT_TRUE(LogLines().Contains("cannot place its players"));
}

} // namespace
} // namespace Halvex::Tests
