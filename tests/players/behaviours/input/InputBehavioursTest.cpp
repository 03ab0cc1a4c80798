// The user's pass, corner, shot and tackle on a small match: known teammates around the holder,
// flat tuning, recording bodies.

#include "players/behaviours/input/InputBlockRestBehaviour.h"
#include "players/behaviours/input/InputCrossBehaviour.h"
#include "players/behaviours/input/InputShootBehaviour.h"
#include "players/behaviours/input/InputShortPassBehaviour.h"
#include "players/behaviours/input/InputTackleBehaviour.h"
#include "players/behaviours/input/InputThroughtPassBehaviour.h"
#include "players/roles/BehaviourFactory.h"
#include "tests/players/behaviours/attacking/AttackFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::BallHitAnimationEvent;
using Players::PassType;
using Players::PlayerBase;
namespace IB = Halvex::MatchEngine::Players::Behaviours;
using IB::AbstractInputPassBehaviour;
using IB::BaseBehaviour;

/// (cos a, 0, sin a) · distance from `from`: a teammate `degrees` off the +x stick.
Vector3 Off(const Vector3& from, float degrees, float distance) {
    // std::cos and std::sin take radians, hence the conversion. Positive degrees turn toward +z
    // and the height of `from` is kept: Off((40, 0, 30), 10, 20) is about (59.70, 0, 33.47).
    const float a = degrees * Engine::DEG_TO_RAD;
    return from + Vector3(std::cos(a), 0.0f, std::sin(a)) * distance;
}

/// The user's holder at (40, 0, 30) with the ball; every option is offered to the user.
class UserPass : public AttackFixture {
protected:
    // The three options pull against each other. "Hidden" has the highest priority and lists all
    // three pass types but is closed to user input, so a test that gets it back has caught a
    // missing filter. Of the other two, a short pass goes to "Lead" (priority 2 over 1), a long
    // pass fits only "AtFeet" and a through pass only "Lead".
    UserPass() {
        WriteSettings(R"({"ThroughtPassOptions": [
              {"Name": "AtFeet", "IsEnabled": true, "EnableUserInput": true, "Priority": 1,
               "PassTypes": ["ShortPass", "LongPass"]},
              {"Name": "Lead", "IsEnabled": true, "EnableUserInput": true, "Priority": 2,
               "TakerVelocityMultiplier": 1, "PassTypes": ["ShortPass", "ThroughtPass"]},
              {"Name": "Hidden", "IsEnabled": true, "EnableUserInput": false, "Priority": 9,
               "PassTypes": ["ShortPass", "LongPass", "ThroughtPass"]}]})");
        passer = &Player(*home, origin);
    }
    /// Ticks `b` for the passer as the user's player.
    void UserTick(BaseBehaviour& b) {
        // Tick comes first, because the flag is written to the shared tick reached through the
        // behaviour's own player. A plain Tick leaves him as not the user's, so the tests call
        // this again before they ask a user's behaviour a second time.
        Tick(b, *passer);
        b.Player()->SharedTick().isInputControlled = true;
    }
    // Declared below the constructor yet ready in its body, since members are initialised before
    // the constructor body runs.
    const Vector3 origin{40.0f, 0.0f, 30.0f};
    AttackPlayer* passer;
};

TEST_F(UserPass, TheConeTakesTheTeammateNearestTheStickWhenHeHasAnOptionOfTheKind) {
    // A is 10° off the stick, B 20°, C behind; D far beyond the goal line 5° off (no point of
    // his lies on the pitch, so he has no option at all).
    AttackPlayer& a = Player(*home, Off(origin, 10.0f, 20.0f));
    // −20° lies on the −z side: B stands at about (54.10, 0, 24.87), closer to the holder than A,
    // so the straight stick case shows that the angle decides and not the distance.
    AttackPlayer& b = Player(*home, Off(origin, -20.0f, 15.0f));
    AttackPlayer& c = Player(*home, Off(origin, 176.0f, 10.0f));
    Seat();
    const auto mates = home->GamePlayers();
    struct Case {
        const char* name;
        float stickDegrees;
        PassType type;
        const PlayerBase* receiver; // null: no pass
        const char* option;
    };
    const Case cases[] = {
        {"stick straight: A at 10° before B at 20°", 0.0f, PassType::ShortPass, &a, "Lead"},
        {"stick 15° right of B's side: B at 5°", -15.0f, PassType::ShortPass, &b, "Lead"},
        {"cross: only the both-kinds option", 0.0f, PassType::LongPass, &a, "AtFeet"},
        {"through pass: the lead", 0.0f, PassType::ThroughtPass, &a, "Lead"},
        {"stick backwards: C at 4°", 180.0f, PassType::ShortPass, &c, "Lead"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The stick is passed as a unit vector, and angles count from it, not from +x. With the
        // stick at −15°, A is 25° off and B 5°, so B wins; at 180°, C at 176° is only 4° off.
        const PlayerBase::PassTarget t =
            AbstractInputPassBehaviour::FindReceiver(*passer, Off({0, 0, 0}, k.stickDegrees, 1.0f), mates, k.type);
        // ASSERT leaves the whole test at a mismatch, so the cases after it are not run.
        ASSERT_EQ(k.receiver != nullptr, t.IsValid());
        EXPECT_EQ(k.receiver, t.actualTarget);
        EXPECT_EQ(std::string(k.option), t.optionName);
    }
}

TEST_F(UserPass, TheNearestTeammateWithoutAnOptionMeansNoPassAndTheNextOneIsNeverTried) {
    // D 10° off but beyond the far goal line: none of his points is on the pitch.
    AttackPlayer& d = Player(*home, Off(origin, 10.0f, 64.0f));
    // This teammate, at about (54.10, 0, 35.13), is on the pitch and 20° off the stick, so he
    // would be the receiver if the search went on past D.
    Player(*home, Off(origin, 20.0f, 15.0f));
    Seat();
    // Guards the set-up: 40 + 64·cos 10° is about 103.03, past the goal line at x = 100. With D on
    // the pitch the refusal below would test something else.
    ASSERT_GT(d.Position().x, 100.0f);
    const auto t = AbstractInputPassBehaviour::FindReceiver(*passer, {1, 0, 0}, home->GamePlayers(),
                                                            PassType::ShortPass);
    EXPECT_FALSE(t.IsValid());
}

// One teammate stands on either side of the line straight behind, so the limit is checked for both
// signs of the angle. C at 176° is chosen in the cone test only because the stick itself points
// backwards there.
TEST_F(UserPass, TeammatesAtOrBeyond175DegreesAreNeverChosen) {
    Player(*home, Off(origin, 175.5f, 15.0f));
    Player(*home, Off(origin, -176.0f, 15.0f));
    Seat();
    EXPECT_FALSE(AbstractInputPassBehaviour::FindReceiver(*passer, {1, 0, 0}, home->GamePlayers(),
                                                          PassType::ShortPass)
                     .IsValid());
}

// One press spans two ticks. The first Behave uses up the trigger, stores receiver and point in
// passTarget and returns true while he turns. The second has no press to go on, only the stored
// passTarget, and kicks once the body faces the point.
TEST_F(UserPass, APressTurnsThenKicksToTheChosenReceiverAndClearsThePass) {
    AttackPlayer& a = Player(*home, Off(origin, 10.0f, 20.0f));
    Seat();
    Holds(*passer);
    IB::InputShortPassBehaviour pass;
    pass.SetInputDirection({1, 0, 0});
    pass.SetIsTriggered(true);
    passer->Body().faces = false;
    UserTick(pass);
    EXPECT_TRUE(pass.Behave(true)) << "turning to the point";
    EXPECT_FALSE(pass.IsTriggered());
    ASSERT_TRUE(pass.passTarget.IsValid());
    EXPECT_EQ(&a, pass.passTarget.actualTarget);
    EXPECT_EQ(BallHitAnimationEvent::None, passer->ballHitAnimationEvent);
    EXPECT_EQ(Enums::Acts::InputPass, passer->CurrentAct);

    // Copied before the second Behave, because the kick clears passTarget and the point could then
    // no longer be compared with targetBallHitVector.
    const Vector3 point = pass.passTarget.position;
    passer->Body().faces = true;
    UserTick(pass);
    EXPECT_TRUE(pass.Behave(true));
    EXPECT_EQ(&a, passer->PassingTarget);
    EXPECT_NE(BallHitAnimationEvent::None, passer->ballHitAnimationEvent) << "the kick is under way";
    EXPECT_NEAR(0.0f, Engine::Distance(point, passer->targetBallHitVector), 1e-4f);
    EXPECT_FALSE(pass.passTarget.IsValid());
}

TEST_F(UserPass, WithoutTheBallOrControlThePassEndsAtOnceAndForgetsWhatItChose) {
    Player(*home, Off(origin, 10.0f, 20.0f));
    Seat();
    Holds(*passer);
    IB::InputCrossBehaviour cross;
    cross.SetInputDirection({1, 0, 0});
    // Not facing the point keeps him turning, so the chosen target is still stored when the ball
    // is lost below.
    passer->Body().faces = false;
    cross.SetIsTriggered(true);
    UserTick(cross);
    ASSERT_TRUE(cross.Behave(true));
    ASSERT_TRUE(cross.passTarget.IsValid());

    // The ball is lost while he turns: the chosen pass goes with it.
    ball->HolderPlayer = nullptr;
    // Possession is recorded twice, in the ball's HolderPlayer and in the player's IsHoldingBall.
    // Both are cleared so that the two agree.
    passer->IsHoldingBall = false;
    UserTick(cross);
    EXPECT_FALSE(cross.Behave(true));
    EXPECT_FALSE(cross.passTarget.IsValid());

    // A press on a tick that is not the user's is refused and used up as well, so it cannot start
    // a pass once the player is the user's again.
    cross.SetIsTriggered(true);
    Tick(cross, *passer); // not the user's player
    EXPECT_FALSE(cross.Behave(false));
    EXPECT_FALSE(cross.IsTriggered());
    UserTick(cross);
    EXPECT_FALSE(cross.Behave(false)) << "neither triggered nor active";
}

TEST_F(UserPass, TheCornerAimsInFrontOfTheGoalPulledToTheNearestTeammate) {
    struct Case {
        const char* name;
        Engine::Vector2 draw;
        Vector3 mate;
        Vector3 expected;
    };
    // Goal at (100, 0, 30), attacking +x: the base point is (90.85, 0, 30). The kicker stands at
    // the corner (100, 0, 0).
    const Vector3 kicker(100.0f, 0.0f, 0.0f);
    // The draw is added to the x and z of the base point, and the final 7 m run along the line
    // from kicker to mate. In the first case that line is 41.23 long, so the push is (−1.70, 0,
    // 6.79) and the aim about (88.47, 0, 44.79); the second ends at about (84.37, 0, 39.70).
    const Case cases[] = {
        // aim (90.85, 0, 30) → 80 % to (90, 0, 40) = (90.17, 0, 38); + 7 along (−10, 0, 40)/|…|
        {"no draw", {0.0f, 0.0f}, {90.0f, 0.0f, 40.0f},
         Vector3(90.17f, 0.0f, 38.0f) + Engine::Normalized(Vector3(-10.0f, 0.0f, 40.0f)) * 7.0f},
        // aim (82.85, 0, 46) → 80 % to (88, 0, 30) = (86.97, 0, 33.2); + 7 along (−12, 0, 30)/|…|
        {"drawn (−8, 16)", {-8.0f, 16.0f}, {88.0f, 0.0f, 30.0f},
         Vector3(86.97f, 0.0f, 33.2f) + Engine::Normalized(Vector3(-12.0f, 0.0f, 30.0f)) * 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttackPlayer& mate = Player(*home, c.mate);
        // Only this case's mate is handed in, so the one made for the earlier case cannot be
        // picked as the nearest.
        PlayerBase* mates[] = {&mate};
        const Vector3 aim =
            AbstractInputPassBehaviour::CornerAimPoint({100, 0, 30}, {1, 0, 0}, c.draw, kicker, mates);
        EXPECT_NEAR(c.expected.x, aim.x, 1e-3f);
        EXPECT_NEAR(c.expected.z, aim.z, 1e-3f);
    }
}

TEST_F(UserPass, ACornerTakerCrossesOnAnyPassButShootsNever) {
    Player(*home, {92, 0, 30});
    Seat();
    passer->SetPosition({100, 0, 0});
    Holds(*passer);
    // With this flag the same press and held ball give no shot, and the short pass becomes a
    // corner cross although no stick direction was set.
    passer->IsCornerHolder = true;
    IB::InputShootBehaviour shot;
    shot.SetIsTriggered(true);
    UserTick(shot);
    EXPECT_FALSE(shot.Behave(true));
    EXPECT_EQ(BallHitAnimationEvent::None, passer->ballHitAnimationEvent);

    IB::InputShortPassBehaviour pass;
    pass.SetIsTriggered(true);
    UserTick(pass);
    EXPECT_TRUE(pass.Behave(true));
    EXPECT_NE(BallHitAnimationEvent::None, passer->ballHitAnimationEvent) << "the corner cross";
    // The bound is loose because the test does not fix the draw. With a zero draw and the mate at
    // (92, 0, 30) the aim would be about (89.97, 0, 36.76), some 7 m from the base point.
    EXPECT_LT(Engine::Distance(pass.cornerTarget, Vector3(90.85f, 0.0f, 30.0f)), 30.0f);
}

TEST_F(UserPass, TheShotTurnsToTheGoalPointAndShootsAtIt) {
    Seat();
    passer->SetPosition({80, 0, 30});
    Holds(*passer);
    IB::InputShootBehaviour shot;
    shot.SetIsTriggered(true);
    passer->Body().faces = false;
    UserTick(shot);
    EXPECT_TRUE(shot.Behave(true));
    ASSERT_TRUE(shot.shootingTarget.first);
    EXPECT_EQ("GoalNet2Point0", shot.shootingTarget.first->Name());
    // The direction is the full vector from the holder at (80, 0, 30) to a point at (100, 1, 30),
    // not a unit vector.
    EXPECT_NEAR(0.0f, Engine::Distance(Vector3(20, 1, 0), shot.shootingDir), 1e-4f);
    EXPECT_EQ(Enums::Acts::InputShoot, passer->CurrentAct);

    passer->Body().faces = true;
    UserTick(shot);
    EXPECT_TRUE(shot.Behave(true));
    ASSERT_NE(BallHitAnimationEvent::None, passer->ballHitAnimationEvent);
    const Vector3 v = passer->targetBallHitVector;
    EXPECT_GT(v.x, 0.0f) << "towards the goal";
    // The factor 0.2 allows about 11° to either side, which is 4 m across at the 20 m to the goal.
    EXPECT_LT(std::fabs(v.z), 0.2f * v.x) << "at its middle";
    EXPECT_FALSE(shot.shootingTarget.first) << "a shot taken forgets its point";
}

TEST_F(UserPass, AShotGivenUpForgetsItsPoint) {
    Seat();
    passer->SetPosition({80, 0, 30});
    Holds(*passer);
    IB::InputShootBehaviour shot;
    shot.SetIsTriggered(true);
    passer->Body().faces = false;
    UserTick(shot);
    ASSERT_TRUE(shot.Behave(true));
    // He is still turning and has not kicked, so it is the loss of the ball that must clear the
    // point here, not a shot taken.
    ball->HolderPlayer = nullptr;
    passer->IsHoldingBall = false;
    UserTick(shot);
    EXPECT_FALSE(shot.Behave(true));
    EXPECT_FALSE(shot.shootingTarget.first);
}

/// The user's defender at (40, 0, 30); an opponent on the ball comes at him from +x.
class UserTackle : public UserPass {};

TEST_F(UserTackle, HeSlidesInOnlyWhenTheHolderComesAtHimWithinReach) {
    struct Case {
        const char* name;
        float holderX;
        Vector3 holderDirection;
        Tactics::TeamBehaviour team;
        bool acts;
        Enums::Acts act;
    };
    // The defender is at x = 40, so the reach ends somewhere between 1.2 and 1.4 m. At the same
    // 1.2 m, a holder running away or across brings the approach instead of the slide. Behave
    // returns true for both acts; only the attacking side gets false, with the act left as it was.
    const Case cases[] = {
        {"coming at him, 1.2 m", 41.2f, {-1, 0, 0}, Tactics::TeamBehaviour::Defending, true, Enums::Acts::Tackling},
        {"coming at him, 1.4 m", 41.4f, {-1, 0, 0}, Tactics::TeamBehaviour::Defending, true,
         Enums::Acts::GoingToTackle},
        {"running away, 1.2 m", 41.2f, {1, 0, 0}, Tactics::TeamBehaviour::Defending, true,
         Enums::Acts::GoingToTackle},
        {"across, 1.2 m", 41.2f, {0, 0, 1}, Tactics::TeamBehaviour::Defending, true, Enums::Acts::GoingToTackle},
        {"his side attacks", 41.2f, {-1, 0, 0}, Tactics::TeamBehaviour::Attacking, false, Enums::Acts::Nothing},
    };
    AttackPlayer& holder = Player(*away, {41.2f, 0, 30});
    Seat();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holder.SetPosition({c.holderX, 0, 30});
        Runs(holder, c.holderDirection, 0.0f);
        Holds(holder);
        // Reset for each case, or the act of the case before would still stand in the last one,
        // which expects Nothing.
        passer->CurrentAct = Enums::Acts::Nothing;
        passer->Body().physics = true;
        IB::InputTackleBehaviour tackle;
        tackle.SetIsTriggered(true);
        UserTick(tackle);
        // Set after UserTick and just before Behave, so that this case's team behaviour is the one
        // in force.
        tackle.Player()->SharedTick().teamBehaviour = c.team;
        EXPECT_EQ(c.acts, tackle.Behave(true));
        EXPECT_EQ(c.act, passer->CurrentAct);
    }
}

TEST_F(UserTackle, NoTackleWhileHisOwnSideHasTheBall) {
    AttackPlayer& mate = Player(*home, {45, 0, 30});
    Seat();
    Holds(mate);
    IB::InputTackleBehaviour tackle;
    tackle.SetIsTriggered(true);
    UserTick(tackle);
    EXPECT_FALSE(tackle.Behave(true));
    // The second refusal has another cause: first a teammate has the ball, now the defender
    // himself. No new press is made in between.
    Holds(*passer);
    UserTick(tackle);
    EXPECT_FALSE(tackle.Behave(true));
    EXPECT_FALSE(tackle.IsTriggered()) << "holding the ball himself ends the order";
}

TEST(InputBehaviours, TheFactoryMakesEachAndTheBlockHoldsOnlyTheUsersPlayer) {
    for (const char* name : {"InputTackleBehaviour", "InputCrossBehaviour", "InputShortPassBehaviour",
                             "InputThroughtPassBehaviour", "InputShootBehaviour", "InputBlockRestBehaviour"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Players::BehaviourFactory::Has(name));
        // An entry with NoArguments is enough to build any of the six, and TypeName must give back
        // the name it was made from.
        auto made = Players::BehaviourFactory::Create(Players::BehaviourEntry{name, Players::NoArguments{}});
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(name, made->TypeName());
    }
    IB::InputBlockRestBehaviour block;
    // Asked before Bind, the block answers false, so an unbound block holds nobody.
    EXPECT_FALSE(block.Behave(false));
    Players::Behaviours::BehaviourContext userTick;
    userTick.isInputControlled = true;
    // Binding a null player shows that the answer rests on the tick's isInputControlled and needs
    // no player.
    block.Bind(nullptr, userTick);
    EXPECT_TRUE(block.Behave(false));
}

} // namespace
} // namespace Halvex::Tests
