/*
 * Tests when a ball carrier may run forward, where his steering point goes, and the dribble built
 * on the same rules. Each test puts a home carrier on the fixture's pitch, passes a behaviour and
 * the player through Ready, then calls Behave: false is a fresh start, true a carry already
 * active. The steering point lives on the player in runForwardBehaviourFinalPosition, not in the
 * behaviour, so successive calls build on it and a test can plant it beforehand. Accepted carries
 * are read back from that point and from the moves his body recorded.
 */
#include "players/behaviours/carrying/RunForwardWithBallBehaviour.h"

#include "engine/core/Random.h"
#include "players/behaviours/carrying/DribblingBehaviour.h"
#include "tests/players/behaviours/chasing/PitchFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::BewareMod;
using Players::RunForwardArguments;
using Players::RunForwardCurve;
using Players::Behaviours::DribblingBehaviour;
using Players::Behaviours::RunForwardWithBallBehaviour;
using Move = Players::PlayerController::MovementType;
using Data::Positions;

/// A home carrier facing +x; the own goal faces +x too.
class Carrying : public PitchFixture {
protected:
    // Every call adds another home player and hands him the ball, so a test that wants a second
    // lone carrier has to empty the lists first.
    ListedPlayer& Carrier(const Vector3& at, int skills = 50) {
        ListedPlayer& p = Player(*home, at, Positions::CM, skills);
        Holds(p);
        return p;
    }
    // The defaults refuse nothing by themselves: the whole progress range, no minimum height,
    // markers ignored. A test narrows just the condition it is about. The order here differs from
    // that of RunForwardArguments, where the minimum progress comes first and the curve second.
    static RunForwardArguments Args(RunForwardCurve curve = RunForwardCurve::EarlyToGoal,
                                    bool ignoreChasing = true, float minBallHeight = 0.0f,
                                    float minBallProgress = 0.0f, float maxBallProgress = 1.0f) {
        return {minBallProgress, curve,           BewareMod::Normal, ignoreChasing,
                minBallHeight,   maxBallProgress, Move::Normal};
    }
};

struct RefusalCase {
    const char* name;
    float minBallProgress;
    float maxBallProgress;
    float minBallHeight;
    float ballProgress;
    float ballHeight;
    bool carries;
};

TEST_F(Carrying, TheCarryActsOnlyInsideItsProgressWindowAndAboveItsBallHeight) {
    // Both bounds are inclusive: with minimum and maximum at 0.4, a ball at exactly 0.4 is still
    // carried, while 0.41 against a maximum of 0.4 is not.
    const RefusalCase cases[] = {
        {"inside the window", 0.2f, 0.6f, 0.0f, 0.4f, 0.0f, true},
        {"on the window's edges", 0.4f, 0.4f, 0.0f, 0.4f, 0.0f, true},
        {"beyond the window", 0.0f, 0.4f, 0.0f, 0.41f, 0.0f, false},
        {"short of the window", 0.5f, 1.0f, 0.0f, 0.49f, 0.0f, false},
        {"a ball lower than 0.5 m", 0.0f, 1.0f, 0.5f, 0.5f, 0.4f, false},
        {"a ball at 0.6 m", 0.0f, 1.0f, 0.5f, 0.5f, 0.6f, true},
        {"a ball lower than 0.8 m", 0.0f, 1.0f, 0.8f, 0.5f, 0.7f, false},
    };
    ListedPlayer& me = Carrier({50, 0, 30});
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        home->BallProgress = c.ballProgress;
        Holds(me, c.ballHeight);
        RunForwardWithBallBehaviour carry(
            Args(RunForwardCurve::EarlyToGoal, true, c.minBallHeight, c.minBallProgress, c.maxBallProgress));
        EXPECT_EQ(c.carries, Ready(carry, me).Behave(false));
    }
    RunForwardWithBallBehaviour carry(Args());
    // The last case left the ball at progress 0.5 and height 0.7, which the default arguments
    // accept, so the refusal can come only from the missing holder.
    ball->HolderPlayer = nullptr;
    EXPECT_FALSE(Ready(carry, me).Behave(false)) << "not the holder";
}

TEST_F(Carrying, AMarkerWhoWouldCatchTheCarrierEndsTheCarryUnlessChasersAreIgnored) {
    ListedPlayer& me = Carrier({50, 0, 30});
    PlayerBase& marker = Player(*away, {52, 0, 30});
    // Standing 2 m away is not what is tested alone: the carrier looks at the opponents listed in
    // his Markers, so the marker has to be entered there.
    me.Markers.Add(&marker);

    RunForwardWithBallBehaviour wary(Args(RunForwardCurve::EarlyToGoal, false));
    EXPECT_FALSE(Ready(wary, me).Behave(false));
    EXPECT_EQ(&marker, me.chaserTarget);
    EXPECT_TRUE(Body(me).moves.empty());

    RunForwardWithBallBehaviour bold(Args(RunForwardCurve::EarlyToGoal, true));
    // The refused carry left the marker here. Without the reset, the null check below could not
    // show that the bold carry leaves the field alone.
    me.chaserTarget = nullptr;
    EXPECT_TRUE(Ready(bold, me).Behave(false));
    EXPECT_EQ(nullptr, me.chaserTarget) << "the markers are not consulted";

    marker.SetPosition({80, 0, 30});
    EXPECT_TRUE(Ready(wary, me).Behave(false)) << "a marker too far to catch him";
}

TEST_F(Carrying, AFreshCarryStartsTwoMetresAheadAndGlidesTowardTheRunningLine) {
    // EarlyToGoal (0) runs along the own goal's facing: the point is 5 m ahead along +x.
    ListedPlayer& me = Carrier({50, 0, 30});
    RunForwardWithBallBehaviour carry(Args(RunForwardCurve::EarlyToGoal));
    // A step of 0.1 covers 30 % of the way and a step of 1.0 covers all of it. Later checks use
    // 1.0 to read the target point itself.
    ASSERT_TRUE(Ready(carry, me, TeamBehaviour::Attacking, 0.1f).Behave(false));
    // From (52, 0, 30) 30 % of the way to (55, 0, 30).
    ExpectNear({52.9f, 0, 30}, me.runForwardBehaviourFinalPosition);
    ExpectNear(me.runForwardBehaviourFinalPosition, Body(me).moves.back().to);
    EXPECT_EQ(Move::Normal, Body(me).moves.back().movementType);
    EXPECT_EQ(Enums::Acts::RunningForward, me.CurrentAct);

    // Active, it glides on from where it was: 30 % of the remaining 2.1 m.
    ASSERT_TRUE(Ready(carry, me, TeamBehaviour::Attacking, 0.1f).Behave(true));
    ExpectNear({53.53f, 0, 30}, me.runForwardBehaviourFinalPosition);

    // Wingman (1) aims at the full vector to the goal: the point is far beyond it, unclamped.
    RunForwardWithBallBehaviour straight(Args(RunForwardCurve::Wingman));
    me.SetPosition({50, 0, 20});
    ASSERT_TRUE(Ready(straight, me, TeamBehaviour::Attacking, 1.0f).Behave(false));
    // The goal lies at (100, 0, 30), so the vector from (50, 0, 20) is (50, 0, 10). Five times
    // that gives (300, 0, 70).
    ExpectNear({50 + 5 * 50, 0, 20 + 5 * 10}, me.runForwardBehaviourFinalPosition);
}

TEST_F(Carrying, ABentPointOffThePitchGivesWayToTheStraightOne) {
    // An opponent just below the carrier's line bends the point toward +z.
    RunForwardWithBallBehaviour carry(Args(RunForwardCurve::EarlyToGoal));
    ListedPlayer& inside = Carrier({50, 0, 30});
    // The opponent is 1 m away on the lower z side, close enough to bend the line.
    Player(*away, {50, 0, 29});
    ASSERT_TRUE(Ready(carry, inside, TeamBehaviour::Attacking, 1.0f).Behave(false));
    EXPECT_GT(inside.runForwardBehaviourFinalPosition.z, 31.0f) << "bent away from the opponent";
    EXPECT_LT(inside.runForwardBehaviourFinalPosition.x, 52.0f) << "a 2 m step";

    // By the touchline the bent point lies beyond z = 60: the carry keeps its straight line.
    awayPlayers.clear();
    // Both sides are emptied so that the first opponent and the former carrier have no part in the
    // touchline case.
    homePlayers.clear();
    ListedPlayer& byTheLine = Carrier({50, 0, 59.5f});
    Player(*away, {50, 0, 58.5f});
    ASSERT_TRUE(Ready(carry, byTheLine, TeamBehaviour::Attacking, 1.0f).Behave(false));
    ExpectNear({55, 0, 59.5f}, byTheLine.runForwardBehaviourFinalPosition);
}

TEST_F(Carrying, TheCarryEndsOnTheTickItsBodyReachesTheSteeringPoint) {
    ListedPlayer& me = Carrier({50, 0, 30});
    RunForwardWithBallBehaviour carry(Args());
    // With a step of 0 the point does not glide, so the outcome depends only on the planted point:
    // on the body it ends the carry, 3 m ahead it does not. Behave(true) is needed, because a
    // fresh carry would start from 2 m ahead instead.
    me.runForwardBehaviourFinalPosition = Vector3(50, 0, 30);
    EXPECT_FALSE(Ready(carry, me, TeamBehaviour::Attacking, 0.0f).Behave(true));
    me.runForwardBehaviourFinalPosition = Vector3(53, 0, 30);
    EXPECT_TRUE(Ready(carry, me, TeamBehaviour::Attacking, 0.0f).Behave(true));
}

TEST_F(Carrying, ARunningCurveTheSettingsLackKeepsThatCarryOffAndSaysSoOnce) {
    assets.root.Write("Singletons/EngineSettings",
                      R"({"$type": "EngineSettings", "RunningForwardCurves": [[[0, 0]]]})");
    // Comes after the write and before the first Behave, so that the carries below work with the
    // settings just written. Those hold a single curve, index 0, while MostlyStraight asks for
    // index 2.
    PlayerAssets::Forget();
    ListedPlayer& me = Carrier({50, 0, 30});
    RunForwardWithBallBehaviour early(Args(RunForwardCurve::EarlyToGoal));
    RunForwardWithBallBehaviour straight(Args(RunForwardCurve::MostlyStraight));
    EXPECT_TRUE(Ready(early, me).Behave(false));
    EXPECT_FALSE(Ready(straight, me).Behave(false));
    // The second refusal is what gives the log count its meaning: two refusals, one error line.
    EXPECT_FALSE(Ready(straight, me).Behave(false));
    EXPECT_EQ(1, LogLines().CountContaining("RunningForwardCurves has no curve 2", Engine::LogLevel::Error));
}

struct ChanceCase {
    float skill;
    float fieldProgress;
    float chance;
};

TEST_F(Carrying, TheDribbleChanceGrowsWithSkillAndFieldProgress) {
    // Skill and progress must both contribute: a skill of 50 gives 0 even at progress 1, and a
    // skill of 100 gives 0 at progress 0.
    const ChanceCase cases[] = {
        {90, 1.0f, 0.09f}, {100, 0.5f, 0.04f}, {70, 0.75f, 0.02f}, {50, 1.0f, 0.0f}, {100, 0.0f, 0.0f},
    };
    DribblingBehaviour dribble(RunForwardCurve::MostlyStraight);
    for (const ChanceCase& c : cases) {
        EXPECT_NEAR(c.chance, dribble.DribbleChance(c.skill, c.fieldProgress), 1e-5f)
            << c.skill << " at " << c.fieldProgress;
    }
    EXPECT_TRUE(dribble.Arguments().ignoreChasing);
    EXPECT_EQ(BewareMod::Risky, dribble.Arguments().bewareMod);
    EXPECT_EQ(Move::BestHeCanDo, dribble.Arguments().movementType);
}

TEST_F(Carrying, ADribbleNeedsItsRollAndCarriesOnFromTheLastSteeringPoint) {
    // Skills of 90 at the far end: a chance of 0.09.
    ListedPlayer& me = Carrier({100, 0, 30}, 90);
    me.PlayerFieldProgress = 1.0f;
    DribblingBehaviour dribble(RunForwardCurve::EarlyToGoal);
    {
        // The highest possible draw lies above the chance of 0.09, so the dribble is refused. The
        // inner scope ends this source before the low one is installed.
        Engine::Random::ScopedTestSource high([] { return 0xFFFFFFFFu; });
        EXPECT_FALSE(Ready(dribble, me).Behave(false));
    }
    // Planted far from the 2 m start at x = 102, so that a reset would show in the result.
    me.runForwardBehaviourFinalPosition = Vector3(90, 0, 30);
    Engine::Random::ScopedTestSource low([] { return 0u; });
    ASSERT_TRUE(Ready(dribble, me, TeamBehaviour::Attacking, 0.1f).Behave(false));
    // Not reset to 2 m ahead: 30 % of the way from (90, 0, 30) to (105, 0, 30).
    ExpectNear({94.5f, 0, 30}, me.runForwardBehaviourFinalPosition);
    EXPECT_EQ(Move::BestHeCanDo, Body(me).moves.back().movementType);

    // The low source is still in force, so the roll cannot be the cause: losing the ball ends even
    // an active dribble.
    me.IsHoldingBall = false;
    EXPECT_FALSE(Ready(dribble, me).Behave(true));
}

} // namespace
} // namespace Halvex::Tests
