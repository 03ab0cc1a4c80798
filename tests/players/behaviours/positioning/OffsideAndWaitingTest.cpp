/*
 * Checks when three kinds of off-the-ball movement start, hold and end: walking out of an offside
 * position, running behind the defence, and waiting while a keeper has the ball. Tests place
 * players, set flags and the ball's holder, then call `Ask`, which hands the behaviour a fresh
 * tick and returns its answer. The move order recorded by the player's body is then compared with
 * a target worked out by hand. Tables of cases make a new player and a new behaviour per row, so
 * no forced run or earlier order carries over.
 */
#include "players/behaviours/positioning/IsInOffsideBehaviour.h"
#include "players/behaviours/positioning/OpponentGKDegageBehaviour.h"
#include "players/behaviours/positioning/OurGKDegageBehaviour.h"
#include "players/behaviours/positioning/RunBehindDefenseLineBehaviour.h"
#include "tests/players/behaviours/positioning/PositioningFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::Behaviours::IsInOffsideBehaviour;
using Players::Behaviours::OpponentGKDegageBehaviour;
using Players::Behaviours::OurGKDegageBehaviour;
using Players::Behaviours::RunBehindDefenseLineBehaviour;
using MovementType = Players::PlayerController::MovementType;
using Tactics::TeamBehaviour;

using OffsideAndWaiting = PositioningFixture;

// Leaving an offside position -----------------------------------------------------------------------

TEST_F(OffsideAndWaiting, ACaughtOffsidePlayerWalksAcrossTheBallsFlightTowardTheMiddleAndStaysOnThePitch) {
    struct Case {
        const char* what;
        Vector3 ballVelocity;
        Vector3 player;
        int pitchWidth;
        Vector3 expected;
    };
    // The walk is 10 m at right angles to the ball's velocity, and the player's half across the
    // pitch picks the side. For a ball along +x, z = 40 gives 40 - 10 = 30, while z = 30 is not
    // past the half and gives 40. With width 61 the half is 30, not 30.5, so 30.4 already counts
    // as far and gives 20.4. Targets past the edge are clamped: 95 + 10 becomes 100, and 58 + 10
    // becomes 60.
    const Case cases[] = {
        {"ball along +x, player in the far half", {10, 0, 0}, {60, 0, 40}, 60, {60, 0, 30}},
        {"ball along +x, player in the near half", {10, 0, 0}, {60, 0, 20}, 60, {60, 0, 30}},
        {"exactly on the halfway line across", {10, 0, 0}, {60, 0, 30}, 60, {60, 0, 40}},
        {"integer half of an odd width", {10, 0, 0}, {60, 0, 30.4f}, 61, {60, 0, 20.4f}},
        {"ball along +z, far half", {0, 0, 4}, {60, 0, 40}, 60, {70, 0, 40}},
        {"ball along +z, near the goal line: kept on the pitch", {0, 0, 4}, {95, 0, 40}, 60, {100, 0, 40}},
        {"ball along -z, far half", {0, 0, -4}, {60, 0, 40}, 60, {50, 0, 40}},
        {"ball along +x, by the near touchline", {10, 0, 0}, {60, 0, 5}, 60, {60, 0, 15}},
        {"ball along -x, by the far touchline", {-10, 0, 0}, {60, 0, 58}, 60, {60, 0, 60}},
        {"ball at rest: he stays", {0, 0, 0}, {60, 0, 40}, 60, {60, 0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpotPlayer& p = Home(c.player);
        p.CaughtInOffside = true;
        BallVelocity(c.ballVelocity);
        // The width has to be set before `Ask`, which builds the tick from the fixture's fields at
        // that moment.
        fieldEndY = c.pitchWidth;
        IsInOffsideBehaviour b;
        // The answer is true even with the ball at rest: he then gets an order to his own position
        // rather than no order.
        EXPECT_TRUE(Ask(b, p, false));
        const MoveOrder& move = p.Recorder().LastMove();
        ExpectNear(c.expected, move.target);
        EXPECT_EQ(MovementType::Relax, move.movement);
        EXPECT_TRUE(move.faceTowards);
    }
}

// The two flags are separate: `IsInOffside` alone must neither start the walk nor leave a move
// order behind.
TEST_F(OffsideAndWaiting, OnlyACaughtOffsidePlayerWalksOut) {
    SpotPlayer& p = Home({60.0f, 0.0f, 40.0f});
    p.IsInOffside = true;
    IsInOffsideBehaviour b;
    EXPECT_FALSE(Ask(b, p, false)) << "standing offside is not being caught";
    EXPECT_TRUE(p.Recorder().moves.empty());
}

// Run behind the defence ------------------------------------------------------------------------------

class RunBehind : public PositioningFixture {
protected:
    // The fixture base is built first, so `Home` can already make the holder here. The reference
    // stays valid as more players are added, because the fixture's vector owns them through
    // pointers.
    RunBehind() : holder(Home({40.0f, 0.0f, 30.0f})) {
        Holds(&holder);
        homeOffsideLine = 70.0f;
    }
    SpotPlayer& holder;
    RunBehindDefenseLineBehaviour run;
};

// A fresh start needs a gap to the line strictly between 5 and 10 m, so 70 - 62 = 8 passes while
// 65 and 60 fail. In the last row the gap is again 8, but 22 m along x and 20.58 m along z put him
// about 30.1 m from the holder.
TEST_F(RunBehind, TheRunStartsAFewMetresShortOfTheOffsideLineNearTheHolder) {
    struct Case {
        const char* what;
        Vector3 at;
        bool starts;
    };
    // The offside line is at x = 70, the holder at (40, 0, 30).
    const Case cases[] = {
        {"8 m short of the line", {62.0f, 0.0f, 30.0f}, true},
        {"5.1 m short", {64.9f, 0.0f, 30.0f}, true},
        {"exactly 5 m short", {65.0f, 0.0f, 30.0f}, false},
        {"9.9 m short", {60.1f, 0.0f, 30.0f}, true},
        {"exactly 10 m short", {60.0f, 0.0f, 30.0f}, false},
        {"8 m short but 30 m from the holder", {62.0f, 0.0f, 50.58f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpotPlayer& p = Home(c.at);
        RunBehindDefenseLineBehaviour b;
        EXPECT_EQ(c.starts, Ask(b, p, false));
        EXPECT_EQ(c.starts, b.ForceBehaviour);
        if (c.starts) {
            // The run is a 5 m step toward the goal attacked. From (62, 0, 30) to the goal at
            // (100, 0, 30) the direction is (5, 0, 0), so the order goes to (67, 0, 30).
            ExpectNear(Engine::Normalized(awayGoal->Position() - c.at) * 5.0f, b.RunDirection());
            const MoveOrder& move = p.Recorder().LastMove();
            ExpectNear(c.at + b.RunDirection(), move.target);
            EXPECT_TRUE(move.faceTowards);
            EXPECT_EQ(MovementType::BestHeCanDo, move.movement);
            EXPECT_EQ(Enums::Acts::RunningBehindTheDefenseLine, p.CurrentAct);
        }
    }
}

// One behaviour object goes through several starts and ends, so each ending must also clear
// `ForceBehaviour`, or the player would stay bound to a finished run.
TEST_F(RunBehind, TheRunHoldsThePlayerUntilHeStandsOffsideOrHisSideLosesTheBall) {
    SpotPlayer& p = Home({62.0f, 0.0f, 30.0f});
    ASSERT_TRUE(Ask(run, p, false));
    // At x = 68 the gap is 2 m, too small for a new start; the answer is true because the run is
    // asked as already active.
    Place(p, {68.0f, 0.0f, 30.0f});
    EXPECT_TRUE(Ask(run, p, true)) << "inside 5 m of the line the run goes on";
    EXPECT_TRUE(run.ForceBehaviour);

    p.IsInOffside = true;
    EXPECT_FALSE(Ask(run, p, true));
    EXPECT_FALSE(run.ForceBehaviour);

    // Flag and position are both put back to a valid start, so the next refusal can come only from
    // the opponent taking the ball.
    p.IsInOffside = false;
    Place(p, {62.0f, 0.0f, 30.0f});
    ASSERT_TRUE(Ask(run, p, false));
    SpotPlayer& opponent = Away({50.0f, 0.0f, 30.0f});
    Holds(&opponent);
    EXPECT_FALSE(Ask(run, p, true));
    EXPECT_FALSE(run.ForceBehaviour);

    Holds(&p);
    EXPECT_FALSE(Ask(run, p, false)) << "the holder himself does not run behind";

    // 8 m past the line is as far from it as 8 m short, but he stands offside.
    Holds(&holder);
    Place(p, {78.0f, 0.0f, 30.0f});
    // The flag is set by hand because `Place` updates the position and field progress but does not
    // work out offside.
    p.IsInOffside = true;
    EXPECT_FALSE(Ask(run, p, false));
}

TEST_F(RunBehind, AClaimedRunAskedAfreshThatCannotStartLetsThePlayerGo) {
    // Another behaviour was made the active one while the run held the player: the forced
    // branch asks the run with isAlreadyActive false.
    SpotPlayer& p = Home({62.0f, 0.0f, 30.0f});
    ASSERT_TRUE(Ask(run, p, false));
    // The gap is now 4 m, so a fresh start is refused, and the claim left by the earlier success
    // has to be dropped with it.
    Place(p, {66.0f, 0.0f, 30.0f});
    EXPECT_FALSE(Ask(run, p, false));
    EXPECT_FALSE(run.ForceBehaviour);
}

// Waiting while a keeper holds the ball --------------------------------------------------------------

TEST_F(OffsideAndWaiting, WhileAKeeperHoldsTheBallPlayersGoToTheWaitingSpotAtAPaceByDistance) {
    // The pace is read between the points and rounded to 0, 1 or 2 for Relax, Normal and
    // BestHeCanDo. Theirs at 12.5 m gives (12.5 - 5) / 10 = 0.75, hence Normal. Outside the points
    // the end values hold, as at 4 m and 30 m.
    struct Case {
        const char* what;
        bool ourKeeper;
        float distance;
        MovementType expected;
    };
    // Ours: (5, 0) (10, 1) (15, 2); theirs: (5, 0) (15, 1) (25, 2); rounded half to even.
    const Case cases[] = {
        {"ours at 4 m", true, 4.0f, MovementType::Relax},
        {"ours at 7.5 m: 0.5 rounds down", true, 7.5f, MovementType::Relax},
        {"ours at 10 m", true, 10.0f, MovementType::Normal},
        {"ours at 12.5 m: 1.5 rounds up", true, 12.5f, MovementType::BestHeCanDo},
        {"ours at 30 m", true, 30.0f, MovementType::BestHeCanDo},
        {"theirs at 7.5 m", false, 7.5f, MovementType::Relax},
        {"theirs at 10 m: 0.5 rounds down", false, 10.0f, MovementType::Relax},
        {"theirs at 12.5 m", false, 12.5f, MovementType::Normal},
        {"theirs at 20 m: 1.5 rounds up", false, 20.0f, MovementType::BestHeCanDo},
    };
    SpotPlayer& ourKeeper = Home({3.0f, 0.0f, 30.0f}, Data::Positions::GK);
    SpotPlayer& theirKeeper = Away({97.0f, 0.0f, 30.0f}, Data::Positions::GK);
    // Both keepers carry the flag in every row, so the ball's holder alone decides which of the
    // two behaviours answers.
    ourKeeper.IsGKUntouchable = true;
    theirKeeper.IsGKUntouchable = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpotPlayer& p = Home({50.0f, 0.0f, 30.0f});
        // The spot lies straight along -z from the player, which makes the distance to walk
        // exactly the row's value.
        p.spot = {50.0f, 0.0f, 30.0f - c.distance};
        Holds(c.ourKeeper ? &ourKeeper : &theirKeeper);
        OurGKDegageBehaviour ours;
        OpponentGKDegageBehaviour theirs;
        EXPECT_EQ(c.ourKeeper, Ask(ours, p, false));
        EXPECT_EQ(!c.ourKeeper, Ask(theirs, p, false));
        EXPECT_EQ(c.ourKeeper ? TeamBehaviour::WaitingForTeamGK : TeamBehaviour::WaitingForOpponentGK,
                  p.askedBehaviour);
        EXPECT_FALSE(p.askedTeammateHasTheBall) << "asked as nobody's ball";
        EXPECT_EQ(nullptr, p.askedMarking);
        const MoveOrder& move = p.Recorder().LastMove();
        ExpectNear(p.spot, move.target);
        EXPECT_EQ(c.expected, move.movement);
        EXPECT_FALSE(move.faceTowards);
        // He looks toward the ball while walking elsewhere, which is why the order above must not
        // turn him to his target.
        ExpectNear(ball->Position() - p.Position(), p.Body().lastLook);
    }
}

TEST_F(OffsideAndWaiting, TheWaitNeedsAKeeperWithTheBallInHisHands) {
    SpotPlayer& ourKeeper = Home({3.0f, 0.0f, 30.0f}, Data::Positions::GK);
    SpotPlayer& p = Home({50.0f, 0.0f, 30.0f});
    OurGKDegageBehaviour ours;
    Holds(&ourKeeper);
    EXPECT_FALSE(Ask(ours, p, false)) << "at his feet, not in his hands";
    // The flag now fits, but the ball goes to a centre back who carries it too, so only the
    // position is left to refuse.
    ourKeeper.IsGKUntouchable = true;
    SpotPlayer& mate = Home({30.0f, 0.0f, 30.0f});
    mate.IsGKUntouchable = true;
    Holds(&mate);
    EXPECT_FALSE(Ask(ours, p, false)) << "not a keeper";
    Holds(nullptr);
    EXPECT_FALSE(Ask(ours, p, false));
    // Refusals must come before the formation spot is asked for.
    EXPECT_EQ(0, p.spotCalls);
}

} // namespace
} // namespace Halvex::Tests
