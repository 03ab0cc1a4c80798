#include "engine/core/Random.h"
#include "players/behaviours/positioning/DefensiveTacticalPositioningBehaviour.h"
#include "players/behaviours/positioning/StrikerTacticalPositioningBehaviour.h"
#include "players/behaviours/positioning/TacticalPositioningBehaviour.h"
#include "tests/players/behaviours/positioning/PositioningFixture.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::Behaviours::AbstractTacticalPositioning;
using Players::Behaviours::DefensiveTacticalPositioningBehaviour;
using Players::Behaviours::StrikerTacticalPositioningBehaviour;
using Players::Behaviours::TacticalPositioningBehaviour;
using MovementType = Players::PlayerController::MovementType;
using Tactics::TeamBehaviour;

using TacticalPositioning = PositioningFixture;

// Smoothed target ---------------------------------------------------------------------------------

TEST_F(TacticalPositioning, TheFirstSpotIsTakenAtOnceAndLaterSpotsGlideByARandomShareOfTheTick) {
    struct Case {
        const char* what;
        std::uint32_t bits;
        float deltaTime;
        float expectedX;
    };
    // From x = 20 toward 40: the share is deltaTime × rate, rate in [0.5, 1.5], at most all.
    const Case cases[] = {
        {"slowest rate", 0u, 0.1f, 21.0f},
        {"fastest rate", 0xFFFFFFFFu, 0.1f, 23.0f},
        {"a long tick goes all the way", 0xFFFFFFFFu, 1.0f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpotPlayer& p = Home({10.0f, 0.0f, 30.0f});
        TacticalPositioningBehaviour b;
        p.spot = {20.0f, 0.0f, 30.0f};
        ASSERT_TRUE(Ask(b, p, false));
        ExpectNear({20.0f, 0.0f, 30.0f}, b.TargetPosition());

        Engine::Random::ScopedTestSource rigged([&] { return c.bits; });
        deltaTime = c.deltaTime;
        p.spot = {40.0f, 0.0f, 30.0f};
        ASSERT_TRUE(Ask(b, p, true));
        ExpectNear({c.expectedX, 0.0f, 30.0f}, b.TargetPosition());
        ExpectNear(b.TargetPosition(), p.Recorder().LastMove().target);
        deltaTime = 0.1f;
    }
}

TEST_F(TacticalPositioning, ThePaceFollowsTheDistanceWithFourAndTwoMetresExcluded) {
    const Vector3 start{0.0f, 0.0f, 0.0f};
    EXPECT_EQ(MovementType::BestHeCanDo,
              AbstractTacticalPositioning::RequiredMovementType(start, {4.01f, 0, 0}));
    EXPECT_EQ(MovementType::Normal, AbstractTacticalPositioning::RequiredMovementType(start, {4.0f, 0, 0}));
    EXPECT_EQ(MovementType::Normal, AbstractTacticalPositioning::RequiredMovementType(start, {0, 0, 2.01f}));
    EXPECT_EQ(MovementType::Relax, AbstractTacticalPositioning::RequiredMovementType(start, {0, 0, 2.0f}));
}

// Plain formation spot ----------------------------------------------------------------------------

TEST_F(TacticalPositioning, APlayerWalksToHisSpotMarkingHisTargetAndWatchingTheBall) {
    SpotPlayer& p = Home({30.0f, 0.0f, 30.0f});
    SpotPlayer& opponent = Away({35.0f, 0.0f, 40.0f});
    SpotPlayer& mate = Home({60.0f, 0.0f, 30.0f});
    p.MarkingTarget = &opponent;
    Holds(&mate);
    p.spot = {33.0f, 0.0f, 30.0f};
    TacticalPositioningBehaviour b;

    EXPECT_TRUE(Ask(b, p, false));
    EXPECT_EQ(&opponent, p.askedMarking);
    EXPECT_TRUE(p.askedTeammateHasTheBall);
    EXPECT_EQ(TeamBehaviour::Attacking, p.askedBehaviour);
    EXPECT_EQ(Enums::Acts::TacticalPositioning, p.CurrentAct);
    const MoveOrder& move = p.Recorder().LastMove();
    ExpectNear(p.spot, move.target);
    EXPECT_FALSE(move.faceTowards);
    EXPECT_EQ(MovementType::Normal, move.movement) << "3 m away";
    ExpectNear(ball->Position() - p.Position(), p.Body().lastLook);

    Holds(&opponent);
    EXPECT_TRUE(Ask(b, p, true));
    EXPECT_FALSE(p.askedTeammateHasTheBall);
}

TEST_F(TacticalPositioning, WhileTheOtherKeeperHoldsTheBallThePlayerHurriesUnlessCaughtOffside) {
    SpotPlayer& p = Home({30.0f, 0.0f, 30.0f});
    p.spot = {31.0f, 0.0f, 30.0f};
    TacticalPositioningBehaviour b;
    teamBehaviour = TeamBehaviour::WaitingForOpponentGK;
    EXPECT_TRUE(Ask(b, p, false));
    EXPECT_EQ(MovementType::BestHeCanDo, p.Recorder().LastMove().movement);

    teamBehaviour = TeamBehaviour::Attacking;
    p.spot = {60.0f, 0.0f, 30.0f};
    p.CaughtInOffside = true;
    Engine::Random::ScopedTestSource rigged([] { return 0xFFFFFFFFu; });
    deltaTime = 1.0f;
    EXPECT_TRUE(Ask(b, p, true));
    EXPECT_EQ(MovementType::Relax, p.Recorder().LastMove().movement) << "30 m away, but offside";
}

TEST_F(TacticalPositioning, TheWalkIsBentOnACopySoTheTargetStaysTheSpot) {
    WriteSettings(R"({"linear": [[0, 0], [1, 1]]})", RUNNING_CURVES);
    SpotPlayer& p = Home({30.0f, 0.0f, 30.0f});
    p.spot = {40.0f, 0.0f, 30.0f};
    TacticalPositioningBehaviour b;
    ASSERT_TRUE(Ask(b, p, false));
    // The player himself is among the teammates, so the walk becomes a 2 m step.
    ExpectNear({32.0f, 0.0f, 30.0f}, p.Recorder().LastMove().target);
    ExpectNear(p.spot, b.TargetPosition());
}

// Defensive line ----------------------------------------------------------------------------------

struct LineCase {
    const char* what;
    bool homeSide;
    /// 0: the other side holds the ball, 1: nobody, 2: a teammate.
    int holder;
    float spotX;
    float expectedX;
};

TEST_F(TacticalPositioning, ADefenderTooNearTheBallIsPulledHalfwayBackToFiveMetresUnlessHisSideHasIt) {
    // The ball is at x = 50.
    const LineCase cases[] = {
        {"home, opponent holds, 3 m goal-side", true, 0, 47.0f, 46.0f},
        {"home, loose ball, 3 m goal-side", true, 1, 47.0f, 46.0f},
        {"home, loose ball, beyond the ball", true, 1, 60.0f, 52.5f},
        {"home, teammate holds, 3 m goal-side", true, 2, 47.0f, 47.0f},
        {"home, opponent holds, 7 m goal-side", true, 0, 43.0f, 43.0f},
        {"away, opponent holds, 3 m goal-side", false, 0, 53.0f, 54.0f},
        {"away, teammate holds, 3 m goal-side", false, 2, 53.0f, 53.0f},
        {"away, loose ball, 7 m goal-side", false, 1, 57.0f, 57.0f},
    };
    SpotPlayer& homeMate = Home({80.0f, 0.0f, 10.0f});
    SpotPlayer& awayMate = Away({20.0f, 0.0f, 10.0f});
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        SpotPlayer& p = c.homeSide ? Home({c.spotX, 0.0f, 20.0f}) : Away({c.spotX, 0.0f, 20.0f});
        SpotPlayer& mate = c.homeSide ? homeMate : awayMate;
        SpotPlayer& other = c.homeSide ? awayMate : homeMate;
        Holds(c.holder == 0 ? &other : c.holder == 2 ? &mate : nullptr);
        p.spot = {c.spotX, 0.0f, 20.0f};
        DefensiveTacticalPositioningBehaviour b;
        EXPECT_TRUE(Ask(b, p, false));
        EXPECT_NEAR(c.expectedX, b.TargetPosition().x, 1e-4f);
        EXPECT_EQ(Enums::Acts::DefensiveTacticalPositioningBehaviour, p.CurrentAct);
        (c.homeSide ? homePlayers : awayPlayers).pop_back();
    }
}

TEST_F(TacticalPositioning, WhileHisSideHasTheBallADefenderStepsUpToTheDeepestTeammateNearTheBall) {
    // Ball at x = 50; partners count when at most 2 m ahead of it (x <= 52); keepers never.
    Home({5.0f, 0.0f, 30.0f}, Data::Positions::GK);
    Home({41.0f, 0.0f, 10.0f});
    Home({51.5f, 0.0f, 50.0f});
    Home({53.0f, 0.0f, 40.0f}); // more than 2 m ahead of the ball
    SpotPlayer& holder = Home({60.0f, 0.0f, 30.0f});
    Holds(&holder);
    struct Case {
        const char* what;
        float playerX;
        float expectedX;
    };
    const Case cases[] = {
        {"behind the line partner: up to him", 35.0f, 41.0f},
        {"level with him: up to him", 41.0f, 41.0f},
        {"ahead of him: keeps his spot", 45.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpotPlayer& p = Home({c.playerX, 0.0f, 20.0f});
        p.spot = {30.0f, 0.0f, 20.0f};
        DefensiveTacticalPositioningBehaviour b;
        EXPECT_TRUE(Ask(b, p, false));
        EXPECT_NEAR(c.expectedX, b.TargetPosition().x, 1e-4f);
        homePlayers.pop_back();
    }
}

TEST_F(TacticalPositioning, TheDefendersPaceIsJudgedOnTheNewSpotNotOnTheGlidingTarget) {
    SpotPlayer& p = Home({20.0f, 0.0f, 30.0f});
    p.spot = {21.0f, 0.0f, 30.0f};
    DefensiveTacticalPositioningBehaviour b;
    ASSERT_TRUE(Ask(b, p, false));
    EXPECT_EQ(MovementType::Relax, p.Recorder().LastMove().movement);

    // The spot jumps 9 m; the target glides only a little of the way, the pace sees the jump.
    p.spot = {30.0f, 0.0f, 30.0f};
    ASSERT_TRUE(Ask(b, p, true));
    EXPECT_LT(b.TargetPosition().x, 22.5f);
    EXPECT_EQ(MovementType::BestHeCanDo, p.Recorder().LastMove().movement);

    teamBehaviour = TeamBehaviour::WaitingForTeamGK;
    ASSERT_TRUE(Ask(b, p, true));
    EXPECT_EQ(MovementType::Normal, p.Recorder().LastMove().movement);
    p.CaughtInOffside = true;
    ASSERT_TRUE(Ask(b, p, true));
    EXPECT_EQ(MovementType::Relax, p.Recorder().LastMove().movement);
    EXPECT_FALSE(p.Recorder().LastMove().faceTowards);
}

// Striker -----------------------------------------------------------------------------------------

TEST_F(TacticalPositioning, AStrikerNeverStaysBehindAPointAMetreBehindTheBall) {
    struct Case {
        const char* what;
        bool homeSide;
        float spotX;
        float expectedX;
    };
    // Ball at x = 50: the limit is 49 for the home side (own goal faces +x), 51 for the away side.
    const Case cases[] = {
        {"home, spot behind the ball", true, 40.0f, 49.0f},
        {"home, spot ahead of the ball", true, 60.0f, 60.0f},
        {"away, spot behind the ball", false, 60.0f, 51.0f},
        {"away, spot ahead of the ball", false, 40.0f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpotPlayer& p = c.homeSide ? Home({c.spotX, 0.0f, 20.0f}) : Away({c.spotX, 0.0f, 20.0f});
        p.spot = {c.spotX, 0.0f, 20.0f};
        p.MarkingTarget = &p;
        StrikerTacticalPositioningBehaviour b;
        EXPECT_TRUE(Ask(b, p, false));
        EXPECT_NEAR(c.expectedX, b.TargetPosition().x, 1e-4f);
        EXPECT_EQ(nullptr, p.askedMarking) << "the striker marks nobody";
        EXPECT_EQ(Enums::Acts::StrikerTacticalBehaviour, p.CurrentAct);
    }
}

TEST_F(TacticalPositioning, AStrikerActsOnlyWhileHisSideAttacksWithoutHimHoldingTheBall) {
    SpotPlayer& p = Home({60.0f, 0.0f, 20.0f});
    p.spot = {61.0f, 0.0f, 20.0f};
    StrikerTacticalPositioningBehaviour b;
    teamBehaviour = TeamBehaviour::Defending;
    EXPECT_FALSE(Ask(b, p, false));
    teamBehaviour = TeamBehaviour::Attacking;
    Holds(&p);
    EXPECT_FALSE(Ask(b, p, false));
    EXPECT_TRUE(p.Recorder().moves.empty());
    Holds(nullptr);
    EXPECT_TRUE(Ask(b, p, false));
}

TEST_F(TacticalPositioning, AStrikerWithTheBallAheadOfHimRunsFlatOutUnlessCaughtOffside) {
    SpotPlayer& p = Home({45.0f, 0.0f, 20.0f});
    p.spot = {50.0f, 0.0f, 20.0f};
    StrikerTacticalPositioningBehaviour b;
    ASSERT_TRUE(Ask(b, p, false));
    EXPECT_EQ(MovementType::BestHeCanDo, p.Recorder().LastMove().movement) << "the ball is ahead";

    Place(p, {55.0f, 0.0f, 20.0f});
    p.spot = {56.0f, 0.0f, 20.0f};
    StrikerTacticalPositioningBehaviour behind;
    ASSERT_TRUE(Ask(behind, p, false));
    EXPECT_EQ(MovementType::Relax, p.Recorder().LastMove().movement) << "1 m away, ball behind";

    Place(p, {45.0f, 0.0f, 20.0f});
    p.CaughtInOffside = true;
    ASSERT_TRUE(Ask(b, p, true));
    EXPECT_EQ(MovementType::Relax, p.Recorder().LastMove().movement);
}

} // namespace
} // namespace Halvex::Tests
