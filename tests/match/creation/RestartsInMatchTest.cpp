// Restarts in a match built from the shipped content: each one is set up, taken by the side's
// own behaviours through the real kick clips, and play goes on.

#include "engine/core/Math.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/behaviours/BaseBehaviour.h"
#include "tests/match/creation/CreationFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Players::PlayerBase;

class RestartsInMatch : public CreationFixture {
protected:
    /// Builds the match and plays until the kick-off has been taken.
    void Kickoff() {
        Create();
        ASSERT_TRUE(RunUntil([&] { return HasFlag(manager->MatchFlags, MatchStatus::Playing); }, 600));
    }
    Balls::Ball& TheBall() const { return *manager->ball; }
    bool Waiting() const { return IsExactly(manager->MatchFlags, MatchStatus::WaitingForKickOff); }
    /// Runs until the restart has been set up and the taker of `side` holds the ball.
    PlayerBase* SetUpTaker(GameTeam& side) {
        if (!RunUntil([&] { return TheBall().HolderPlayer != nullptr && Waiting(); }, 600)) {
            return nullptr;
        }
        PlayerBase* taker = TheBall().HolderPlayer;
        return taker->team == &side ? taker : nullptr;
    }
    /// Runs until the taker's kick has left the foot and play is on again.
    bool Taken(const PlayerBase& taker) {
        const bool left = RunUntil(
            [&] {
                return TheBall().HolderPlayer != &taker && HasFlag(manager->MatchFlags, MatchStatus::Playing);
            },
            300);
        // Play goes on from there: the restart spot itself never counts as out again.
        Step(6);
        return left && !HasFlag(manager->MatchFlags, MatchStatus::Freeze);
    }
};

TEST_F(RestartsInMatch, AThrowInIsThrownByAnOutfieldPlayerToATeammate) {
    Kickoff();
    GameTeam& home = *manager->GameTeam1;
    TheBall().LastTouchedPlayer = manager->GameTeam2->GamePlayers()[5];
    Halvex::Events::EventManager::Trigger(
        MatchEngine::Events::ThrowInEvent(Engine::Vector3(40.0f, 0.3f, 60.5f)));
    PlayerBase* thrower = SetUpTaker(home);
    ASSERT_NE(nullptr, thrower);
    EXPECT_FALSE(thrower->IsGK);
    EXPECT_TRUE(thrower->IsThrowHolder);
    EXPECT_NEAR(59.75f, thrower->Position().z, 1e-3f);
    ASSERT_TRUE(Taken(*thrower));
    EXPECT_FALSE(thrower->IsThrowHolder);
    EXPECT_EQ(Players::PlayerAnimatorVariable::Throw_R, thrower->latestHitAnim)
        << "the restart readied the throw clip on his animator";
}

TEST_F(RestartsInMatch, TheKeeperTakesAGoalKickFromHisSpot) {
    Kickoff();
    GameTeam& away = *manager->GameTeam2;
    TheBall().LastTouchedPlayer = manager->GameTeam1->GamePlayers()[9];
    Halvex::Events::EventManager::Trigger(MatchEngine::Events::OutEvent(2));
    PlayerBase* taker = SetUpTaker(away);
    ASSERT_NE(nullptr, taker);
    EXPECT_TRUE(taker->IsGoalKickHolder);
    EXPECT_TRUE(taker->IsGK) << "the keeper's waiting spot is the nearest to it";
    EXPECT_LT(Engine::Distance(taker->Position(), manager->goalKickSpots[2]->GetTransform().Position()),
              1.5f);
    ASSERT_TRUE(Taken(*taker));
    EXPECT_FALSE(taker->IsGoalKickHolder);
}

TEST_F(RestartsInMatch, ACornerPacksBothBoxesAndItsCrossSendsTheAttackersChasing) {
    Kickoff();
    GameTeam& home = *manager->GameTeam1;
    GameTeam& away = *manager->GameTeam2;
    TheBall().LastTouchedPlayer = away.GamePlayers()[3];
    Halvex::Events::EventManager::Trigger(MatchEngine::Events::OutEvent(3));
    PlayerBase* taker = SetUpTaker(home);
    ASSERT_NE(nullptr, taker);
    EXPECT_TRUE(taker->IsCornerHolder);
    EXPECT_FALSE(taker->IsGK);
    // Home attacks the goal at x = 100: its outfield players stand in the far third, the away
    // side's outfield players in their own box, each keeper by his goal.
    for (PlayerBase* p : home.GamePlayers()) {
        if (p != taker) {
            EXPECT_EQ(p->IsGK, p->Position().x < 50.0f) << p->Position().x;
        }
    }
    for (PlayerBase* p : away.GamePlayers()) {
        EXPECT_GT(p->Position().x, 85.0f);
    }

    ASSERT_TRUE(Taken(*taker));
    EXPECT_FALSE(taker->IsCornerHolder);
    int chasing = 0;
    for (PlayerBase* p : home.GamePlayers()) {
        if (p->ActiveBehaviour != nullptr &&
            p->ActiveBehaviour->TypeName() == "BallChasingWithoutCondition") {
            ++chasing;
        }
    }
    EXPECT_GE(chasing, 5) << "the attackers up the pitch chase the cross";
}

} // namespace
} // namespace Halvex::Tests
