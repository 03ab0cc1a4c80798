/*
 * Checks the questions a behaviour asks about the match: whether play is normal, whether a point
 * or the ball stays on the pitch, who has the ball, and whether its traces are logged. The fixture
 * builds a small match and hands the behaviour its tick through SetBehaviour. The tests then
 * change the ball, the players or the tick in place and call the helpers directly. No test steps
 * the world, so the answers follow from the state set just before.
 */
#include "engine/physics/RigidBody.h"
#include "match/GameTeam.h"
#include "match/MatchTeam.h"
#include "match/balls/Ball.h"
#include "tests/players/PlayerTestKit.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Tactics::TeamBehaviour;

/// Two sides of one player each plus a keeper, a ball with a body, and a behaviour of the first
/// side's outfield player that has been given a tick on a 100 × 60 pitch.
class BehaviourHelpers : public HeadlessWorld {
protected:
    BehaviourHelpers() {
        sideA = &Make("A").AddComponent<GameTeam>();
        sideB = &Make("B").AddComponent<GameTeam>();
        auto& ballObject = Make("Ball");
        body = &ballObject.AddComponent<Engine::Physics::RigidBody>();
        body->SetUseGravity(false);
        ball = &ballObject.AddComponent<Balls::Ball>();
        ball->SetPosition({50.0f, 0.0f, 30.0f});

        // Filled with push_back because a braced list would have to copy its unique_ptr elements,
        // which cannot be copied.
        std::vector<std::unique_ptr<Players::Behaviours::BaseBehaviour>> list;
        list.push_back(std::make_unique<Pass>());
        me = std::make_unique<ListedPlayer>(*sideA, PlayerAssets::Card(Data::Positions::CB), std::move(list));
        ownKeeper = Keeper(*sideA);
        theirKeeper = Keeper(*sideB);
        opponent = std::make_unique<ListedPlayer>(
            *sideB, PlayerAssets::Card(Data::Positions::ST),
            std::vector<std::unique_ptr<Players::Behaviours::BaseBehaviour>>{});

        Players::TickContext tick;
        tick.fieldEndX = 100;
        // The pitch's second side bounds z, not y: in these vectors y is the height.
        tick.fieldEndY = 60;
        tick.ball = ball;
        behaviour().SetBehaviour(*me, tick);
    }
    std::unique_ptr<ListedPlayer> Keeper(GameTeam& side) {
        auto k = std::make_unique<ListedPlayer>(
            side, PlayerAssets::Card(Data::Positions::GK),
            std::vector<std::unique_ptr<Players::Behaviours::BaseBehaviour>>{});
        return k;
    }
    // The cast relies on the Pass being first in the list of `me`; a behaviour of an unrelated
    // type there would throw std::bad_cast.
    ScriptedBehaviour& behaviour() { return dynamic_cast<ScriptedBehaviour&>(*me->Behaviours()[0]); }

    // Declared before the players, so it is ready before the constructor asks for cards and is
    // destroyed after the players that use them.
    PlayerAssets assets;
    GameTeam* sideA = nullptr;
    GameTeam* sideB = nullptr;
    Engine::Physics::RigidBody* body = nullptr;
    Balls::Ball* ball = nullptr;
    std::unique_ptr<ListedPlayer> me;
    std::unique_ptr<ListedPlayer> ownKeeper;
    std::unique_ptr<ListedPlayer> theirKeeper;
    std::unique_ptr<ListedPlayer> opponent;
};

TEST_F(BehaviourHelpers, OnlyNormalPlayIsRoughlyValid) {
    struct Case {
        TeamBehaviour behaviour;
        bool valid;
    };
    for (const Case c :
         {Case{TeamBehaviour::Defending, true}, Case{TeamBehaviour::Attacking, true},
          Case{TeamBehaviour::BallChasing, true}, Case{TeamBehaviour::WaitingForTeamGK, false},
          Case{TeamBehaviour::WaitingForOpponentGK, false}, Case{TeamBehaviour::TeamThrowIn, false},
          Case{TeamBehaviour::OpponentThrowIn, false}}) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        // Written into the player's own shared tick, so the behaviour sees the new value without
        // another SetBehaviour.
        behaviour().Player()->SharedTick().teamBehaviour = c.behaviour;
        EXPECT_EQ(c.valid, behaviour().IsRoughValidated());
    }
}

TEST_F(BehaviourHelpers, PitchBoundsWithAMarginAndKeepingInside) {
    // The margin widens the pitch on both sides and its edge counts as inside: x may go down to -2
    // and z up to 60 + 2 = 62.
    EXPECT_TRUE(behaviour().IsPositionInField({-2.0f, 5.0f, 62.0f}, 2.0f));
    EXPECT_FALSE(behaviour().IsPositionInField({-2.01f, 0.0f, 30.0f}, 2.0f));
    EXPECT_FALSE(behaviour().IsPositionInField({50.0f, 0.0f, 60.5f}, 0.0f));
    Vector3 p(-3.0f, 4.0f, 70.0f);
    // Clamps the vector in place: x goes from -3 to 0 and z from 70 to 60, while the height of 4
    // is kept.
    behaviour().KeepInField(p);
    EXPECT_EQ(Vector3(0.0f, 4.0f, 60.0f), p);
}

TEST_F(BehaviourHelpers, ABallGoesOutsideOnlyWhenFastOffThePitchAndOutOfReach) {
    struct Case {
        const char* name;
        Vector3 velocity;
        Vector3 playerAt;
        bool out;
    };
    // The ball starts at z = 30. At 12 m/s it lands 66 m from a player at z = 0 but 46 m from one
    // at z = 20. At 9 m/s it reaches 30 + 27 = 57, still short of 60.
    const Case cases[] = {
        {"4.9 m/s straight out", {0.0f, 0.0f, 4.9f}, {50.0f, 0.0f, 0.0f}, false},
        // 3 s at 12 m/s: 36 m, lands at z = 66, off the pitch.
        {"fast and out, player far", {0.0f, 0.0f, 12.0f}, {50.0f, 0.0f, 0.0f}, true},
        {"fast and out, player can get there", {0.0f, 0.0f, 12.0f}, {50.0f, 0.0f, 20.0f}, false},
        {"fast but stays on the pitch", {0.0f, 0.0f, 9.0f}, {0.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body->SetVelocity(c.velocity);
        me->SetPosition(c.playerAt);
        EXPECT_EQ(c.out, behaviour().IsTheBallGoingOutside());
    }
}

TEST_F(BehaviourHelpers, AttackingWithoutTheBallFollowsWhoHoldsOrHeldIt) {
    struct Case {
        const char* name;
        Players::PlayerBase* holder;
        Players::PlayerBase* lastHolder;
        bool attack;
    };
    // A present holder outweighs the last one: with an opponent on the ball the answer is no,
    // although `me` held it before. The last holder decides when the ball is loose.
    const Case cases[] = {
        {"I hold it", me.get(), nullptr, false},
        {"a teammate holds it", ownKeeper.get(), nullptr, true},
        {"an opponent holds it", opponent.get(), me.get(), false},
        {"loose, nobody held it", nullptr, nullptr, true},
        {"loose, we held it last", nullptr, ownKeeper.get(), true},
        {"loose, they held it last", nullptr, opponent.get(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ball->HolderPlayer = c.holder;
        // Both fields are set in every round, null included, so no case inherits a holder from the
        // one before.
        ball->LastHolder = c.lastHolder;
        EXPECT_EQ(c.attack, behaviour().ShouldIAttackWhenNotHoldingTheBall());
    }
    // The players are members of this fixture and are destroyed before its base class, so the ball
    // lets go of them while they still exist.
    ball->ForgetPlayers();
}

TEST_F(BehaviourHelpers, AKeeperProtectsTheBallOnlyInHand) {
    ball->HolderPlayer = ownKeeper.get();
    EXPECT_FALSE(behaviour().IsOurGoalKeeperHasTheBallWithProtection()) << "at his feet";
    ownKeeper->IsGKUntouchable = true;
    EXPECT_TRUE(behaviour().IsOurGoalKeeperHasTheBallWithProtection());
    EXPECT_FALSE(behaviour().IsOpponentGoalKeeperHasTheBallWithProtection());
    ball->HolderPlayer = theirKeeper.get();
    // Our keeper's flag is still set here, so the last check also shows that the flag counts only
    // for the keeper who holds the ball.
    theirKeeper->IsGKUntouchable = true;
    EXPECT_TRUE(behaviour().IsOpponentGoalKeeperHasTheBallWithProtection());
    EXPECT_FALSE(behaviour().IsOurGoalKeeperHasTheBallWithProtection());
    ball->ForgetPlayers();
}

TEST_F(BehaviourHelpers, TracesNeedTheBodysDebugger) {
    behaviour().Log("looking");
    EXPECT_EQ(0, LogLines().Count("[Pass] -> looking"));
    // The same text is logged before and after the switch; a count of exactly 1 shows that the
    // earlier call was dropped, not held back.
    me->Body().debugger = true;
    behaviour().Log("looking");
    EXPECT_EQ(1, LogLines().Count("[Pass] -> looking"));
}

} // namespace
} // namespace Halvex::Tests
