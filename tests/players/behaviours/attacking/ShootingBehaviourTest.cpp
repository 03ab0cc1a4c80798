/*
 * Places a shooter at measured spots before a goal whose middle is at (100, 0, 30) and checks the
 * plain shot and the chip: which positions are refused, how open the goal is reckoned to be, and
 * what kick comes out. A test gives the shooter the ball, sets the match state and hands the
 * behaviour its tick; only then may it replace the opponents which that tick shares. Behave(false)
 * asks for a decision and fixes the goal point, and Behave(true) carries on with that point until
 * the shooter faces it. Cases in one test share the fixture's ball, goal and teams, so what one
 * case changes is still there for the next.
 */
#include "players/behaviours/attacking/ShootingBehaviour.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "players/behaviours/attacking/ChipShootingBehaviour.h"
#include "tests/players/behaviours/attacking/AttackFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::BallHitAnimationEvent;
using Players::Behaviours::ChipShootingBehaviour;
using Players::Behaviours::ShootingBehaviour;

void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

/// Every draw at the bottom of its range (shot rolls pass, cross rolls are 0), or at the top.
std::uint32_t Lowest() {
    return 0u;
}
std::uint32_t Highest() {
    return std::numeric_limits<std::uint32_t>::max();
}

// GoogleTest builds a new fixture for each test but not for each round of a loop, so the loops
// call Shooter again to get a player whose kick and stop records are still empty.
class Shooting : public AttackFixture {
protected:
    /// The home shooter at `at`, holding the ball, with the behaviour's tick handed over.
    AttackPlayer& Shooter(const Vector3& at, int skills = 50) {
        AttackPlayer& p = Player(*home, at, Data::Positions::ST, skills);
        Holds(p);
        return p;
    }
    // The first aiming point of the attacked goal, the one the tests expect to be picked. front()
    // is undefined on an empty list, so this must not be called once goalPoints has been cleared.
    Engine::Object& Point() { return *targetGoal->goalPoints.front().Get(); }
};

// The lane ----------------------------------------------------------------------------------------

TEST_F(Shooting, OnlyBesideTheGoalNearItsLineWithBothPostsFlatIsTheShotRefused) {
    struct Case {
        const char* name;
        Vector3 at;
        bool allowed;
    };
    // From 1 m off the line and 15 m across, the goal's middle lies atan(15 / 1) = 86 degrees off
    // the pitch's length. From 7 m out it is atan(15 / 7) = 65 degrees, so the same distance
    // across is allowed. The other two rows stay by the line and come closer to the middle, which
    // shows that being near the line is not enough for a refusal.
    const Case cases[] = {
        {"beside the goal by the line, both posts beyond 80 degrees", {99, 0, 45}, false},
        {"as far across but 7 m out", {93, 0, 45}, true},
        {"by the line but within 4 m of the middle", {99, 0, 33}, true},
        {"by the line, 4.5 m across: the near post is open", {99, 0, 34.5f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttackPlayer& p = Shooter(c.at);
        ShootingBehaviour shot;
        Tick(shot, p);
        // Whatever the tick and earlier rows logged is dropped here, so the count below belongs to
        // this one CanShoot call.
        LogLines().Clear();
        EXPECT_EQ(c.allowed, shot.CanShoot());
        EXPECT_EQ(c.allowed ? 0 : 1, LogLines().Count("Cannot shoot."));
    }
}

// How open the goal looks -----------------------------------------------------------------------

TEST_F(Shooting, ToleranceWeighsShooterAgainstKeeperAndTheBallsHeightAndNeverFallsBelowOne) {
    // The expected value is the shooter's curve value times toleranceMulti, plus 1, minus the
    // keeper's curve value, plus the height part, and at least 1. The even row gives 0.9 + 1 -
    // 0.25 = 1.65 and the doubled one 1.8 + 1 - 0.25 = 2.55, so the factor scales the shooter's
    // share alone.
    struct Case {
        const char* name;
        int shooterSkills;
        std::optional<int> keeperSkills;
        float toleranceMulti;
        float ballProgress;
        float ballHeight;
        float expected;
    };
    // Shooter 50: 0.9 on his curve; keeper 50: 0.25 on his; at progress 0.9 the ball's height
    // counts fully: 40 at 1 m.
    const Case cases[] = {
        {"even", 50, 50, 1.0f, 0.0f, 0.11f, 0.9f + 1.0f - 0.25f},
        {"twice the tolerance factor", 50, 50, 2.0f, 0.0f, 0.11f, 1.8f + 1.0f - 0.25f},
        {"no keeper", 50, std::nullopt, 1.0f, 0.0f, 0.11f, 1.9f},
        {"the best keeper against the worst shooter: the floor", 0, 100, 1.0f, 0.0f, 0.11f, 1.0f},
        {"a bouncing ball near the goal", 50, 50, 1.0f, 0.9f, 1.0f, 1.65f + 40.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttackPlayer& p = Shooter({80, 0, 30}, c.shooterSkills);
        std::vector<Players::PlayerBase*> opponents;
        // Without a keeper the list stays empty and nothing is subtracted: 0.9 + 1 = 1.9.
        if (c.keeperSkills) {
            opponents.push_back(&Player(*away, {97, 0, 30}, Data::Positions::GK, *c.keeperSkills));
        }
        home->BallProgress = c.ballProgress;
        ball->SetPosition({80, c.ballHeight, 30});
        ShootingBehaviour shot(Players::ShootingArguments{0.0f, c.toleranceMulti});
        Tick(shot, p);
        // The tick has to come first: the behaviour is built without a player, and Player() is
        // used here to reach the shared data. That data takes a view of the list, so the vector
        // must live until the last call that reads it.
        shot.Player()->SharedTick().opponents = opponents;
        EXPECT_NEAR(c.expected, shot.toleranceMod(), 1e-4f);
    }
}

TEST_F(Shooting, OneOnOneNeedsAKeeperOffHisLineAndTheShooterClose) {
    struct Case {
        const char* name;
        std::optional<Vector3> keeper;
        Vector3 shooter;
        bool expected;
    };
    // The rows lie on either side of the limits without touching them: a keeper 3 m from the goal
    // line counts as on it, one 10 m out does not. In the third row the shooter is only 7 m from
    // the keeper, so the keeper's place alone decides.
    const Case cases[] = {
        {"keeper 10 m out, shooter 8 m from him", Vector3{90, 0, 30}, {82, 0, 30}, true},
        {"keeper 10 m out, shooter 15 m from him", Vector3{90, 0, 30}, {75, 0, 30}, false},
        {"keeper on his line", Vector3{97, 0, 30}, {90, 0, 30}, false},
        {"no keeper", std::nullopt, {90, 0, 30}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttackPlayer& p = Shooter(c.shooter);
        // The null entry must be skipped and the outfield opponent must not be taken for the
        // keeper. In the last row these two are the whole list.
        std::vector<Players::PlayerBase*> opponents{nullptr, &Player(*away, {50, 0, 30})};
        if (c.keeper) {
            opponents.push_back(&Player(*away, *c.keeper, Data::Positions::GK));
        }
        ShootingBehaviour shot;
        Tick(shot, p);
        shot.Player()->SharedTick().opponents = opponents;
        EXPECT_EQ(c.expected, shot.IsOneOnOneWithTheGoalKeeper());
    }
}

// The decision and the kick --------------------------------------------------------------------

TEST_F(Shooting, TheOneOnOneBonusDecidesAMiddlingRoll) {
    // A draw of 50 against 25 × the tolerance: 25 × 1.65 = 41.25 loses, 25 × 21.65 wins.
    struct Case {
        const char* name;
        Vector3 shooter;
        bool acts;
    };
    const Case cases[] = {
        {"8 m from a keeper 10 m off his line", {82, 0, 30}, true},
        {"15 m from him", {75, 0, 30}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttackPlayer& p = Shooter(c.shooter);
        Players::PlayerBase* keeper = &Player(*away, {90, 0, 30}, Data::Positions::GK);
        ShootingBehaviour shot;
        // 0x80000000 is half of the 32-bit range, so a draw from 0 to 100 comes out at 50. The
        // keeper is equally far off his line in both rows, so the shooter's distance alone grants
        // the bonus of 20 that lifts 1.65 to 21.65.
        Engine::Random::ScopedTestSource rig([] { return 0x80000000u; });
        Tick(shot, p);
        // The span points at the local variable keeper itself, which therefore has to stay in
        // scope through Behave.
        shot.Player()->SharedTick().opponents = std::span<Players::PlayerBase* const>(&keeper, 1);
        EXPECT_EQ(c.acts, shot.Behave(false));
    }
}

TEST_F(Shooting, AWonRollFixesTheGoalPointStopsTurnsAndShootsOnceFacing) {
    AttackPlayer& p = Shooter({80, 0, 30});
    Seat();
    // A shooter who is still turning lets the test look between decision and kick: the point, the
    // stop, the turn and the act are set while the hit event is still None.
    p.Body().faces = false;
    ShootingBehaviour shot;
    {
        Engine::Random::ScopedTestSource rig(Lowest);
        Tick(shot, p);
        EXPECT_TRUE(shot.Behave(false));
    }
    EXPECT_EQ(&Point(), shot.ShootingTarget().first.Get());
    EXPECT_EQ(BallHitAnimationEvent::None, p.ballHitAnimationEvent);
    EXPECT_EQ(1, p.Body().stops);
    ExpectNear(Point().GetTransform().Position() - p.Position(), p.Body().lastLook);
    EXPECT_EQ(Enums::Acts::Shoot, p.CurrentAct);
    EXPECT_FLOAT_EQ(Engine::Time::GameTime() + 0.1f, p.NextBehaviour);
    EXPECT_TRUE(LogLines().Contains("[SHOULD SHOOT] (GoalNet2Point0, 0)"));

    // Still active, the shot rolls no more: a roll that would fail changes nothing. No one in the
    // way: the clearance is 0 and the power 0.5.
    Engine::Random::ScopedTestSource rig(Highest);
    p.Body().faces = true;
    Tick(shot, p);
    EXPECT_TRUE(shot.Behave(true));
    EXPECT_EQ(BallHitAnimationEvent::Shoot, p.ballHitAnimationEvent);
    ExpectNear(0.5f * targetGoal->GetShootingVectorFromPoint(p, Point()), p.targetBallHitVector);
}

TEST_F(Shooting, NoShotWithoutTheBallALostRollTooLittleProgressOrNothingToAimAt) {
    struct Case {
        const char* name;
        std::function<void()> set;
        bool lowRoll;
        float minBallProgress;
    };
    // Each row breaks one condition and leaves the others met. The row that clears the aiming
    // points has to stay last, because nothing puts them back. The ball progress of 0.7 left by
    // the row before it does no harm there, as the minimum is then 0.
    const Case cases[] = {
        {"someone else holds the ball", [this]() { ball->HolderPlayer = nullptr; }, true, 0.0f},
        {"the roll is lost", []() {}, false, 0.0f},
        {"below the behaviour's ball progress", [this]() { home->BallProgress = 0.7f; }, true, 0.75f},
        {"a goal without aiming points", [this]() { targetGoal->goalPoints.clear(); }, true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttackPlayer& p = Shooter({80, 0, 30});
        // This runs after Shooter, which hands the ball to the new player and would undo a cleared
        // holder.
        c.set();
        ShootingBehaviour shot(Players::ShootingArguments{c.minBallProgress, 1.0f});
        // Lowest and Highest are plain functions of one type, so the conditional can choose
        // between them; two different lambdas would not compile here.
        Engine::Random::ScopedTestSource rig(c.lowRoll ? Lowest : Highest);
        Tick(shot, p);
        EXPECT_FALSE(shot.Behave(false));
        // Asked as if already active it must refuse as well, since the refused call before it left
        // no shot to carry on with.
        EXPECT_FALSE(shot.Behave(true));
        EXPECT_EQ(BallHitAnimationEvent::None, p.ballHitAnimationEvent);
        EXPECT_EQ(0, p.Body().stops);
    }
}

// The chip ------------------------------------------------------------------------------------------

class Chipping : public Shooting {};

TEST_F(Chipping, TheChipNeedsDistanceAndADeepestOpponentOffHisLine) {
    struct Case {
        const char* name;
        Vector3 shooter;
        std::vector<Vector3> opponents;
        bool expected;
    };
    const Case cases[] = {
        {"within 18 m of the goal", {85, 0, 30}, {{95, 0, 30}}, false},
        // The keeper is the opponent nearest his own line; the defender is only nearest this
        // shooter's own line.
        {"keeper on his line, a defender further back", {70, 0, 30}, {{60, 0, 30}, {98, 0, 30}}, false},
        {"keeper 15 m out", {70, 0, 30}, {{60, 0, 30}, {85, 0, 30}}, true},
        {"nobody to chip", {70, 0, 30}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttackPlayer& p = Shooter(c.shooter);
        std::vector<Players::PlayerBase*> opponents{nullptr};
        for (const Vector3& at : c.opponents) {
            // Nobody is given the keeper's position here, so the deepest opponent has to be found
            // by where he stands. In the second row that is the man at 98, 2 m out, although he is
            // listed last.
            opponents.push_back(&Player(*away, at));
        }
        ChipShootingBehaviour chip;
        Tick(chip, p);
        chip.Player()->SharedTick().opponents = opponents;
        EXPECT_EQ(c.expected, chip.IsGoalNetAvailableForChipShoot());
    }
}

TEST_F(Chipping, TheChipLoftsASoftenedShotAndItsSoundFollowsOnlyAStartedKick) {
    int chipEvents = 0;
    using ChipEvent = MatchEngine::Events::PlayerChipShootEvent;
    // The handler holds chipEvents by reference, so it must be unsubscribed before this test
    // returns. The checks in between are EXPECT and not ASSERT, so a failed one still lets control
    // reach that call.
    const auto onChip =
        Halvex::Events::EventManager::Handler<ChipEvent>::FromCallable([&](const ChipEvent* e) {
            ++chipEvents;
            EXPECT_NE(nullptr, e->Player);
        });
    Halvex::Events::EventManager::Subscribe(onChip);

    struct Case {
        const char* name;
        Vector3 shooter;
        bool refusesKick;
        bool acts;
        int events;
    };
    // The angles follow from the way to the goal's middle: atan(16 / 22) = 36 degrees from (78, 0,
    // 14) and atan(19 / 18) = 46.5 degrees from (82, 0, 11). Both spots are more than 18 m away,
    // so distance does not explain the refusal.
    const Case cases[] = {
        {"along the pitch, keeper 15 m out", {70, 0, 30}, false, true, 1},
        {"the kick animation refuses: no sound", {70, 0, 30}, true, true, 0},
        {"36 degrees off the length", {78, 0, 14}, false, true, 1},
        {"46 degrees off the length", {82, 0, 11}, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chipEvents = 0;
        AttackPlayer& p = Shooter(c.shooter);
        // A refused kick still counts as acting and still stops the shooter, but it leaves the hit
        // event at None and must raise no chip event.
        p.Body().refusesKicks = c.refusesKick;
        Players::PlayerBase* keeper = &Player(*away, {85, 0, 30}, Data::Positions::GK);
        ChipShootingBehaviour chip;
        Tick(chip, p);
        chip.Player()->SharedTick().opponents = std::span<Players::PlayerBase* const>(&keeper, 1);
        EXPECT_EQ(c.acts, chip.Behave(false));
        EXPECT_EQ(c.events, chipEvents);
        EXPECT_EQ(c.acts ? 1 : 0, p.Body().stops);
        const bool kicked = c.acts && !c.refusesKick;
        EXPECT_EQ(kicked ? BallHitAnimationEvent::Shoot : BallHitAnimationEvent::None,
                  p.ballHitAnimationEvent);
        if (kicked && c.shooter.x == 70.0f) {
            // Clearance 1.909° past the keeper: power 0.5 + 1.909 / 90; lift 0.6 at progress 0.7.
            EXPECT_NEAR(1.909f, chip.ShootingTarget().second, 1e-3f);
            const Vector3 v = (0.5f + 1.909152f / 90.0f) * targetGoal->GetShootingVectorFromPoint(p, Point());
            // The power is 0.5 + 0.0212 = 0.5212. A lift of 0.6 times the shot's length is added
            // upwards, and the whole vector is then divided by 2.7.
            ExpectNear((v + Vector3(0, 1, 0) * 0.6f * Engine::Magnitude(v)) / 2.7f, p.targetBallHitVector);
        }
    }
    Halvex::Events::EventManager::UnSubscribe(onChip);
}

} // namespace
} // namespace Halvex::Tests
