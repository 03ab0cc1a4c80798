#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "players/behaviours/attacking/CrossingBehaviour.h"
#include "players/behaviours/attacking/PassingBehaviour.h"
#include "players/roles/BehaviourFactory.h"
#include "tests/players/behaviours/attacking/AttackFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::BallHitAnimationEvent;
using Players::CrossingArguments;
using Players::PassingArguments;
using Players::PassType;
using Players::Behaviours::CrossingBehaviour;
using Players::Behaviours::PassingBehaviour;

void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

/// The home passer at (40, 0, 30) with the ball.
class Passing : public AttackFixture {
protected:
    Passing() : passer(&Player(*home, {40, 0, 30})) { Holds(*passer); }
    AttackPlayer* passer;
};

TEST_F(Passing, TheHoldersOwnBehavioursAnswerNoAndDoNothingForAnyoneTheBallDoesNotNameItsHolder) {
    // The selection's scan does not ask a behaviour that says it acts only for the ball's
    // holder of anyone else: each such shipped behaviour must then answer false at once,
    // without a draw, a move, a turn or a kick, even for a player whose own flag says he holds.
    AttackPlayer& me = Player(*home, {80.0f, 0.0f, 30.0f});
    AttackPlayer& mate = Player(*home, {70.0f, 0.0f, 25.0f});
    Player(*away, {90.0f, 0.0f, 30.0f}, Data::Positions::GK);
    Seat();
    const auto list = Players::BehaviourFactory::Build(Players::PlayerBase::BaseBehaviourEntries());
    std::vector<std::string> asked;
    for (Players::PlayerBase* holder : {static_cast<Players::PlayerBase*>(nullptr),
                                        static_cast<Players::PlayerBase*>(&mate)}) {
        SCOPED_TRACE(holder == nullptr ? "a loose ball" : "a teammate holds it");
        ball->HolderPlayer = holder;
        ball->SetPosition(me.Position() + Vector3(0.0f, 0.11f, 0.0f));
        me.IsHoldingBall = true;
        for (const auto& b : list) {
            Tick(*b, me);
            if (!b->IsOnlyForTheBallHolder()) {
                continue;
            }
            SCOPED_TRACE(b->TypeName());
            asked.push_back(b->TypeName());
            const Vector3 place = me.Position();
            me.CurrentAct = Enums::Acts::Nothing;
            Engine::Random::Seed(99);
            EXPECT_FALSE(b->Behave(false));
            EXPECT_FALSE(b->Behave(true));
            const std::uint32_t next = Engine::Random::NextBits();
            Engine::Random::Seed(99);
            EXPECT_EQ(Engine::Random::NextBits(), next) << "it drew from the random source";
            EXPECT_EQ(place, me.Position());
            EXPECT_EQ(Enums::Acts::Nothing, me.CurrentAct);
            EXPECT_EQ(Vector3(0.0f), me.Body().lastLook);
            EXPECT_TRUE(me.Body().triggers.empty());
            EXPECT_EQ(ball->HolderPlayer, holder);
        }
    }
    for (const char* kind : {"ShootingBehaviour", "ChipShootingBehaviour", "CrossingBehaviour", "PassingBehaviour",
                             "RunForwardWithBallBehaviour"}) {
        EXPECT_NE(std::find(asked.begin(), asked.end(), kind), asked.end()) << kind << " is asked by the scan";
    }
    EXPECT_EQ(std::find(asked.begin(), asked.end(), "DribblingBehaviour"), asked.end())
        << "the dribble goes by the holder's own flag";
}

TEST_F(Passing, ThePassActsOnlyInsideItsBallProgressWindow) {
    struct Case {
        const char* name;
        PassingArguments arguments;
        float ballProgress;
        bool acts;
    };
    const Case cases[] = {
        {"from 0.7, at 0.6", {0.7f, 1.0f, false, 0.0f, false}, 0.6f, false},
        {"from 0.7, at 0.7", {0.7f, 1.0f, false, 0.0f, false}, 0.7f, true},
        {"up to 0.75, at 0.8", {0.0f, 0.75f, false, 0.0f, false}, 0.8f, false},
        {"up to 0.75, at 0.75", {0.0f, 0.75f, false, 0.0f, false}, 0.75f, true},
    };
    Player(*home, {60, 0, 20});
    Seat();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home->BallProgress = c.ballProgress;
        passer->ballHitAnimationEvent = BallHitAnimationEvent::None;
        PassingBehaviour pass(c.arguments);
        Tick(pass, *passer);
        EXPECT_EQ(c.acts, pass.Behave(false));
        EXPECT_EQ(c.acts, pass.Target().IsValid());
    }
}

TEST_F(Passing, TheFiltersAdmitOnlyReceiversAheadOrNearerTheGoal) {
    struct Case {
        const char* name;
        PassingArguments arguments;
        Vector3 receiver;
        bool acts;
    };
    // The passer is 60 m from the goal's middle at (100, 0, 30).
    const Case cases[] = {
        {"4 m ahead, 5 m asked", {0.0f, 1.0f, true, 5.0f, false}, {44, 0, 20}, false},
        {"6 m ahead, 5 m asked", {0.0f, 1.0f, true, 5.0f, false}, {46, 0, 20}, true},
        {"3 m behind, up to 5 m behind allowed", {0.0f, 1.0f, true, -5.0f, false}, {37, 0, 20}, true},
        {"5 m behind and farther from the goal", {0.0f, 1.0f, false, 0.0f, true}, {35, 0, 30}, false},
        {"5 m ahead, 20 m across, nearer the goal", {0.0f, 1.0f, false, 0.0f, true}, {45, 0, 50}, true},
        {"5 m behind, no filter", {0.0f, 1.0f, false, 0.0f, false}, {35, 0, 30}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttackPlayer& receiver = Player(*home, c.receiver);
        std::vector<Players::PlayerBase*> teammates{passer, nullptr, &receiver};
        PassingBehaviour pass(c.arguments);
        Tick(pass, *passer);
        pass.Player()->SharedTick().teammates = teammates;
        EXPECT_EQ(c.acts, pass.Behave(false));
        EXPECT_EQ(c.acts ? &receiver : nullptr, pass.Target().actualTarget);
    }
}

TEST_F(Passing, AGroundPassGoesToThePointWithThePassersSpeedTimesThePower) {
    // Lofted balls rank last here: the best is the short "Lead" to the receiver's feet, 22.36 m
    // straight at him (power 1 × 22.36), played with the speed factor 2.
    WriteSettings(R"({"PassingCrossPriority": -100})");
    AttackPlayer& receiver = Player(*home, {60, 0, 20});
    Seat();
    passer->Body().faces = false;
    PassingBehaviour pass(PassingArguments{});
    Tick(pass, *passer);
    EXPECT_TRUE(pass.Behave(false));
    EXPECT_EQ("Lead", pass.Target().optionName);
    EXPECT_EQ(BallHitAnimationEvent::None, passer->ballHitAnimationEvent);
    EXPECT_EQ(nullptr, passer->PassingTarget);
    EXPECT_EQ(1, passer->Body().stops);
    ExpectNear({20, 0, -10}, passer->Body().lastLook);
    EXPECT_EQ(Enums::Acts::PassingToBetterOpportunity, passer->CurrentAct);
    EXPECT_FLOAT_EQ(Engine::Time::GameTime() + 0.1f, receiver.NextBehaviour);
    EXPECT_TRUE(LogLines().Contains("[PassingBehaviour] OptionName: Lead"));

    // Facing now, and the receiver has since strayed offside: the stored target still holds.
    receiver.IsInOffside = true;
    passer->Body().faces = true;
    Tick(pass, *passer);
    EXPECT_TRUE(pass.Behave(true));
    EXPECT_EQ(BallHitAnimationEvent::Pass, passer->ballHitAnimationEvent);
    EXPECT_EQ(&receiver, passer->PassingTarget);
    ExpectNear({60, 0, 20}, passer->targetBallHitVector);
    EXPECT_NEAR(2.0f * 22.3607f, passer->targetBallHitSpeed, 1e-3f);
}

TEST_F(Passing, ALongPassIsCrossedBeyondThePointByTheAdditionTimesThePower) {
    // The best is the lofted "ToGoal" ball to (68, 0, 22) with power 27.402; it is crossed
    // 2 × 27.402 m further along the passer's line to that point.
    AttackPlayer& receiver = Player(*home, {60, 0, 20});
    Seat();
    PassingBehaviour pass(PassingArguments{});
    Tick(pass, *passer);
    EXPECT_TRUE(pass.Behave(false));
    EXPECT_EQ(PassType::LongPass, pass.Target().passType);
    EXPECT_EQ(BallHitAnimationEvent::LongBall, passer->ballHitAnimationEvent);
    EXPECT_EQ(&receiver, passer->PassingTarget);
    ExpectNear({120.696f, 0, 6.944f}, passer->targetBallHitVector);
}

TEST_F(Passing, NoPassWithoutTheBallOrWithoutAnOpenReceiver) {
    AttackPlayer& receiver = Player(*home, {60, 0, 20});
    Seat();
    PassingBehaviour pass(PassingArguments{});
    ball->HolderPlayer = &receiver;
    Tick(pass, *passer);
    EXPECT_FALSE(pass.Behave(false));

    ball->HolderPlayer = passer;
    receiver.IsInOffside = true;
    Tick(pass, *passer);
    EXPECT_FALSE(pass.Behave(false));
    // Active without a target ever chosen: nothing to pass to.
    EXPECT_FALSE(pass.Behave(true));
    EXPECT_EQ(BallHitAnimationEvent::None, passer->ballHitAnimationEvent);
    EXPECT_EQ(0, passer->Body().stops);
}

// The cross ----------------------------------------------------------------------------------------

/// The home crosser out wide at (85, 0, 55) with the ball, still turning (a cross that is played
/// ends the behaviour, so only a turning crosser shows the decision as true).
class Crossing : public AttackFixture {
protected:
    Crossing() : crosser(&Player(*home, {85, 0, 55})) {
        Holds(*crosser);
        crosser->Body().faces = false;
    }
    AttackPlayer* crosser;
};

TEST_F(Crossing, TheCrossChanceByProgressBeatsTheRollOnlyBelowIt) {
    struct Case {
        const char* name;
        float progress;
        int roll;
        bool acts;
    };
    // With a chance factor of 10: 0.5 × 10 = 5 at progress 0.5, 30 × 10 = 300 at 0.9.
    const Case cases[] = {
        {"progress 0.5, roll 4", 0.5f, 4, true},
        {"progress 0.5, roll 5", 0.5f, 5, false},
        {"progress 0.9, roll 99", 0.9f, 99, true},
        {"progress 0, roll 0", 0.0f, 0, false},
    };
    Player(*home, {90, 0, 32});
    Seat();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        crosser->PlayerFieldProgress = c.progress;
        CrossingBehaviour cross(CrossingArguments{0.0f, 10.0f});
        Engine::Random::ScopedTestSource rig([&] { return RollBits(c.roll); });
        Tick(cross, *crosser);
        EXPECT_EQ(c.acts, cross.Behave(false));
    }
}

TEST_F(Crossing, OnlyReceiversInsideTheBoxWindowAreCrossedTo) {
    struct Case {
        const char* name;
        Vector3 receiver;
        float crosserProgress;
        bool offside;
        bool chosen;
    };
    // Half width 30: the crosser is 25 m off the long axis, so a receiver must be within 24 m of
    // it; within 20 m along the pitch; more than 14 m across from him; 16 m away or more; and at
    // progress 0.9 less than 5 m behind him (15 m at 0.96).
    const Case cases[] = {
        {"in the middle ahead", {90, 0, 32}, 0.9f, false, true},
        {"in the middle but offside", {90, 0, 32}, 0.9f, true, false},
        {"5 m behind at 0.9", {80, 0, 38}, 0.9f, false, false},
        {"5 m behind at 0.96", {80, 0, 38}, 0.96f, false, true},
        {"only 10 m across", {88, 0, 45}, 0.9f, false, false},
        {"25 m along the pitch", {60, 0, 32}, 0.9f, false, false},
        {"15.1 m away", {87, 0, 40}, 0.9f, false, false},
        {"on the far side within the axis window", {90, 0, 10}, 0.9f, false, true},
        {"beyond the axis window on the far side", {90, 0, 5.5f}, 0.9f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttackPlayer& receiver = Player(*home, c.receiver);
        receiver.IsInOffside = c.offside;
        crosser->PlayerFieldProgress = c.crosserProgress;
        std::vector<Players::PlayerBase*> teammates{crosser, nullptr, &receiver};
        CrossingBehaviour cross(CrossingArguments{0.0f, 10.0f});
        Engine::Random::ScopedTestSource rig([] { return RollBits(0); });
        Tick(cross, *crosser);
        cross.Player()->SharedTick().teammates = teammates;
        EXPECT_EQ(c.chosen, cross.Behave(false));
        EXPECT_EQ(c.chosen ? &receiver : nullptr, cross.Target());
    }
}

TEST_F(Crossing, TheAdvancedAndTheUnmarkedArePreferredAndTheCrossEndsTheBehaviour) {
    AttackPlayer& advanced = Player(*home, {92, 0, 32});
    AttackPlayer& free = Player(*home, {88, 0, 35});
    AttackPlayer& marker = Player(*away, {92.5f, 0, 32});
    Seat();
    crosser->PlayerFieldProgress = 0.9f;
    Engine::Random::ScopedTestSource rig([] { return RollBits(0); });

    // Both free: 10 × 0.92 + 10 beats 10 × 0.88 + 10.
    crosser->Body().faces = true;
    CrossingBehaviour first(CrossingArguments{0.0f, 1.0f});
    Tick(first, *crosser);
    EXPECT_FALSE(first.Behave(false)); // facing at once: crossed, and done
    EXPECT_EQ(&advanced, first.Target());

    // Marked by a player half a metre away, the advanced one scores 9.2 against 18.8.
    advanced.Markers.Add(&marker);
    crosser->ballHitAnimationEvent = BallHitAnimationEvent::None;
    crosser->Body().faces = false;
    CrossingBehaviour second(CrossingArguments{0.0f, 1.0f});
    Tick(second, *crosser);
    EXPECT_TRUE(second.Behave(false));
    EXPECT_EQ(&free, second.Target());
    EXPECT_EQ(&free, crosser->PassingTarget);
    EXPECT_EQ(BallHitAnimationEvent::None, crosser->ballHitAnimationEvent);
    EXPECT_EQ(Enums::Acts::Crossing, crosser->CurrentAct);
    EXPECT_FLOAT_EQ(Engine::Time::GameTime() + 0.1f, crosser->NextBehaviour);
    ExpectNear(free.Position() - crosser->Position(), crosser->Body().lastLook);

    // Still active and now facing: the cross goes to where the receiver stands, the crosser is
    // never stopped, and the behaviour lets go.
    crosser->Body().faces = true;
    Tick(second, *crosser);
    EXPECT_FALSE(second.Behave(true));
    EXPECT_EQ(BallHitAnimationEvent::LongBall, crosser->ballHitAnimationEvent);
    ExpectNear(free.Position(), crosser->targetBallHitVector);
    EXPECT_EQ(0, crosser->Body().stops);
}

TEST_F(Crossing, NoCrossWithoutTheBallBelowItsProgressOrWhenActiveWithoutAReceiver) {
    Player(*home, {90, 0, 32});
    Seat();
    crosser->PlayerFieldProgress = 0.9f;
    Engine::Random::ScopedTestSource rig([] { return RollBits(0); });

    CrossingBehaviour cross(CrossingArguments{0.8f, 1.0f});
    home->BallProgress = 0.7f;
    Tick(cross, *crosser);
    EXPECT_FALSE(cross.Behave(false));
    EXPECT_FALSE(cross.Behave(true));

    home->BallProgress = 0.85f;
    ball->HolderPlayer = nullptr;
    Tick(cross, *crosser);
    EXPECT_FALSE(cross.Behave(false));
    EXPECT_EQ(BallHitAnimationEvent::None, crosser->ballHitAnimationEvent);
}

// The group's makers ------------------------------------------------------------------------------

TEST(AttackingBehaviours, TheFactoryBuildsEachClassFromItsEntryAndNothingFromAMismatchedOne) {
    namespace E = Players::Entries;
    for (const Players::BehaviourEntry& entry :
         {E::Shooting(0.75f, 0.5f), E::Plain("ChipShootingBehaviour"), E::PassingInFront(0.8f, true, 5.0f),
          E::Crossing(0.925f, 2.0f)}) {
        SCOPED_TRACE(std::string(entry.typeName));
        const auto behaviour = Players::BehaviourFactory::Create(entry);
        ASSERT_NE(nullptr, behaviour);
        EXPECT_EQ(entry.typeName, behaviour->TypeName());
    }
    EXPECT_EQ(nullptr, Players::BehaviourFactory::Create(E::Plain("ShootingBehaviour")));
    EXPECT_EQ(nullptr, Players::BehaviourFactory::Create({"CrossingBehaviour", Players::PassingArguments{}}));
}

} // namespace
} // namespace Halvex::Tests
