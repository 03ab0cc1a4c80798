/*
 * Tests the run that offers the ball holder a pass: who may go, which spot he picks, how often a
 * run may start and what ends it. The fixture class gives the ball to a home player, and each test
 * adds bodies around him before asking the behaviour. Candidate spots lie 10 m from the holder
 * along x, straight or shifted 10 m along z, and bodies near a spot make it taken. The chosen
 * target and the cooldown live in the behaviour object, so tests keep one object to follow a run
 * and make another for an independent start.
 */
#include "players/behaviours/positioning/BecomeAPassOptionBehaviour.h"
#include "tests/players/behaviours/positioning/PositioningFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::Behaviours::BecomeAPassOptionBehaviour;
using MovementType = Players::PlayerController::MovementType;

/// A home holder at (50, 0, 30); the candidate of each test stands 20 m ahead of him, so the
/// spot straight ahead, (60, 0, 30), is his nearest and the two diagonals ahead come next.
class PassOption : public PositioningFixture {
protected:
    PassOption() : holder(Home({50.0f, 0.0f, 30.0f})) { Holds(&holder); }

    SpotPlayer& holder;
    BecomeAPassOptionBehaviour option;
};

TEST_F(PassOption, OnlyTheNearestTeammateAtAUsefulDistanceFromTheHolderGoes) {
    struct Case {
        const char* what;
        Vector3 at;
        bool starts;
    };
    // Both the distance and its part along x count, and the x part must exceed 10 m in either
    // direction. The row at (60, 0, 12.68) is 10 m along x and 17.32 m along z, 20 m in all, and
    // still fails.
    const Case cases[] = {
        {"20 m ahead", {70.0f, 0.0f, 30.0f}, true},
        {"12 m ahead: too close", {62.0f, 0.0f, 30.0f}, false},
        {"35 m ahead: too far", {85.0f, 0.0f, 30.0f}, false},
        {"20 m away but only 8 m along x", {58.0f, 0.0f, 11.56f}, false},
        {"20 m away, exactly 10 m along x", {60.0f, 0.0f, 12.68f}, false},
        {"15 m behind", {35.0f, 0.0f, 30.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpotPlayer& p = Home(c.at);
        BecomeAPassOptionBehaviour b;
        EXPECT_EQ(c.starts, Ask(b, p, false));
        EXPECT_EQ(c.starts ? Enums::Acts::BecomeAPassOption : Enums::Acts::Nothing, p.CurrentAct);
        // A player from an earlier row would compete as a nearer teammate, so he leaves the list.
        // The fixture still owns him and his capsule, so he is also moved to a corner, away from
        // the spots.
        homePlayers.pop_back();
        Place(p, {0.0f, 0.0f, 0.0f});
    }
}

TEST_F(PassOption, ACandidateNearerTheHolderGoesInsteadAndKeepersAndTheHolderDoNotCount) {
    SpotPlayer& p = Home({72.0f, 0.0f, 30.0f});
    Home({20.0f, 0.0f, 30.0f}, Data::Positions::GK); // 30 m away, but a keeper
    EXPECT_TRUE(Ask(option, p, false));

    // He stands 16 m from the holder against 22 m for the first player. New behaviour objects are
    // used because the cooldown started by `option` would refuse on its own.
    SpotPlayer& nearer = Home({34.0f, 0.0f, 30.0f});
    BecomeAPassOptionBehaviour second;
    time += 1.0f;
    EXPECT_FALSE(Ask(second, p, false));
    BecomeAPassOptionBehaviour third;
    EXPECT_TRUE(Ask(third, nearer, false));
}

TEST_F(PassOption, TheRunTakesTheFirstFreeOfTheThreeNearestSpotsAndNobodyButTheHolderMayStandThere) {
    // (60, 0, 30) is taken by a teammate; the next nearest, (60, 0, 40), is free.
    SpotPlayer& p = Home({70.0f, 0.0f, 31.0f});
    // A keeper is no candidate for the run, yet his body blocks a spot. The runner's z of 31
    // settles the order of the diagonals: (60, 0, 40) is about 13.5 m from him and (60, 0, 20)
    // about 14.9 m.
    Home({61.0f, 0.0f, 32.0f}, Data::Positions::GK);
    ASSERT_TRUE(Ask(option, p, false));
    ExpectNear({60.0f, 0.0f, 40.0f}, option.TargetPosition());
    EXPECT_FLOAT_EQ(time + 10.0f, option.NextPassOption());
    const MoveOrder& move = p.Recorder().LastMove();
    ExpectNear(option.TargetPosition(), move.target);
    EXPECT_FALSE(move.faceTowards);
    EXPECT_EQ(MovementType::BestHeCanDo, move.movement);
    EXPECT_EQ(1, LogLines().Count("[BECOMEAPASSOPTION] Become a pass option started."));
}

TEST_F(PassOption, ASpotOnlyTheHoldersOwnBodyReachesCountsAsFree) {
    SpotPlayer& p = Home({70.0f, 0.0f, 30.0f});
    // A broad teammate beside the holder reaches into the box of the straight spot: taken.
    SpotPlayer& broad = Home({48.0f, 0.0f, 30.0f}, Data::Positions::GK);
    // Both bodies reach equally far: 48 + 9.5 = 57.5 here and 50 + 7.5 = 57.5 for the holder
    // below. The different results therefore come from whose body it is, not from the reach.
    broad.Recorder().capsule->SetRadius(9.5f);
    ASSERT_TRUE(Ask(option, p, false));
    ExpectNear({60.0f, 0.0f, 40.0f}, option.TargetPosition());

    // The same reach by the holder's own body leaves the spot free.
    broad.Recorder().capsule->SetRadius(0.4f);
    holder.Recorder().capsule->SetRadius(7.5f);
    BecomeAPassOptionBehaviour again;
    ASSERT_TRUE(Ask(again, p, false));
    ExpectNear({60.0f, 0.0f, 30.0f}, again.TargetPosition());
}

TEST_F(PassOption, WithTheThreeNearestSpotsTakenTheRunDoesNotStartAndMayStartLater) {
    SpotPlayer& p = Home({70.0f, 0.0f, 30.0f});
    SpotPlayer& a = Away({60.0f, 0.0f, 30.0f});
    SpotPlayer& b = Away({60.0f, 0.0f, 40.0f});
    Away({60.0f, 0.0f, 20.0f});
    EXPECT_FALSE(Ask(option, p, false));
    EXPECT_EQ(0.0f, option.NextPassOption()) << "a refused start costs no cooldown";

    // Two of the three spots become free while (60, 0, 20) stays taken. The retry comes after 0.2
    // s, so it would fail if the refusal had started the ten-second wait.
    Place(a, {30.0f, 0.0f, 5.0f});
    Place(b, {30.0f, 0.0f, 55.0f});
    time += 0.2f;
    EXPECT_TRUE(Ask(option, p, false));
}

// From (70, 0, 58) the spots at z = 55, 65 and 45 are about 10.4, 12.2 and 16.4 m away, so all
// three belong to the nearest set before the bounds and the bodies are checked.
TEST_F(PassOption, SpotsOffThePitchAreDroppedNotReplacedByFartherOnes) {
    // Holder by the touchline: of the three spots nearest the player, (60, 0, 65) is off the
    // pitch and (60, 0, 55) is taken, which leaves (60, 0, 45).
    Place(holder, {50.0f, 0.0f, 55.0f});
    SpotPlayer& p = Home({70.0f, 0.0f, 58.0f});
    Away({60.0f, 0.0f, 55.0f});
    ASSERT_TRUE(Ask(option, p, false));
    ExpectNear({60.0f, 0.0f, 45.0f}, option.TargetPosition());

    // The bounds are not symmetric: z = 0 is inside, while x = 0, x = 100 and z = 60 are outside.
    EXPECT_TRUE(option.IsInBounds({0.5f, 0.0f, 0.0f}));
    EXPECT_FALSE(option.IsInBounds({0.0f, 0.0f, 30.0f}));
    EXPECT_FALSE(option.IsInBounds({100.0f, 0.0f, 30.0f}));
    EXPECT_FALSE(option.IsInBounds({50.0f, 0.0f, 60.0f}));
}

TEST_F(PassOption, ARunStartsAtMostOnceEveryTenSeconds) {
    SpotPlayer& p = Home({70.0f, 0.0f, 30.0f});
    time = 20.0f;
    ASSERT_TRUE(Ask(option, p, false));
    // The start at 20 s sets the next one to 30 s, and that moment itself is still refused; the
    // time must be past it.
    for (float t : {25.0f, 30.0f}) {
        time = t;
        EXPECT_FALSE(Ask(option, p, false)) << "at " << t;
    }
    time = 30.1f;
    EXPECT_TRUE(Ask(option, p, false));
}

TEST_F(PassOption, TheRunEndsOnArrivalOffsideOrWhenTheBallRunsOutOfReach) {
    SpotPlayer& p = Home({70.0f, 0.0f, 30.0f});
    ASSERT_TRUE(Ask(option, p, false));
    EXPECT_TRUE(Ask(option, p, true)) << "still on his way";

    p.IsInOffside = true;
    EXPECT_FALSE(Ask(option, p, true));
    // Each cause is undone before the next is tried, so every refusal has a single new reason.
    p.IsInOffside = false;

    Holds(nullptr);
    BallAt({95.0f, 0.11f, 30.0f});
    // At 20 m/s the ball needs 0.25 s for the 5 m to the goal line, while the player is 90 m from
    // it.
    BallVelocity({20.0f, 0.0f, 0.0f});
    Place(p, {5.0f, 0.0f, 30.0f});
    EXPECT_FALSE(Ask(option, p, true)) << "the ball is going out far from him";
    BallVelocity({0.0f, 0.0f, 0.0f});

    // The target outlives the refusals above, so he can be put right on it. The log line shows
    // that arrival ended the run.
    Place(p, option.TargetPosition());
    EXPECT_FALSE(Ask(option, p, true));
    EXPECT_EQ(1, LogLines().Count("[BECOMEAPASSOPTION] Become a pass option reached."));

    Holds(&p);
    EXPECT_FALSE(Ask(option, p, true)) << "the holder himself";
}

TEST_F(PassOption, TheRunBendsItsOwnTargetSoAfterABendItHeadsForTheStep) {
    // This avoidance curve is no longer flat at zero, so path bending takes effect. The stored
    // spot (60, 0, 30) is overwritten by 70 - 2 = 68 along x.
    WriteSettings(R"({"linear": [[0, 0], [1, 1]]})", RUNNING_CURVES);
    SpotPlayer& p = Home({70.0f, 0.0f, 30.0f});
    ASSERT_TRUE(Ask(option, p, false));
    // The player himself is among the teammates: the stored target becomes a 2 m step.
    ExpectNear({68.0f, 0.0f, 30.0f}, option.TargetPosition());
    ExpectNear(option.TargetPosition(), p.Recorder().LastMove().target);
}

} // namespace
} // namespace Halvex::Tests
