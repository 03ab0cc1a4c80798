/*
 * Checks two ways for a holder deep in his own half to get rid of the ball: a planned clearance to
 * a drawn point, and an emergency one when an opponent is on top of him. Ready hands the behaviour
 * its tick and returns it, so Behave can be called on the result. Behave(false) tests the
 * conditions and stores targetSendAwayPosition, and the ball is crossed there once the holder
 * faces it. Behave(true) keeps the stored point, which is why several tests reuse one behaviour
 * object across calls.
 */
#include "engine/core/Random.h"
#include "players/behaviours/carrying/CriticalSendBallToSafe.h"
#include "players/behaviours/carrying/SendBallToSafe.h"
#include "tests/players/behaviours/chasing/PitchFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Data::Positions;
using Engine::Vector3;
using Players::Behaviours::CriticalSendBallToSafe;
using Players::Behaviours::SendBallToSafe;

/// A home holder deep in his own half; the side's density point well up the pitch.
class Clearing : public PitchFixture {
protected:
    // A value far above the ball progress used here meets the density condition, so a test has to
    // lower it on purpose to see a refusal.
    Clearing() { home->TeamDensity = 40.0f; }
    ListedPlayer& Holder(const Vector3& at) {
        ListedPlayer& p = Player(*home, at);
        Holds(p);
        return p;
    }
    // The hit event is tested first, so a player who has not kicked gives false whatever his
    // target vector holds.
    static bool Crossed(PlayerBase& p, const Vector3& target) {
        return p.ballHitAnimationEvent == Players::BallHitAnimationEvent::LongBall &&
               Engine::Distance(p.targetBallHitVector, target) < 1e-4f;
    }
    /// Every draw at the low end (0) or the high end (1) of its range.
    static Engine::Random::ScopedTestSource Draws(bool high) {
        // The rig lasts as long as the returned object, so a caller must keep it in a named
        // variable. The lambda copies high because the parameter is gone once this function
        // returns.
        return Engine::Random::ScopedTestSource([high] { return high ? 0xFFFFFFFFu : 0u; });
    }
};

struct SafeCase {
    const char* name;
    int fieldEndY;
    float z;
    float ballProgress;
    float teamDensity;
    bool clears;
};

// The row at 52.3 pins the integer half: 30 + 22 = 52 shuts it out, while an unrounded 30.5 + 22 =
// 52.5 would let it in. The edge itself still clears, as does a ball progress of exactly 0.3.
TEST_F(Clearing, TheClearanceWaitsForAHolderNearTheLongAxisDeepInHisHalf) {
    // With a width of 61 the half is 30 (integer), so the band is 8 .. 52 m.
    const SafeCase cases[] = {
        {"on the axis", 61, 30.0f, 0.3f, 40.0f, true},
        {"on the band's edges", 61, 52.0f, 0.0f, 40.0f, true},
        {"beyond the band's integer edge", 61, 52.3f, 0.0f, 40.0f, false},
        {"below the band", 61, 7.9f, 0.0f, 40.0f, false},
        {"ball progress beyond 0.3", 61, 30.0f, 0.31f, 40.0f, false},
        {"a density point at x below the progress", 61, 30.0f, 0.2f, 0.1f, false},
    };
    for (const SafeCase& c : cases) {
        SCOPED_TRACE(c.name);
        fieldEndY = c.fieldEndY;
        home->BallProgress = c.ballProgress;
        home->TeamDensity = c.teamDensity;
        // Each row gets a new holder, so a long ball hit in an earlier row cannot make Crossed
        // true.
        ListedPlayer& me = Holder({20, 0, c.z});
        SendBallToSafe clearance;
        EXPECT_EQ(c.clears, Ready(clearance, me).Behave(false));
        EXPECT_EQ(c.clears, Crossed(me, clearance.targetSendAwayPosition));
    }
    ListedPlayer& idle = Player(*home, {20, 0, 30});
    SendBallToSafe clearance;
    EXPECT_FALSE(Ready(clearance, idle).Behave(false)) << "not holding the ball";
}

TEST_F(Clearing, TheClearanceGoesWithinEightyDegreesOfTheAttackTwentyToThirtyMetres) {
    ListedPlayer& me = Holder({20, 0, 30});
    SendBallToSafe clearance;
    for (bool high : {false, true}) {
        SCOPED_TRACE(high ? "highest draws" : "lowest draws");
        auto draws = Draws(high);
        // While he is still turning, Behave succeeds without a kick, so the same player can serve
        // both rounds and keep his hit event at None.
        Body(me).facing = false;
        ASSERT_TRUE(Ready(clearance, me).Behave(false));
        const Vector3 way = clearance.targetSendAwayPosition - me.Position();
        EXPECT_NEAR(high ? 30.0f : 20.0f, Engine::Magnitude(way), 1e-3f);
        EXPECT_NEAR(80.0f, Engine::Angle(way, me.GoalDirection()), 1e-2f);
        EXPECT_EQ(Players::BallHitAnimationEvent::None, me.ballHitAnimationEvent) << "not yet facing";
        ExpectNear(way, Body(me).looks.back());
    }
    // The two ends turn to opposite sides; while active the point stays.
    const Vector3 kept = clearance.targetSendAwayPosition;
    // The kept point came from the highest draws and lies 30 m away. A new draw from this source
    // would put it at 20 m, so an unchanged point proves that an active clearance does not draw
    // again.
    auto low = Draws(false);
    Body(me).facing = true;
    ASSERT_TRUE(Ready(clearance, me).Behave(true));
    ExpectNear(kept, clearance.targetSendAwayPosition);
    EXPECT_TRUE(Crossed(me, kept));
}

// One condition is broken at a time and put right before the next, so each refusal has a single
// cause. The opponent counts at 2.9 m and not at 3.1 m, and a ball progress of exactly 0.2 is
// still accepted.
TEST_F(Clearing, TheEmergencyClearanceNeedsAnOpponentOnTopOfTheHolderDeepInHisHalf) {
    ListedPlayer& me = Holder({10, 0, 30});
    ListedPlayer& opponent = Player(*away, {10, 0, 33.1f});
    CriticalSendBallToSafe clearance;
    EXPECT_FALSE(Ready(clearance, me).Behave(false)) << "3.1 m away";

    opponent.SetPosition({10, 0, 32.9f});
    opponent.Body().physics = false;
    EXPECT_FALSE(Ready(clearance, me).Behave(false)) << "physics off";
    opponent.Body().physics = true;

    home->BallProgress = 0.21f;
    EXPECT_FALSE(Ready(clearance, me).Behave(false)) << "beyond 20 % of the length";
    home->BallProgress = 0.2f;
    // The highest draw gives the longest clearance, so the expected point is 10 + 38 = 48 along x.
    auto draws = Draws(true);
    ASSERT_TRUE(Ready(clearance, me).Behave(false));
    // Facing +x along the attack: the halfway way is the attack itself, 38 m.
    ExpectNear({48, 0, 30}, clearance.targetSendAwayPosition);
    EXPECT_TRUE(Crossed(me, clearance.targetSendAwayPosition));

    opponent.SetPosition({60, 0, 30});
    EXPECT_TRUE(Ready(clearance, me).Behave(true)) << "the opponent is looked for on the scan only";
    // Losing the ball ends even an active clearance, unlike the opponent's moving away just above.
    me.IsHoldingBall = false;
    EXPECT_FALSE(Ready(clearance, me).Behave(true));
}

struct HalfwayCase {
    const char* name;
    Vector3 attack;
    Vector3 facing;
    Vector3 expected;
};

TEST_F(Clearing, TheEmergencyClearanceGoesHalfwayBetweenTheAttackAndTheFacing) {
    const float h = 0.70710678f;
    // The facing is flattened first, so (1, 5, 0) counts as (1, 0, 0), and one pointing straight
    // up leaves no direction and falls back to the attack. Halfway between (1, 0, 0) and (0, 0, 1)
    // is (1, 0, 1) scaled to length 1, hence 0.7071 on both axes. Opposite directions add up to
    // zero and have no single middle, so the result is fixed as a clockwise quarter from the
    // attack.
    const HalfwayCase cases[] = {
        {"a quarter to the left", {1, 0, 0}, {0, 0, 1}, {h, 0, h}},
        {"a quarter to the right", {1, 0, 0}, {0, 0, -1}, {h, 0, -h}},
        {"along the attack", {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}},
        {"facing up and forward", {1, 0, 0}, {1, 5, 0}, {1, 0, 0}},
        {"opposite: a clockwise quarter", {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}},
        {"facing straight up counts as the attack", {-1, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const HalfwayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 way = CriticalSendBallToSafe::ClearanceDirection(c.attack, c.facing);
        ExpectNear(c.expected, way, 1e-4f);
    }
}

} // namespace
} // namespace Halvex::Tests
