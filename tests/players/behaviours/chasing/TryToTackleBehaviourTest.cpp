#include "players/behaviours/chasing/TryToTackleBehaviour.h"

#include "tests/players/behaviours/chasing/PitchFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::Behaviours::TryToTackleBehaviour;
using Move = Players::PlayerController::MovementType;
using Data::Positions;

/// An away holder at (30, 0, 30) running and facing toward the home goal at x = 0.
class Pressing : public PitchFixture {
protected:
    Pressing() : holder(Player(*away, {30, 0, 30}, Positions::ST)) {
        Holds(holder);
        holder.Body().direction = Vector3(-1, 0, 0);
        holder.Body().moveSpeed = 3.0f;
        holder.Body().SetInstantRotation(Engine::LookRotation({-1.0f, 0.0f, 0.0f}));
    }
    TryToTackleBehaviour& PressOf(PlayerBase& p, TeamBehaviour teamBehaviour = TeamBehaviour::Defending) {
        presses.push_back(std::make_unique<TryToTackleBehaviour>());
        return Ready(*presses.back(), p, teamBehaviour);
    }
    static bool Tackled(PlayerBase& p) {
        const auto& t = Body(p).triggers;
        return std::find(t.begin(), t.end(), Players::PlayerAnimatorVariable::Tackling) != t.end();
    }

    ListedPlayer& holder;
    std::vector<std::unique_ptr<TryToTackleBehaviour>> presses;
};

TEST_F(Pressing, TheSidesFastestPlayersToTheHolderPressTheFirstFlatOut) {
    SetChasers(*home, 2);
    PlayerBase& second = Player(*home, {20, 0, 40});
    PlayerBase& first = Player(*home, {25, 0, 30});
    PlayerBase& third = Player(*home, {10, 0, 50});

    TryToTackleBehaviour& p1 = PressOf(first);
    TryToTackleBehaviour& p2 = PressOf(second);
    EXPECT_TRUE(p1.Behave(false));
    EXPECT_TRUE(p2.Behave(false));
    EXPECT_FALSE(PressOf(third).Behave(false)) << "beyond the count";
    EXPECT_EQ(0, p1.Index());
    EXPECT_EQ(Move::BestHeCanDo, p1.MovementType);
    EXPECT_EQ(1, p2.Index());
    EXPECT_EQ(Move::Normal, p2.MovementType);
    EXPECT_EQ(Move::BestHeCanDo, Body(second).moves.back().movementType) << "the run itself is flat out";
    EXPECT_EQ(Enums::Acts::GoingToTackle, second.CurrentAct);
}

TEST_F(Pressing, AKeeperPressesOnlyAsTheFirst) {
    SetChasers(*home, 2);
    // A keeper counts 10 m nearer: 20 m away he is second to an outfield player 3 m away.
    PlayerBase& outfield = Player(*home, {27, 0, 30});
    PlayerBase& keeper = Player(*home, {10, 0, 30}, Positions::GK);
    EXPECT_FALSE(PressOf(keeper).Behave(false)) << "second behind the outfield player";
    outfield.SetPosition({0, 0, 30});
    EXPECT_TRUE(PressOf(keeper).Behave(false)) << "first once the outfield player is farther";
}

TEST_F(Pressing, NobodyPressesALooseOwnOrHighBallOutsideNormalPlayOrWithANegativeCount) {
    PlayerBase& me = Player(*home, {25, 0, 30});
    EXPECT_FALSE(PressOf(me, TeamBehaviour::WaitingForOpponentGK).Behave(false));
    SetChasers(*home, -1);
    EXPECT_FALSE(PressOf(me).Behave(false));
    SetChasers(*home, 1);
    Holds(holder, 0.6f);
    EXPECT_FALSE(PressOf(me).Behave(false)) << "a ball above 0.5 m";
    Holds(holder, 0.4f);
    EXPECT_TRUE(PressOf(me).Behave(false));
    PlayerBase& mate = Player(*home, {40, 0, 30});
    Holds(mate);
    EXPECT_FALSE(PressOf(me).Behave(false)) << "our own holder";
    ball->HolderPlayer = nullptr;
    EXPECT_FALSE(PressOf(me).Behave(true)) << "a loose ball";
}

TEST_F(Pressing, ThePresserCutsTheWayToTheOwnGoalTheMoreTheHolderHeadsForIt) {
    // Heading straight for the goal gives 0.3; a presser beside him (dot 0) gives 0.1: the
    // target is 3 % of the way from the holder to the own goal.
    PlayerBase& beside = Player(*home, {30, 0, 40});
    ASSERT_TRUE(PressOf(beside).Behave(false));
    ExpectNear({29.1f, 0, 30}, Body(beside).moves.back().to);
    EXPECT_TRUE(Body(beside).moves.back().faceTowards);

    // Met head on (dot −1 gives 0) the target is the meeting point itself.
    homePlayers.clear();
    PlayerBase& ahead = Player(*home, {20, 0, 30});
    ASSERT_TRUE(PressOf(ahead).Behave(false));
    ExpectNear({30, 0, 30}, Body(ahead).moves.back().to);
}

struct TackleCase {
    const char* name;
    Vector3 presser;
    bool tackles;
};

TEST_F(Pressing, ThePresserSlidesInOnlyWhenTheHolderRunsAtHimWithinFourThirdsOfAMetre) {
    const TackleCase cases[] = {
        {"in front at 1.3 m", {28.7f, 0, 30}, true},
        {"in front at 1.34 m", {28.66f, 0, 30}, false},
        {"behind at 1 m", {31.0f, 0, 30}, false},
        {"beside at 1 m", {30.0f, 0, 31}, false},
        {"ahead and to the side, dot −0.6", {29.4f, 0, 30.8f}, true},
    };
    for (const TackleCase& c : cases) {
        SCOPED_TRACE(c.name);
        homePlayers.clear();
        PlayerBase& presser = Player(*home, c.presser);
        EXPECT_EQ(!c.tackles, PressOf(presser).Behave(false));
        EXPECT_EQ(c.tackles, Tackled(presser));
        EXPECT_EQ(c.tackles ? Enums::Acts::Tackling : Enums::Acts::GoingToTackle, presser.CurrentAct);
    }
}

TEST_F(Pressing, ThePressReadsWhereTheHolderFacesNotWhereHeMoves) {
    // Still running at the presser but turned away from him (shielding the ball, turning to
    // pass back): no slide from in front, and no cut toward the goal he no longer faces.
    holder.Body().SetInstantRotation(Engine::LookRotation({1.0f, 0.0f, 0.0f}));
    PlayerBase& inFront = Player(*home, {28.7f, 0, 30});
    EXPECT_TRUE(PressOf(inFront).Behave(false));
    EXPECT_FALSE(Tackled(inFront));
    ExpectNear({30, 0, 30}, Body(inFront).moves.back().to);

    // Facing the presser while drifting sideways: the slide comes.
    homePlayers.clear();
    holder.Body().direction = Vector3(0, 0, 1);
    holder.Body().SetInstantRotation(Engine::LookRotation({-1.0f, 0.0f, 0.0f}));
    PlayerBase& ahead = Player(*home, {28.7f, 0, 30});
    EXPECT_FALSE(PressOf(ahead).Behave(false));
    EXPECT_TRUE(Tackled(ahead));
}

} // namespace
} // namespace Halvex::Tests
