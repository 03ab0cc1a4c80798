/*
 * Covers how positioning behaviours are made and how one hands over to another. The first test
 * creates them through the factory and checks type names and arguments. The second drives a
 * player's whole behaviour list over several ticks, so activation, forcing and the order of turns
 * work together instead of one behaviour being asked alone.
 */
#include "players/behaviours/positioning/JoinTheAttackBehaviour.h"
#include "players/behaviours/positioning/PassAndRunBehaviour.h"
#include "players/roles/BehaviourFactory.h"
#include "tests/players/behaviours/positioning/PositioningFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Players::BehaviourFactory;
using Players::JoinTheAttackCurve;
using Players::Behaviours::BaseBehaviour;
using Players::Behaviours::JoinTheAttackBehaviour;
using Players::Behaviours::PassAndRunBehaviour;

using PositioningGroup = PositioningFixture;

TEST_F(PositioningGroup, EveryPositioningClassIsMadeByItsOwnNameAndTheJoinRunTakesItsArguments) {
    for (const char* name : {"TacticalPositioningBehaviour", "DefensiveTacticalPositioningBehaviour",
                             "StrikerTacticalPositioningBehaviour", "BecomeAPassOptionBehaviour",
                             "PassAndRunBehaviour", "RunBehindDefenseLineBehaviour", "MarkTheLastGuy",
                             "IsInOffsideBehaviour", "OurGKDegageBehaviour", "OpponentGKDegageBehaviour"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<BaseBehaviour> made = BehaviourFactory::Create(Players::Entries::Plain(name));
        // A fatal check, since the next line dereferences the pointer.
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(name, made->TypeName());
    }
    // The two numbers differ, so arguments passed in the wrong order would show in the checks
    // below.
    const std::unique_ptr<BaseBehaviour> made = BehaviourFactory::Create(
        Players::Entries::JoinTheAttack(JoinTheAttackCurve::GoalFocused, 0.25f, 0.65f));
    const auto* join = dynamic_cast<const JoinTheAttackBehaviour*>(made.get());
    ASSERT_NE(nullptr, join);
    EXPECT_EQ("JoinTheAttackBehaviour", join->TypeName());
    EXPECT_EQ(JoinTheAttackCurve::GoalFocused, join->Curve());
    EXPECT_FLOAT_EQ(0.25f, join->BallToOffsideLinePercentage());
    EXPECT_FLOAT_EQ(0.65f, join->JoinPower());
}

/// What a return pass activates on the passer while his run holds him.
class Receiver : public ScriptedBehaviour {};

// A forced run must give way within one tick: activated before 10.0, acting at 10.1, replaced
// before 10.2, and by 10.3 the new behaviour is the one asked.
TEST_F(PositioningGroup, ARunAfterThePassThatIsReplacedByAnActivationLetsTheNewBehaviourAct) {
    std::vector<std::unique_ptr<BaseBehaviour>> list;
    list.push_back(std::make_unique<PassAndRunBehaviour>());
    auto receiver = std::make_unique<Receiver>();
    std::vector<std::string> journal;
    receiver->journal = &journal;
    // The receiver accepts whatever it is asked, so if it fails to act, the cause is the run still
    // holding the player.
    receiver->answer = [](bool) { return true; };
    list.push_back(std::move(receiver));
    // The player is built by hand because the fixture's own helper gives its players an empty
    // behaviour list. The lines below repeat the setup he needs from it: physics, attack
    // direction, place and team list.
    players.push_back(
        std::make_unique<SpotPlayer>(*home, PlayerAssets::Card(Data::Positions::CB, 20), std::move(list)));
    SpotPlayer& passer = *players.back();
    passer.Body().physics = true;
    passer.toGoalXDirection = 1.0f;
    Place(passer, {40.0f, 0.0f, 20.0f});
    homePlayers.push_back(&passer);
    Holds(&Home({60.0f, 0.0f, 30.0f}));
    // Counted from the end, where the two behaviours pushed above stand in their order.
    auto* run = dynamic_cast<PassAndRunBehaviour*>(passer.Behaviours()[passer.Behaviours().size() - 2]);
    ASSERT_NE(nullptr, run);

    // Every behaviour gets the tick's context before any is processed. The journal is emptied
    // first, so it shows the calls of the latest tick alone.
    auto tick = [&](float at) {
        time = at;
        for (BaseBehaviour* b : passer.Behaviours()) {
            b->SetBehaviour(passer, TickOf(passer));
        }
        journal.clear();
        passer.ProcessBehaviours(at);
    };
    passer.ActivateBehaviour("PassAndRunBehaviour");
    tick(10.0f);
    EXPECT_TRUE(run->ForceBehaviour);
    tick(10.1f);
    EXPECT_EQ(Enums::Acts::PassAndRun, passer.CurrentAct);

    // A return pass makes him its receiver while the run still holds him.
    passer.ActivateBehaviour("Receiver");
    tick(10.2f);
    EXPECT_FALSE(run->ForceBehaviour) << "the replaced run lets him go";
    tick(10.3f);
    // Exactly one entry, with true for already active: the receiver was asked once and as the
    // active behaviour.
    EXPECT_EQ(std::vector<std::string>{"Receiver(true)"}, journal);
}

} // namespace
} // namespace Halvex::Tests
