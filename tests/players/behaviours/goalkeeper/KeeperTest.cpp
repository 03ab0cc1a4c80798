/*
 * Checks the goalkeeper outside his dive logic: which behaviours he carries, where he stands,
 * where he may secure the ball, how he judges a touch and what a catch sets off. The fixtures
 * build on KeeperFixture, which makes a keeper with every skill at 50 before each test. A test
 * places keeper and ball, calls Tick to hand him his goals and the pitch, then asks him directly
 * or gives him the ball. Tick does not advance the game clock; Step does, a quarter second a
 * frame, so tests that wait for a time limit or for the hands must use Step.
 */
#include "engine/core/Time.h"
#include "framework/engineoptions/EngineSettings.h"
#include "players/behaviours/goalkeeper/GKShieldBehaviour.h"
#include "players/playercontroller/PlayerAnimator.h"
#include "players/roles/BehaviourFactory.h"
#include "presentation/graphics/IKController.h"
#include "tests/players/BehavioursNotBuiltYet.h"
#include "tests/players/behaviours/goalkeeper/KeeperFixture.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::BehaviourEntry;
using Players::PlayerAnimatorVariable;
using Players::Positions::GK;

// The own goal is at x = 0 facing +x here, so world x equals metres out from the goal line and
// positions can be written directly.
class Keeper : public KeeperFixture {};
class MirroredKeeper : public KeeperFixture {
protected:
    MirroredKeeper() : KeeperFixture(true) {}
};

// Keeps the order of the list, so comparing the result checks the priority of the behaviours as
// well as their presence.
std::vector<std::string> TypeNames(const std::vector<Players::Behaviours::BaseBehaviour*>& list) {
    std::vector<std::string> names;
    for (const auto* b : list) {
        names.push_back(b->TypeName());
    }
    return names;
}

TEST_F(Keeper, CarriesHisOwnNineInsteadOfTheSharedList) {
    using namespace Players::Entries;
    using Players::PlayerController::MovementType;
    // The order is part of the expectation, and so are the run forward parameters: the entries are
    // compared whole, not just by name.
    const BehaviourEntry expected[] = {
        Plain("GKGoalKick"),
        Plain("GKBallHoldStay"),
        Plain("GKGoToPenaltyPoint"),
        Plain("GKDegage"),
        RunForward(0.0f, Players::RunForwardCurve::Wingman, Players::BewareMod::Normal, false, 0.8f, 0.65f,
                   MovementType::BestHeCanDo),
        Plain("GKSendAway"),
        Plain("BallChasingWithoutCondition"),
        Plain("TryToTackleBehaviour"),
        Plain("GKShieldBehaviour"),
    };
    ASSERT_TRUE(std::ranges::equal(expected, GK::PriorityList()));

    // The priority list may name behaviours that cannot be created yet. Those are filtered out
    // here, because the keeper's list holds just the built ones, still in priority order.
    std::vector<std::string> built;
    for (const BehaviourEntry& e : expected) {
        if (IsBuilt(e.typeName)) {
            built.emplace_back(e.typeName);
        }
    }
    const auto& list = keeper->Behaviours();
    EXPECT_EQ(built, TypeNames(list));
    // Compares addresses, not contents: a list rebuilt on each call would lose the state the
    // behaviours keep between ticks, such as a running dive.
    EXPECT_EQ(&list, &keeper->Behaviours()) << "one list for the match";
    EXPECT_EQ(list.front(), keeper->Behaviours().front());
    EXPECT_NE(nullptr, keeper->Shield());
}

// The two calls differ in ball, team behaviour and offside line, yet the spot depends on the first
// goal passed alone: one metre along its facing, 0 + 1 = 1 for the near goal and 100 - 1 = 99 for
// the far one.
TEST_F(Keeper, HisFormationSpotIsOneMetreInFrontOfHisGoalWhateverHeIsAsked) {
    const Vector3 ballAnywhere(70.0f, 2.0f, 5.0f);
    const Vector3 own = keeper->GetFieldPosition(true, Tactics::TeamBehaviour::Attacking, FIELD_X, FIELD_Y,
                                                 ballAnywhere, nullptr, 80.0f, *ownGoal, *otherGoal);
    EXPECT_NEAR(1.0f, own.x, 1e-5f);
    EXPECT_NEAR(30.0f, own.z, 1e-5f);
    // Given the other goal as his own, he stands in front of that one.
    const Vector3 other = keeper->GetFieldPosition(false, Tactics::TeamBehaviour::Defending, FIELD_X, FIELD_Y,
                                                   Vector3(0.0f), nullptr, 0.0f, *otherGoal, *ownGoal);
    EXPECT_NEAR(99.0f, other.x, 1e-5f);
    EXPECT_NEAR(30.0f, other.z, 1e-5f);
}

struct AreaCase {
    const char* name;
    float out;    // metres out from the goal line
    float across; // world z
    bool inside;
};

const AreaCase AREA_CASES[] = {
    {"goal line, lower edge", 0.0f, 12.75f, true},   {"just inside the far corner", 13.99f, 47.24f, true},
    {"14 m out: upper edge", 14.0f, 30.0f, false},   {"z on the upper edge", 5.0f, 47.25f, false},
    {"below the lower z edge", 5.0f, 12.74f, false}, {"behind the goal line", -0.01f, 30.0f, false},
};

TEST_F(Keeper, SecuresOnlyInsideTheAreaInFrontOfHisGoalLowerEdgesIncluded) {
    const auto area = GK::SecureArea(*ownGoal);
    EXPECT_FLOAT_EQ(0.0f, area.x);
    // The y of the area is a world z: the rectangle lies flat on the pitch.
    EXPECT_FLOAT_EQ(12.75f, area.y);
    for (const AreaCase& c : AREA_CASES) {
        SCOPED_TRACE(c.name);
        keeper->SetPosition({c.out, 0.0f, c.across});
        Tick();
        EXPECT_EQ(c.inside, keeper->CanWeSecureTheBall());
    }
}

TEST_F(MirroredKeeper, TheAreaOfTheFarGoalLiesOnTheOtherSideOfItsLine) {
    // The rectangle starts at its smaller x on either goal, so here that is the front edge, 100 -
    // 14 = 86, and not the goal line.
    const auto area = GK::SecureArea(*ownGoal);
    EXPECT_FLOAT_EQ(86.0f, area.x);
    struct Case {
        float x;
        bool inside;
    };
    // Upper edges excluded: the keeper on the goal line x = 100 itself cannot secure the ball,
    // while x = 86 (14 m out) can.
    for (const Case c : {Case{100.0f, false}, Case{99.99f, true}, Case{86.0f, true}, Case{85.99f, false}}) {
        SCOPED_TRACE(c.x);
        keeper->SetPosition({c.x, 0.0f, 30.0f});
        Tick();
        EXPECT_EQ(c.inside, keeper->CanWeSecureTheBall());
    }
}

// The refused touch at 0.75 s must not restart the wait; if it did, the touch at 1.0 s would be
// refused too. Quarter-second frames add up exactly in floating point, which lets the test hit the
// limit itself.
TEST_F(Keeper, HandlesOneTouchASecond) {
    // Without control curves every handled touch is taken.
    Step(4);
    const float start = Engine::Time::GameTime();
    EXPECT_TRUE(keeper->OnBallTouch(0.2f, 10.0f, *ball));
    Step(3);
    EXPECT_FLOAT_EQ(start + 0.75f, Engine::Time::GameTime());
    EXPECT_FALSE(keeper->OnBallTouch(0.2f, 10.0f, *ball)) << "within the second";
    Step(1);
    EXPECT_FLOAT_EQ(start + 1.0f, Engine::Time::GameTime());
    EXPECT_TRUE(keeper->OnBallTouch(0.2f, 10.0f, *ball)) << "exactly one second later";
}

/// First-touch difficulty 100 per unit of (capped) impulse at any height; the keeper's ball
/// control is 50, and the control draw is rigged to its upper end, so a touch is taken exactly
/// when the difficulty stays below 50 (a capped impulse below 0.5).
class KeeperTouch : public KeeperFixture {
protected:
    KeeperTouch() {
        WriteAsset("Singletons/EngineSettings", R"({"$type": "EngineSettings",
            "BallControlHeightMultiplierCurve": {"linear": [[0, 1], [5, 1]]},
            "BallControlDifficultyCurveByImpactPulseCurve": {"linear": [[0, 0], [2, 200]]},
            "BallControlMaxBallImpulse": 2})");
    }
};

// Standing, a difficulty of 42 is taken; diving, the same ball is missed, so the dive must lift it
// to 50 or more. The miss animation needs a failed touch at 0.5 m or higher by a keeper who is not
// diving.
TEST_F(KeeperTouch, TheBallsSpeedWeighsCubedAndADiveMakesTheTouchHarder) {
    struct Case {
        const char* name;
        float speed;
        float height;
        bool diving;
        bool taken;
        bool missShown;
    };
    const Case cases[] = {
        // 0.75³ = 0.42: difficulty 42, taken; the speed itself would give 75.
        {"slow ball, standing", 0.75f, 0.2f, false, true, false},
        {"slow ball, diving", 0.75f, 0.2f, true, false, false},
        // 0.8³ = 0.512: difficulty 51.2.
        {"a little faster, low", 0.8f, 0.49f, false, false, false},
        {"a little faster, at 0.5 m", 0.8f, 0.5f, false, false, true},
        {"high miss while diving", 0.8f, 1.5f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame passes between the cases, so without this reset the touch handled in one case
        // would block the next through the one-second limit.
        keeper->nextBallTouch = 0.0f;
        keeper->Shield()->IsOnJump = c.diving;
        ball->SetPosition({5.0f, c.height, 30.0f});
        Body().triggers.clear();
        // Made anew for each case, because a queued draw is used up once and the draws after it
        // would no longer be at the upper end.
        ScriptedDraws draws;
        draws.High();
        EXPECT_EQ(c.taken, keeper->OnBallTouch(c.height, c.speed, *ball));
        const bool miss = std::ranges::count(Body().triggers, PlayerAnimatorVariable::GKMiss) > 0;
        EXPECT_EQ(c.missShown, miss);
    }
}

/// The keeper's model with the hand IK on the body object.
class KeeperCatch : public KeeperFixture {
protected:
    // The hand controller has to be linked to the animator before a catch, since the tests read
    // the hand weight from it. Shooter and passer stand on opposite sides so that a catch can
    // follow a shot or a back pass.
    KeeperCatch() {
        Engine::Object& b = *keeper->body.Get();
        auto& animator = b.AddComponent<Players::PlayerController::PlayerAnimator>();
        hands = &b.AddComponent<Graphics::IKController>();
        animator.SetGKIKController(hands);
        shooter = &Opponent({20.0f, 0.0f, 30.0f});
        passer = &Teammate({20.0f, 0.0f, 40.0f});
    }
    Graphics::IKController* hands = nullptr;
    Players::PlayerBase* shooter = nullptr;
    Players::PlayerBase* passer = nullptr;
};

// Being secured and having the ball in hand are separate results: a goal kick holder is secured
// but keeps his hands off it. The low save animation needs a ball in hand, caught low, without a
// dive.
TEST_F(KeeperCatch, HoldsTheBallInHandOnlyForASecuredCatch) {
    struct Case {
        const char* name;
        bool fromTeammate;
        Vector3 keeperAt;
        float ballHeight;
        bool goalKick;
        bool diving;
        bool secured;
        bool hands;
        bool lowSave;
    };
    const Case cases[] = {
        {"shot caught low in the area", false, {3.0f, 0.0f, 30.0f}, 0.3f, false, false, true, true, true},
        {"shot caught chest high", false, {3.0f, 0.0f, 30.0f}, 1.2f, false, false, true, true, false},
        {"low catch in a dive", false, {3.0f, 0.0f, 30.0f}, 0.3f, false, true, true, true, false},
        {"back pass from a teammate", true, {3.0f, 0.0f, 30.0f}, 0.3f, false, false, false, false, false},
        {"caught outside the area", false, {16.0f, 0.0f, 30.0f}, 0.3f, false, false, false, false, false},
        {"goal kick holder", false, {3.0f, 0.0f, 30.0f}, 0.3f, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keeper still holds the ball from the previous case, and his flags would carry over
        // as well, so both are cleared before the new case is set up.
        ball->Release();
        keeper->IsGKUntouchable = false;
        keeper->IsGoalKickHolder = c.goalKick;
        keeper->SetPosition(c.keeperAt);
        Tick();
        Step(8);
        // Set after the two seconds of frames, so the weight starts from zero and a final 1 can
        // come from this catch alone.
        hands->SetFloat(0.0f);
        keeper->Shield()->IsOnJump = c.diving;
        Body().triggers.clear();
        ball->SetPosition({c.keeperAt.x + 0.5f, c.ballHeight, 30.0f});

        Catch(c.fromTeammate ? passer : shooter);
        EXPECT_TRUE(keeper->IsHoldingBall);
        EXPECT_EQ(c.secured, keeper->IsGKUntouchable);
        // The hands follow over later frames, not at the catch itself; eight frames give them two
        // seconds to arrive.
        Step(8);
        EXPECT_FLOAT_EQ(c.hands ? 1.0f : 0.0f, hands->GetFloat());
        EXPECT_EQ(c.lowSave, std::ranges::count(Body().triggers, PlayerAnimatorVariable::GKBallSave_Low) > 0);
    }
}

TEST_F(KeeperCatch, LettingGoTakesTheHandsOffTheBall) {
    keeper->SetPosition({3.0f, 0.0f, 30.0f});
    Tick();
    Catch(shooter);
    Step(8);
    // Without hands on the ball first, the zero expected at the end would prove nothing.
    ASSERT_FLOAT_EQ(1.0f, hands->GetFloat());
    ball->Release();
    // Holding ends at once with the release, before any frame runs, while the hands need the
    // frames below to come off.
    EXPECT_FALSE(keeper->IsHoldingBall);
    Step(8);
    EXPECT_FLOAT_EQ(0.0f, hands->GetFloat());
    EXPECT_TRUE(LogLines().Contains("Ball released."));
}

} // namespace
} // namespace Halvex::Tests
