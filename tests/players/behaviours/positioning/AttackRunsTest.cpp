/*
 * Checks three behaviours of players whose side has the ball: joining the attack up to the offside
 * line, running on after a pass, and marking the opponents' forwards goal side. A test sets up
 * positions, ball holder and ball progress, then calls Ask, whose last argument tells the
 * behaviour whether it is already active. The answer is checked together with the recorded move
 * orders, the player's act and what the behaviour has stored. A behaviour keeps its plan between
 * calls, so tests of a continuing run reuse one object and depend on the order of their calls.
 */
#include "players/behaviours/positioning/JoinTheAttackBehaviour.h"
#include "players/behaviours/positioning/MarkTheLastGuy.h"
#include "players/behaviours/positioning/PassAndRunBehaviour.h"
#include "tests/players/behaviours/positioning/PositioningFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::JoinTheAttackCurve;
using Players::Behaviours::JoinTheAttackBehaviour;
using Players::Behaviours::MarkTheLastGuy;
using Players::Behaviours::PassAndRunBehaviour;
using MovementType = Players::PlayerController::MovementType;

// Join the attack -------------------------------------------------------------------------------------

/// The home side attacks toward +x with the ball held at (60, 0, 30), its ball progress at 0.6
/// and the offside line at x = 80; the tactic's join power is 0.5 and nobody is elected to
/// chase. The joining player stands at (30, 0, 20), his formation spot is (40, 0, 20).
class JoinTheAttack : public PositioningFixture {
protected:
    // The two players are members, built before this body runs, so holder can be given the ball
    // here although he is declared further down. Progress is set for both sides because one test
    // lets the away side attack.
    JoinTheAttack() {
        GiveTactics(*home, 0.0f);
        GiveTactics(*away, 0.0f);
        home->BallProgress = 0.6f;
        away->BallProgress = 0.6f;
        homeOffsideLine = 80.0f;
        BallAt({60.0f, 0.11f, 30.0f});
        Holds(&holder);
        player.spot = {40.0f, 0.0f, 20.0f};
    }

    SpotPlayer& holder = Home({60.0f, 0.0f, 30.0f});
    SpotPlayer& player = Home({30.0f, 0.0f, 20.0f});
};

TEST_F(JoinTheAttack, TheTargetMovesTowardTheLineBetweenBallAndOffsideLineThenTowardTheGoalByTheCurve) {
    struct Case {
        const char* what;
        JoinTheAttackCurve curve;
        float ballToOffsideLinePercentage;
        float joinPower;
        Vector3 expected;
    };
    // join x = lerp(59, 79, 0.6 × share); the spot's x moves toward it by power × 0.5; the
    // goal-focused curve (0.25) then pulls the whole point toward (100, 0, 30).
    const Case cases[] = {
        {"keep x, all the way to the line", JoinTheAttackCurve::KeepX, 1.0f, 1.0f, {55.5f, 0.0f, 20.0f}},
        {"goal focused", JoinTheAttackCurve::GoalFocused, 1.0f, 1.0f, {66.625f, 0.0f, 22.5f}},
        {"a quarter of the way, power 0.65", JoinTheAttackCurve::KeepX, 0.25f, 0.65f, {47.15f, 0.0f, 20.0f}},
        {"power 8 is clamped to the whole way", JoinTheAttackCurve::KeepX, 1.0f, 8.0f, {71.0f, 0.0f, 20.0f}},
    };
    // Worked through for the first case: 59 + 20 × 0.6 = 71, and 40 + 31 × 0.5 = 55.5. Goal
    // focused adds a quarter of the remaining 44.5 in x and 10 in z, giving (66.625, 0, 22.5).
    // With share 0.25 and power 0.65 the join x is 62 and the spot moves 22 × 0.325 = 7.15. Power
    // 8 gives a factor of 4, cut to 1, which lands on 71 itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JoinTheAttackBehaviour b(c.curve, c.ballToOffsideLinePercentage, c.joinPower);
        EXPECT_TRUE(Ask(b, player, false));
        ExpectNear(c.expected, b.TacticalPosition());
        EXPECT_EQ(nullptr, player.askedMarking);
        const MoveOrder& move = player.Recorder().LastMove();
        ExpectNear(c.expected, move.target);
        EXPECT_TRUE(move.faceTowards);
        EXPECT_EQ(MovementType::BestHeCanDo, move.movement) << "ball progress 0.6";
        EXPECT_EQ(Enums::Acts::JoinTheAttack, player.CurrentAct);
    }
}

TEST_F(JoinTheAttack, TheAwaySideJoinsTowardSmallerX) {
    awayOffsideLine = 20.0f;
    BallAt({40.0f, 0.11f, 30.0f});
    // The away side needs its own holder, since the fixture leaves the ball with a home player and
    // the run is refused to a side without it.
    SpotPlayer& mate = Away({40.0f, 0.0f, 30.0f});
    Holds(&mate);
    SpotPlayer& p = Away({70.0f, 0.0f, 40.0f});
    p.spot = {60.0f, 0.0f, 40.0f};
    // join x = lerp(41, 21, 0.6) = 29; x = 60 → 44.5; then a quarter of the way to (0, 0, 30).
    JoinTheAttackBehaviour b(JoinTheAttackCurve::GoalFocused, 1.0f, 1.0f);
    EXPECT_TRUE(Ask(b, p, false));
    // The 1 m margins change sign for this side: 40 + 1 and 20 + 1 instead of 60 − 1 and 80 − 1.
    // The goal pull takes 44.5 × 0.75 = 33.375 in x and 40 − 2.5 = 37.5 in z.
    ExpectNear({33.375f, 0.0f, 37.5f}, b.TacticalPosition());
}

// One condition is broken at a time and put back before the next, so a refusal has a single cause.
// The count of one move at the end also relies on this: a refused run must give no order.
TEST_F(JoinTheAttack, TheRunIsRefusedBelowHalfwayProgressOffsideOrWithoutTheBall) {
    JoinTheAttackBehaviour b(JoinTheAttackCurve::KeepX, 1.0f, 1.0f);
    home->BallProgress = 0.45f;
    EXPECT_FALSE(Ask(b, player, false)) << "ball progress below 0.5";
    home->BallProgress = 0.6f;

    player.CaughtInOffside = true;
    EXPECT_FALSE(Ask(b, player, false)) << "caught offside";
    player.CaughtInOffside = false;

    SpotPlayer& opponent = Away({55.0f, 0.0f, 30.0f});
    Holds(&opponent);
    EXPECT_FALSE(Ask(b, player, false)) << "the other side has the ball";
    Holds(&holder);

    // With the offside line at 80, standing 0.5 m short of it is refused and 1.5 m short is
    // accepted, so the limit lies between the two.
    Place(player, {79.5f, 0.0f, 20.0f});
    EXPECT_FALSE(Ask(b, player, false)) << "a step forward would be offside";
    Place(player, {78.5f, 0.0f, 20.0f});
    EXPECT_TRUE(Ask(b, player, false));

    Place(player, {0.5f, 0.0f, 20.0f});
    EXPECT_FALSE(Ask(b, player, false)) << "on his own goal line";
    EXPECT_EQ(1u, player.Recorder().moves.size()) << "only the accepted run moved him";
}

TEST_F(JoinTheAttack, APlayerElectedToChaseOrMarkingBeyondAThirdOfThePitchStaysOut) {
    JoinTheAttackBehaviour b(JoinTheAttackCurve::KeepX, 1.0f, 1.0f);
    // A loose ball at his feet with one chaser: he is the one.
    GiveTactics(*home, 1.0f);
    Holds(nullptr);
    // The ball lies 0.5 m from the player and about 31 m from the other home player, so the single
    // chaser can only be him.
    BallAt({30.5f, 0.11f, 20.0f});
    EXPECT_FALSE(Ask(b, player, false));
    // Chasers, ball and holder go back to the fixture's state, otherwise the refusal below could
    // come from the chase and not from the marking.
    GiveTactics(*home, 0.0f);
    BallAt({60.0f, 0.11f, 30.0f});
    Holds(&holder);

    // An opponent forward pairs with the deepest home player, who is this one.
    Away({25.0f, 0.0f, 20.0f});
    // The other home player is at x = 60, so this one stays the deepest at 36 and at 34 and keeps
    // his pairing. Only the field progress differs between the two calls.
    Place(player, {36.0f, 0.0f, 20.0f});
    EXPECT_FALSE(Ask(b, player, false)) << "field progress 0.36";
    Place(player, {34.0f, 0.0f, 20.0f});
    EXPECT_TRUE(Ask(b, player, false)) << "field progress 0.34";
}

TEST_F(JoinTheAttack, TheRunKeepsItsPlannedTargetUntilItArrives) {
    JoinTheAttackBehaviour b(JoinTheAttackCurve::KeepX, 1.0f, 1.0f);
    ASSERT_TRUE(Ask(b, player, false));
    // A fresh plan from this spot would give x = 10 + 61 × 0.5 = 40.5 and z = 10. The old target
    // coming back shows that an active run does not plan again.
    player.spot = {10.0f, 0.0f, 10.0f};
    EXPECT_TRUE(Ask(b, player, true));
    ExpectNear({55.5f, 0.0f, 20.0f}, player.Recorder().LastMove().target);

    // Exactly 0.5 still lets the run go on, but slower: the change to Normal comes below 0.55,
    // apart from the limit that refuses the run.
    home->BallProgress = 0.5f;
    EXPECT_TRUE(Ask(b, player, true));
    EXPECT_EQ(MovementType::Normal, player.Recorder().LastMove().movement) << "ball progress below 0.55";

    // Reaching the planned target ends the run, which Behave reports by returning false.
    Place(player, b.TacticalPosition());
    EXPECT_FALSE(Ask(b, player, true));
}

TEST_F(JoinTheAttack, WithoutItsForwardCurveTheRunIsRefusedWithAnAuthoringError) {
    // The settings now hold a single curve. Goal focused uses the first entry and still runs,
    // while keep x needs the second and is refused, so a short list stops only the curve that is
    // absent.
    WriteSettings(NO_AVOIDANCE, RUNNING_CURVES, "[[[0, 0.25]]]");
    JoinTheAttackBehaviour keepX(JoinTheAttackCurve::KeepX, 1.0f, 1.0f);
    EXPECT_FALSE(Ask(keepX, player, false));
    EXPECT_TRUE(LogLines().Contains("JoinTheAttackCurves needs two entries"));
    JoinTheAttackBehaviour goalFocused(JoinTheAttackCurve::GoalFocused, 1.0f, 1.0f);
    EXPECT_TRUE(Ask(goalFocused, player, false));
}

// Run after the pass -----------------------------------------------------------------------------------

/// The home passer at (40, 0, 20) has just played the ball to a teammate who holds it.
class PassAndRun : public PositioningFixture {
protected:
    // The receiver holds the ball from the start because the run needs it on the passer's side.
    // BallProgress is not set here; tests that depend on another value set it themselves.
    PassAndRun() {
        GiveTactics(*home, 0.0f);
        Holds(&receiver);
    }

    SpotPlayer& passer = Home({40.0f, 0.0f, 20.0f});
    SpotPlayer& receiver = Home({60.0f, 0.0f, 30.0f});
};

TEST_F(PassAndRun, TheRunLastsLongerTheFurtherUpThePitchTheSideHasTheBall) {
    struct Case {
        float ballProgress;
        float seconds;
    };
    // Keys (0, 4), (0.5, 7), (1, 10); between keys the curve eases: 4 + 3 × 0.5 at 0.25.
    const Case cases[] = {{0.0f, 4.0f}, {0.25f, 5.5f}, {0.5f, 7.0f}, {1.0f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ballProgress);
        home->BallProgress = c.ballProgress;
        // A new object for each case, because the end time is fixed when the run starts and would
        // carry over. The clock is set back for the same reason, having moved past the last case's
        // end.
        PassAndRunBehaviour run;
        time = 100.0f;
        // Asking with true on a fresh object is what starts this run; with false it is refused.
        ASSERT_TRUE(Ask(run, passer, true));
        EXPECT_TRUE(run.ForceBehaviour);
        EXPECT_NEAR(100.0f + c.seconds, run.RunUntil(), 1e-4f);
        // The two calls lie 0.01 s either side of the end. For progress 0.5 that is 106.99, still
        // running, and 107.01, where the run stops and releases both ForceBehaviour and its
        // activation.
        time = 100.0f + c.seconds - 0.01f;
        EXPECT_TRUE(Ask(run, passer, true));
        time = 100.0f + c.seconds + 0.01f;
        EXPECT_FALSE(Ask(run, passer, true));
        EXPECT_FALSE(run.ForceBehaviour);
        EXPECT_FALSE(run.IsActivated());
    }
}

TEST_F(PassAndRun, ThePasserRunsForwardBlendedTowardTheGoalAndStaysOnThePitch) {
    PassAndRunBehaviour run;
    ASSERT_TRUE(Ask(run, passer, true));
    // 5 m ahead, (45, 0, 20), halfway (the settings' 0.5) toward (100, 0, 30).
    const MoveOrder& move = passer.Recorder().LastMove();
    ExpectNear({72.5f, 0.0f, 25.0f}, move.target);
    EXPECT_TRUE(move.faceTowards);
    EXPECT_EQ(MovementType::BestHeCanDo, move.movement);
    EXPECT_EQ(Enums::Acts::PassAndRun, passer.CurrentAct);

    Place(passer, {97.0f, 0.0f, 20.0f});
    ASSERT_TRUE(Ask(run, passer, true));
    // From x = 97 the point 5 m ahead is (102, 0, 20), and halfway to the goal is (101, 0, 25).
    // That is off the pitch, so x is held at 100.
    ExpectNear({100.0f, 0.0f, 25.0f}, passer.Recorder().LastMove().target);

    // Counted beforehand because a player standing offside still gets true, and only the unchanged
    // number of orders shows that he was not sent on.
    const std::size_t moves = passer.Recorder().moves.size();
    passer.IsInOffside = true;
    EXPECT_TRUE(Ask(run, passer, true)) << "standing offside he waits";
    EXPECT_EQ(moves, passer.Recorder().moves.size());
}

TEST_F(PassAndRun, TheRunNeverStartsFromAScanAndEndsWhenTheSideLosesTheBallOrHeArrives) {
    PassAndRunBehaviour run;
    // A fresh run asked with false neither starts nor sets ForceBehaviour, so a scan cannot lock
    // the player into it.
    EXPECT_FALSE(Ask(run, passer, false));
    EXPECT_FALSE(run.ForceBehaviour);

    ASSERT_TRUE(Ask(run, passer, true));
    SpotPlayer& opponent = Away({50.0f, 0.0f, 30.0f});
    Holds(&opponent);
    EXPECT_FALSE(Ask(run, passer, true));
    EXPECT_FALSE(run.ForceBehaviour);

    // The same object can start again after it has ended through the loss of the ball.
    Holds(&receiver);
    ASSERT_TRUE(Ask(run, passer, true));
    // At the goal the run's point, kept on the pitch, is where he stands.
    Place(passer, awayGoal->Position());
    // From (100, 0, 30) the point 5 m ahead blended halfway to the goal is (102.5, 0, 30), held to
    // x = 100, so the distance left to run is zero.
    EXPECT_FALSE(Ask(run, passer, true)) << "standing on his run's point";
    EXPECT_FALSE(run.ForceBehaviour);
}

TEST_F(PassAndRun, ARunReplacedWhileItHeldThePlayerLetsHimGo) {
    // While the run held him, the passer was made the receiver of a return pass: the forced
    // branch now asks the run with isAlreadyActive false.
    PassAndRunBehaviour run;
    ASSERT_TRUE(Ask(run, passer, true));
    ASSERT_TRUE(run.ForceBehaviour);
    EXPECT_FALSE(Ask(run, passer, false));
    EXPECT_FALSE(run.ForceBehaviour);
    EXPECT_FALSE(run.IsActivated());

    // The next activation is a new run with a new end.
    time += 3.0f;
    ASSERT_TRUE(Ask(run, passer, true));
    // The first run would have ended 1 s from now; the new end is a full 4 s away, the length at
    // ball progress 0, so the old end was not reused.
    EXPECT_NEAR(time + 4.0f, run.RunUntil(), 1e-4f);
}

TEST_F(PassAndRun, ThePasserElectedToChaseTheLooseBallStopsRunning) {
    PassAndRunBehaviour run;
    ASSERT_TRUE(Ask(run, passer, true));
    GiveTactics(*home, 1.0f);
    Holds(nullptr);
    // The ball is 1 m from the passer and more than 20 m from the receiver, so with one chaser he
    // is elected and the active run must give way.
    BallAt({41.0f, 0.11f, 20.0f});
    EXPECT_FALSE(Ask(run, passer, true));
    EXPECT_FALSE(run.ForceBehaviour);
}

TEST_F(PassAndRun, WithoutTheStraightRunningCurveTheRunGoesStraightAheadWithAnAuthoringError) {
    WriteSettings(NO_AVOIDANCE, "[[[0, 0]], [[0, 1]]]");
    PassAndRunBehaviour run;
    // The message is expected before the first Ask, so the curves have to be checked when the
    // behaviour is constructed.
    EXPECT_TRUE(LogLines().Contains("RunningForwardCurves needs three entries"));
    ASSERT_TRUE(Ask(run, passer, true));
    // Without the curve there is no pull toward the goal, so only the 5 m ahead remain. Unlike the
    // join run, this one is not refused.
    ExpectNear({45.0f, 0.0f, 20.0f}, passer.Recorder().LastMove().target);
}

// Marking the last opponent ---------------------------------------------------------------------------

/// The home side attacks (ball progress 0.6) with four deep players at x = 10, 20, 30 and 40;
/// the away side has four forwards at x = 12, 22, 35 and 45 (most advanced first) and a keeper.
class LastGuy : public PositioningFixture {
protected:
    // Both lists are filled in order of depth, so index i in one is the expected partner of index
    // i in the other. The holder at x = 70 is the least deep home player and stays out of the
    // pairing.
    LastGuy() {
        home->BallProgress = 0.6f;
        Holds(&holder);
        for (float x : {10.0f, 20.0f, 30.0f, 40.0f}) {
            deep.push_back(&Home({x, 0.0f, 30.0f}));
        }
        for (const Vector3& at :
             {Vector3(12, 0, 18), Vector3(22, 0, 40), Vector3(35, 0, 30), Vector3(45, 0, 10)}) {
            forwards.push_back(&Away(at));
        }
        Away({97.0f, 0.0f, 30.0f}, Data::Positions::GK);
    }
    /// 5 m from `opponent` toward the home goal at (0, 0, 30).
    static Vector3 GoalSide(const SpotPlayer& opponent) {
        // The direction is made a unit vector first, so the gap is 5 m however far the opponent is
        // from the goal. He must not stand on the goal point itself, where there is no direction
        // to take.
        const Vector3 at = opponent.Position();
        return at + Engine::Normalized(Vector3(0.0f, 0.0f, 30.0f) - at) * 5.0f;
    }

    SpotPlayer& holder = Home({70.0f, 0.0f, 30.0f});
    std::vector<SpotPlayer*> deep;
    std::vector<SpotPlayer*> forwards;
};

TEST_F(LastGuy, TheThreeDeepestPlayersEachMarkOneOfTheThreeMostAdvancedForwardsGoalSide) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        MarkTheLastGuy b;
        SpotPlayer& p = *deep[static_cast<std::size_t>(i)];
        // Only three pairs are made. A forward at x = 45 is still free, yet the fourth player is
        // refused.
        if (i == 3) {
            EXPECT_FALSE(Ask(b, p, false)) << "the fourth deepest has nobody left";
            continue;
        }
        ASSERT_TRUE(Ask(b, p, false));
        EXPECT_EQ(forwards[static_cast<std::size_t>(i)], b.TargetPlayer());
        const MoveOrder& move = p.Recorder().LastMove();
        ExpectNear(GoalSide(*forwards[static_cast<std::size_t>(i)]), move.target);
        EXPECT_FALSE(move.faceTowards);
        EXPECT_EQ(MovementType::BestHeCanDo, move.movement);
        EXPECT_EQ(Enums::Acts::MarkTheLastGuy, p.CurrentAct);
        // He runs to his man without turning toward the target and keeps looking at the ball.
        ExpectNear(ball->Position() - p.Position(), p.Body().lastLook);
    }
    // Checks the helper by hand: from (12, 0, 18) to the goal is (−12, 0, 12), so 5 m along it is
    // 3.5355 on each axis and the spot is about (8.46, 0, 21.54).
    ExpectNear({12.0f - 3.5355f, 0.0f, 18.0f + 3.5355f}, GoalSide(*forwards[0]), 1e-3f);
}

TEST_F(LastGuy, ForwardsStandingOffsideAreLeftToTheLine) {
    // With the first forward left out the other three move up: the deepest player takes index 1
    // and the third deepest index 3.
    forwards[0]->IsInOffside = true;
    MarkTheLastGuy b;
    ASSERT_TRUE(Ask(b, *deep[0], false));
    EXPECT_EQ(forwards[1], b.TargetPlayer());
    MarkTheLastGuy last;
    ASSERT_TRUE(Ask(last, *deep[2], false));
    EXPECT_EQ(forwards[3], last.TargetPlayer());
}

TEST_F(LastGuy, TheMarkingHoldsWhileTheSideAttacksPastHalfwayAndKeepsItsOpponent) {
    MarkTheLastGuy b;
    ASSERT_TRUE(Ask(b, *deep[0], false));
    // A new pairing would now skip this forward and give index 1, so keeping index 0 shows that an
    // active marking holds on to its man.
    forwards[0]->IsInOffside = true;
    EXPECT_TRUE(Ask(b, *deep[0], true));
    EXPECT_EQ(forwards[0], b.TargetPlayer()) << "no new pairing while it acts";

    home->BallProgress = 0.45f;
    EXPECT_FALSE(Ask(b, *deep[0], true));
    home->BallProgress = 0.6f;
    Holds(forwards[1]);
    EXPECT_FALSE(Ask(b, *deep[0], true)) << "the other side has the ball";
    // The ball is back with the home side, so this refusal can only come from the marker holding
    // it himself.
    Holds(deep[0]);
    EXPECT_FALSE(Ask(b, *deep[0], true)) << "he has it himself";
}

} // namespace
} // namespace Halvex::Tests
