/*
 * Drives kicks, first touches, shoulder duels, slide tackles and lock-outs through player bodies
 * and checks what each leaves behind. A kick runs in two phases: Pass or Shoot picks a clip and
 * marks a hit as pending, then the contact frame brings BallHitEvent, which adjusts the target and
 * lets the ball go. Duels and won tackles end in events, a loose ball and players whose physics is
 * off for a while. The tests read the ball's holder, the pending hit, the physics flag and a
 * journal of events; some skip the animation and call BallHitEvent themselves.
 */
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/Tags.h"
#include "players/playercontroller/KickFoot.h"
#include "tests/players/BodyFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Halvex::Events::EventManager;
using Players::BallHitAnimationEvent;
using Players::PlayerAnimatorVariable;
using Players::PlayerBase;

/// Writes "<event>:<player name>" for the duel and tackle events.
class EventJournal {
public:
    // Registers this object by address and keeps a reference to the list, so the journal must be
    // destroyed before the list; tests declare the list first, which gives that order.
    explicit EventJournal(std::vector<std::string>& lines) : lines_(lines) {
        EventManager::Subscribe(this, &EventJournal::Win);
        EventManager::Subscribe(this, &EventJournal::Loss);
        EventManager::Subscribe(this, &EventJournal::Tackled);
        EventManager::Subscribe(this, &EventJournal::Slide);
        EventManager::Subscribe(this, &EventJournal::Disbalanced);
    }
    // Mirrors the constructor pair by pair; a handler left behind would be called on a dead
    // object.
    ~EventJournal() {
        EventManager::UnSubscribe(this, &EventJournal::Win);
        EventManager::UnSubscribe(this, &EventJournal::Loss);
        EventManager::UnSubscribe(this, &EventJournal::Tackled);
        EventManager::UnSubscribe(this, &EventJournal::Slide);
        EventManager::UnSubscribe(this, &EventJournal::Disbalanced);
    }
    // A copy would not be subscribed, yet its destructor would unsubscribe, so copying is ruled
    // out.
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    void Win(const MatchEngine::Events::PlayerWinTheBallEvent* e) { Add("Win", e->Player); }
    void Loss(const MatchEngine::Events::PlayerLossTheBallEvent* e) { Add("Loss", e->Player); }
    void Tackled(const MatchEngine::Events::PlayerTackledEvent* e) { Add("Tackled", e->Player); }
    void Slide(const MatchEngine::Events::PlayerSlideTackleEvent* e) { Add("Slide", e->Player); }
    void Disbalanced(const MatchEngine::Events::PlayerDisbalancedEvent* e) { Add("Disbalanced", e->Player); }

private:
    // Writes "?" when the event has no player or his body is gone, so the list comparison fails
    // instead of the test crashing.
    void Add(const char* what, PlayerBase* p) {
        lines_.push_back(std::string(what) + ":" + (p != nullptr && p->body ? p->body.Get()->Name() : "?"));
    }
    std::vector<std::string>& lines_;
};

class KickTest : public BodyTest {
protected:
    // Sets the name on the body because the journal reads it from there, and turns physics on so
    // that a later lock-out shows as a change.
    std::unique_ptr<PlayerBase> Named(GameTeam* side, const std::string& name, int skills = 50,
                                      Data::Positions position = Data::Positions::ST) {
        auto p = Player(side, skills, position);
        p->body.Get()->SetName(name);
        p->PlayerController()->SetPhysicsEnabled(true);
        return p;
    }
    std::string PlayingKick(PlayerBase& p) {
        Engine::Animator& a = Anim(p);
        return a.IsInTransition(0) ? a.CurrentTransitionName(0) + " -> " + a.CurrentStateName(0)
                                   : a.CurrentStateName(0);
    }
};

// The two-phase kick --------------------------------------------------------------------------

TEST_F(KickTest, APassLeavesTheFootAtTheContactFrameAndNotBefore) {
    auto passer = Named(home, "Passer");
    passer->SetPosition({50.0f, 0.0f, 30.0f});
    ball->Hold(passer.get());
    Step(2);
    ASSERT_TRUE(passer->Pass({50.0f, 0.0f, 50.0f}, 1.0f));
    EXPECT_EQ(BallHitAnimationEvent::Pass, passer->ballHitAnimationEvent);
    // The state plays the footed clip of the kick chosen.
    const std::string kick = Engine::EnumName(Players::PlayerController::FootedAnim(
        passer->latestHitAnim, Vector3(0.0f, 0.0f, 20.0f), passer->PlayerController()->Forward()));
    Engine::Animator& animator = Anim(*passer);

    int frames = 0;
    float lastTime = -1.0f;
    // The clip time is read before each step, so when the loop ends lastTime belongs to the last
    // frame with the ball still held. The limit of 120 frames turns a kick that never lands into a
    // failed assertion.
    while (ball->HolderPlayer == passer.get() && frames < 120) {
        // While a cross-fade runs, the kick is the state being entered, so the next state is the
        // one to read.
        const Engine::AnimatorStateInfo s =
            animator.IsInTransition(0) ? animator.NextState(0) : animator.CurrentState(0);
        // -1 stands for a frame in which the kick clip is not playing; it passes the check against
        // 0.38 below.
        lastTime = s.IsName(kick) ? s.normalizedTime : -1.0f;
        Step();
        ++frames;
    }
    ASSERT_EQ(nullptr, ball->HolderPlayer) << "the ball never left the foot";
    // Still held in every frame before the contact frame, released in the frame that crossed it.
    EXPECT_GT(frames, 5);
    EXPECT_LT(lastTime, 0.38f);
    const Engine::AnimatorStateInfo now =
        animator.IsInTransition(0) ? animator.NextState(0) : animator.CurrentState(0);
    EXPECT_TRUE(now.IsName(kick)) << PlayingKick(*passer);
    // Together with lastTime this brackets the contact frame: under 0.38 of the clip in the last
    // held frame, at or past 0.38 in the frame of release.
    EXPECT_GE(now.normalizedTime, 0.38f);
    EXPECT_EQ(BallHitAnimationEvent::None, passer->ballHitAnimationEvent);
}

TEST_F(KickTest, NoKickWithoutTheBallOrWhileAKickBlockerPlays) {
    auto p = Named(home, "P");
    EXPECT_FALSE(p->Shoot({0.0f, 0.0f, 20.0f}));
    ball->Hold(p.get());
    ASSERT_TRUE(Anim(*p).Play("Tackling"));
    Step();
    EXPECT_FALSE(p->Shoot({0.0f, 0.0f, 20.0f}));
    EXPECT_EQ(BallHitAnimationEvent::None, p->ballHitAnimationEvent);
}

TEST_F(KickTest, AKickThatCannotStartIsRefusedAndNothingIsPending) {
    auto p = Named(home, "P");
    ball->Hold(p.get());
    // An inactive model takes no trigger: the kick would wait for a contact frame forever.
    Anim(*p).GetObject().SetActive(false);
    EXPECT_FALSE(p->Pass({50.0f, 0.0f, 50.0f}, 1.0f));
    EXPECT_EQ(BallHitAnimationEvent::None, p->ballHitAnimationEvent);
}

TEST_F(KickTest, AKickWhoseContactFrameNeverComesIsGivenUp) {
    auto p = Named(home, "P");
    ball->Hold(p.get());
    ASSERT_TRUE(p->Shoot({0.0f, 5.0f, 20.0f}));
    // The clip is cut short by another state before its contact frame.
    Anim(*p).ResetTrigger(Engine::EnumName(p->latestHitAnim));
    Anim(*p).Play("Locomotion");
    Players::TickContext tick;
    // The same tick goes into both Behave calls, so the different outcomes come from the time
    // RunFor lets pass, not from tick.time.
    tick.time = Engine::Time::GameTime();
    tick.deltaTime = 1.0f / 60.0f;
    RunFor(1.0);
    p->Behave(tick);
    EXPECT_EQ(BallHitAnimationEvent::Shoot, p->ballHitAnimationEvent) << "inside the bound";
    // After 1 s the kick is still pending, after 3 s in all it is dropped, so the bound lies in
    // between.
    RunFor(2.0);
    p->Behave(tick);
    EXPECT_EQ(BallHitAnimationEvent::None, p->ballHitAnimationEvent);
}

struct SecondPhaseCase {
    const char* name;
    PlayerAnimatorVariable anim;
    bool throwIn;
    Vector3 target;
    Vector3 expected;
};

class KickSecondPhase : public KickTest, public ::testing::WithParamInterface<SecondPhaseCase> {};

TEST_P(KickSecondPhase, TargetAtTheContactFrame) {
    const SecondPhaseCase c = GetParam();
    auto p = Named(home, "P");
    p->SetPosition({10.0f, 0.0f, 10.0f});
    ball->Hold(p.get());
    ASSERT_TRUE(p->Pass(c.target, 1.0f));
    p->IsThrowHolder = c.throwIn;
    // Forced only after Pass has run, because Pass picks a clip of its own and would overwrite
    // this one.
    p->latestHitAnim = c.anim;
    p->BallHitEvent();
    EXPECT_NEAR(c.expected.x, p->targetBallHitVector.x, 1e-4f);
    EXPECT_NEAR(c.expected.z, p->targetBallHitVector.z, 1e-4f);
    EXPECT_EQ(nullptr, ball->HolderPlayer);
    EXPECT_FALSE(p->IsThrowHolder);
}

// The player stands at (10, 10) in x and z. Throw: the offset (12, 16) is 20 long; cut to 15 it is
// (9, 12), which lands at (19, 22). Header: the offset (20, 20) halves to (10, 10) and gives (20,
// 20); halving the raw target would have given (15, 15). GroundHeader: (0, 20) halves to (0, 10)
// and gives (10, 20).
INSTANTIATE_TEST_SUITE_P(
    Table, KickSecondPhase,
    ::testing::Values(
        SecondPhaseCase{"Foot", PlayerAnimatorVariable::Pass_R, false, {30, 0, 10}, {30, 0, 10}},
        // A throw aimed 20 m away lands on the same line at 15 m.
        SecondPhaseCase{"Throw", PlayerAnimatorVariable::Throw_R, true, {22, 0, 26}, {19, 0, 22}},
        // A header pass is weaker: halfway to its target, not halfway to the pitch's corner.
        SecondPhaseCase{"Header", PlayerAnimatorVariable::Header_R, false, {30, 0, 30}, {20, 0, 20}},
        SecondPhaseCase{
            "GroundHeader", PlayerAnimatorVariable::GroundHeader_L, false, {10, 0, 30}, {10, 0, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KickTest, TheReceiverChasesThePassFromTheMomentItLeavesTheFoot) {
    auto passer = Named(home, "Passer");
    // A defender: the chase of a pass is on his role's list.
    std::unique_ptr<PlayerBase> receiver = home->CreateBasePlayer(PlayerAssets::Card(Data::Positions::CB));
    ASSERT_TRUE(receiver);
    passer->SetPosition({10.0f, 0.0f, 10.0f});
    receiver->SetPosition({30.0f, 0.0f, 10.0f});
    ball->Hold(passer.get());
    ASSERT_TRUE(passer->Pass({30.0f, 0.0f, 10.0f}, 1.0f));
    // Set while the pass is still pending, so the receiver is known when the contact frame looks
    // for him; he has no behaviour until then.
    passer->PassingTarget = receiver.get();
    ASSERT_EQ(nullptr, receiver->ActiveBehaviour);
    passer->BallHitEvent();
    ASSERT_NE(nullptr, receiver->ActiveBehaviour);
    EXPECT_EQ("BallChasingWithoutCondition", std::string(receiver->ActiveBehaviour->TypeName()));
    EXPECT_EQ(nullptr, passer->PassingTarget) << "one chase per pass";
}

TEST_F(KickTest, AHeaderShotIsSlowedAndAPassAfterLosingTheBallReleasesNothing) {
    auto p = Named(home, "P");
    auto thief = Named(away, "Thief");
    ball->Hold(p.get());
    ASSERT_TRUE(p->Shoot({0.0f, 2.0f, 30.0f}));
    p->latestHitAnim = PlayerAnimatorVariable::Header_R;
    p->BallHitEvent();
    EXPECT_EQ(Vector3(0.0f, 1.0f, 15.0f), p->targetBallHitVector);

    ball->Hold(p.get());
    ASSERT_TRUE(p->Pass({50.0f, 0.0f, 50.0f}, 1.0f));
    // The thief takes the ball between the two phases. The late contact frame must then clear the
    // pending pass without touching his hold.
    ball->Hold(thief.get());
    p->BallHitEvent();
    EXPECT_EQ(thief.get(), ball->HolderPlayer);
    EXPECT_EQ(BallHitAnimationEvent::None, p->ballHitAnimationEvent);
}

TEST_F(KickTest, AHeaderByAPlayerWithoutAgilityLocksHimOutForAFiniteTime) {
    auto p = Named(home, "P", 0);
    ASSERT_EQ(0, p->matchPlayer->ActualAgility());
    ASSERT_TRUE(Body(*p).playerAnimator);
    ball->SetPosition({0.0f, 2.0f, 0.0f});
    ball->Hold(p.get());
    // Right after the take, a ball above volley height makes the pass a header.
    ASSERT_TRUE(p->Pass({50.0f, 0.0f, 50.0f}, 1.0f));
    EXPECT_EQ(PlayerAnimatorVariable::Header_R, p->latestHitAnim);
    EXPECT_FALSE(p->IsPhysicsEnabled());
    // 61 s is just past 60000 ms, the cap the LockOut table expects for an infinite time, so an
    // agility of 0 cannot keep him out for good.
    RunFor(61.0);
    EXPECT_TRUE(p->IsPhysicsEnabled());
}

// The foot ------------------------------------------------------------------------------------

struct FootCase {
    PlayerAnimatorVariable request;
    Vector3 velocity;
    PlayerAnimatorVariable played;
};

class KickFoot : public ::testing::TestWithParam<FootCase> {};

// Facing is +z. A kick to the left, with negative x, has a positive angle and takes the _R clip; a
// zero or negative angle takes _L, whichever suffix was asked for.
TEST_P(KickFoot, ChosenByTheSignOfTheAngleToTheFacing) {
    const FootCase c = GetParam();
    EXPECT_EQ(Engine::EnumName(c.played), Engine::EnumName(Players::PlayerController::FootedAnim(
                                              c.request, c.velocity, {0.0f, 0.0f, 1.0f})));
}

// (-1, 0, 1) lies 45 degrees to the left and stays Pass_R; (1, 0, 1) lies 45 degrees to the right
// and becomes Pass_L. (-3, 4, 10) asks for Shoot_L but points left, so Shoot_R is played.
INSTANTIATE_TEST_SUITE_P(
    Table, KickFoot,
    ::testing::Values(
        // A pass to the left of the facing is struck with the right foot.
        FootCase{PlayerAnimatorVariable::Pass_R, {-1, 0, 1}, PlayerAnimatorVariable::Pass_R},
        FootCase{PlayerAnimatorVariable::Pass_R, {1, 0, 1}, PlayerAnimatorVariable::Pass_L},
        FootCase{PlayerAnimatorVariable::Shoot_L, {-3, 4, 10}, PlayerAnimatorVariable::Shoot_R},
        FootCase{PlayerAnimatorVariable::GKDegage_R, {2, 0, 1}, PlayerAnimatorVariable::GKDegage_L},
        // Straight ahead the angle is 0, which is not positive.
        FootCase{PlayerAnimatorVariable::LongBall_R, {0, 0, 1}, PlayerAnimatorVariable::LongBall_L},
        // A kick without a pair keeps its name.
        FootCase{PlayerAnimatorVariable::Tackling, {-1, 0, 0}, PlayerAnimatorVariable::Tackling}));

// First touch ---------------------------------------------------------------------------------

TEST_F(KickTest, FirstTouchAgainstTheDifficulty) {
    // The two curves multiply to 70: a control of 80 always takes the ball, 30 never does.
    auto good = Named(home, "Good", 80);
    auto poor = Named(home, "Poor", 30);
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(good->OnBallTouch(0.2f, 5.0f, *ball));
        EXPECT_FALSE(poor->OnBallTouch(0.2f, 5.0f, *ball));
    }
    EXPECT_FALSE(poor->IsPhysicsEnabled()) << "a failed touch locks the player out";
    RunFor(0.45);
    EXPECT_TRUE(poor->IsPhysicsEnabled()) << "back after 0.4 s of game time";
}

// Shoulder duel -------------------------------------------------------------------------------

TEST_F(KickTest, ShoulderDuelAgainstAMuchStrongerOpponentIsAlwaysLost) {
    std::vector<std::string> events;
    EventJournal journal(events);
    auto holder = Named(home, "Holder", 10);
    auto opponent = Named(away, "Opponent", 90);
    ball->Hold(holder.get());
    Engine::Physics::Collision contact;
    contact.object = Engine::Ref<Engine::Object>(opponent->body.Get());
    contact.layer = Engine::Physics::LayerIndex(Tags::PLAYER_LAYER);
    holder->OnBodyCollision(contact);
    // The order counts too: the winner is told first, then the loser, and the loss of balance
    // comes last.
    EXPECT_EQ((std::vector<std::string>{"Win:Opponent", "Loss:Holder", "Disbalanced:Holder"}), events);
    EXPECT_EQ(nullptr, ball->HolderPlayer) << "the ball is loose, not the opponent's";
    EXPECT_FALSE(holder->IsPhysicsEnabled());

    // Against a keeper there is no duel.
    events.clear();
    auto keeper = Named(away, "Keeper", 90, Data::Positions::GK);
    auto other = Named(home, "Other", 10);
    ball->Hold(other.get());
    contact.object = Engine::Ref<Engine::Object>(keeper->body.Get());
    other->OnBodyCollision(contact);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(other.get(), ball->HolderPlayer);
}

// Slide tackle --------------------------------------------------------------------------------

struct TackleCase {
    const char* name;
    int tackling;
    int keeping;
    float distance;
    bool keeper;
    std::vector<std::string> events;
    bool won;
};

class TackleOutcome : public KickTest, public ::testing::WithParamInterface<TackleCase> {};

TEST_P(TackleOutcome, ResolvedAfterTheResponseTime) {
    const TackleCase c = GetParam();
    std::vector<std::string> events;
    EventJournal journal(events);
    auto tackler = Named(home, "Tackler", c.tackling);
    auto holder = Named(away, "Holder", c.keeping, c.keeper ? Data::Positions::GK : Data::Positions::ST);
    tackler->SetPosition({50.0f, 0.0f, 30.0f});
    holder->SetPosition({50.0f + c.distance, 0.0f, 30.0f});
    ball->Hold(holder.get());
    // Cleared so the keeper row rests on his position, not on this flag.
    holder->IsGKUntouchable = false;
    tackler->Tackle(*ball);
    EXPECT_FALSE(tackler->IsPhysicsEnabled());
    EXPECT_EQ(Enums::Acts::Tackling, tackler->CurrentAct);
    // Timeline from here: 0.2 s is before the 0.25 s response, 0.3 s after it, 1.5 s after the
    // tackler's return at 1.45 s, and 2.6 s after the holder's at 2.5 s.
    RunFor(0.2);
    EXPECT_EQ(holder.get(), ball->HolderPlayer) << "not before 0.25 s";
    RunFor(0.1);
    events.erase(events.begin()); // the slide itself
    EXPECT_EQ(c.events, events);
    EXPECT_EQ(c.won, ball->HolderPlayer == nullptr);
    EXPECT_EQ(c.won, !holder->IsPhysicsEnabled());
    RunFor(1.2);
    EXPECT_TRUE(tackler->IsPhysicsEnabled()) << "the tackler is back 1.2 s after the resolution";
    EXPECT_EQ(c.won, !holder->IsPhysicsEnabled());
    RunFor(1.1);
    EXPECT_TRUE(holder->IsPhysicsEnabled()) << "the tackled player is back after 2.25 s";
    if (c.won) {
        EXPECT_EQ(Enums::Acts::Stunned, holder->CurrentAct);
    }
}

// 1.5 m is within reach and 2.1 m is not. In the Won row even the lowest tackling roll of 50 beats
// 0, so chance cannot change the result.
INSTANTIATE_TEST_SUITE_P(
    Table, TackleOutcome,
    ::testing::Values(
        // Keeping 0 rolls 0; tackling 100 rolls between 50 and 100.
        TackleCase{"Won", 100, 0, 1.5f, false, {"Win:Tackler", "Loss:Holder", "Tackled:Holder"}, true},
        TackleCase{"Lost", 0, 100, 1.5f, false, {}, false},
        // Moved out of reach during the response: no roll at all.
        TackleCase{"OutOfReach", 100, 0, 2.1f, false, {}, false},
        // A keeper's ball is never won; the tackler just gets up again.
        TackleCase{"Keeper", 100, 0, 1.5f, true, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KickTest, AFastHolderSpinsAwayFromALostTackleButNotFromOneOutOfReach) {
    auto tackler = Named(home, "Tackler", 0);
    auto holder = Named(away, "Holder", 100);
    holder->SetPosition({51.0f, 0.0f, 30.0f});
    tackler->SetPosition({50.0f, 0.0f, 30.0f});
    ball->Hold(holder.get());
    auto& body = Body(*holder);
    body.SetInstantRotation(Engine::IDENTITY_ROTATION);
    // 100 steps of 0.02 s give 2 s of running toward a point kept 30 m ahead, so he builds up
    // speed without waiting on frames.
    for (int i = 0; i < 100; ++i) {
        body.MoveTo(0.02f, body.Position() + Vector3(0.0f, 0.0f, 30.0f), false,
                    Players::PlayerController::MovementType::BestHeCanDo);
        body.ProcessMovement(0.0f, 0.02f);
    }
    // The run carried him off, so he is put back 1 m from the tackler; the speed is checked next
    // because the spin depends on it.
    body.SetInstantPosition({51.0f, 0.0f, 30.0f});
    ASSERT_GT(holder->MoveSpeed(), 2.0f);
    tackler->Tackle(*ball);
    RunFor(0.3);
    EXPECT_EQ(Enums::Acts::TacklingFailed, tackler->CurrentAct);
    Step(2);
    EXPECT_TRUE(body.IsAnimationABlocker(holder->spinBlockers)) << PlayingKick(*holder);
}

// Lock-outs -----------------------------------------------------------------------------------

struct LockOutCase {
    float seconds;
    float timeScale;
    int ms;
};

class LockOut : public ::testing::TestWithParam<LockOutCase> {};

TEST_P(LockOut, MillisecondsAreFiniteAtAnyTimeScale) {
    const LockOutCase c = GetParam();
    EXPECT_EQ(c.ms, PlayerBase::LockOutMilliseconds(c.seconds, c.timeScale));
}

// Game seconds are divided by the time scale: 1.5 / 1.5 = 1 s is 1000 ms, and 0.4 / 1.5 = 0.2667 s
// rounds to 267. A scale of 0, below 0 or NaN is replaced by 1.5, hence 1000 again. An infinite
// time is capped at 60000 and a negative one becomes 0.
INSTANTIATE_TEST_SUITE_P(Table, LockOut,
                         ::testing::Values(LockOutCase{1.5f, 1.5f, 1000}, LockOutCase{0.4f, 1.5f, 267},
                                           LockOutCase{1.5f, 1.0f, 1500},
                                           // Paused or nonsense scales count as the normal one.
                                           LockOutCase{1.5f, 0.0f, 1000}, LockOutCase{1.5f, -1.0f, 1000},
                                           LockOutCase{1.5f, std::numeric_limits<float>::quiet_NaN(), 1000},
                                           LockOutCase{std::numeric_limits<float>::infinity(), 1.5f, 60000},
                                           LockOutCase{-1.0f, 1.5f, 0}));

TEST_F(KickTest, ALockOutWhileThePlayIsPausedEndsAndOneOnAGoneBodyIsSafe) {
    auto p = Named(home, "P");
    Engine::Time::SetTimeScale(0.0f);
    p->DisablePlayerForAWhile(1.5f);
    EXPECT_FALSE(p->IsPhysicsEnabled());
    // With the scale at 0 the lock-out of 1.5 s counts as 1000 ms, so 1.1 s is enough to see it
    // end.
    RunFor(1.1);
    EXPECT_TRUE(p->IsPhysicsEnabled());
    Engine::Time::SetTimeScale(1.5f);

    p->DisablePlayerForAWhile(1.5f);
    auto q = Named(home, "Q");
    ball->Hold(q.get());
    auto r = Named(away, "R", 100);
    r->SetPosition({51.0f, 0.0f, 30.0f});
    q->SetPosition({50.0f, 0.0f, 30.0f});
    r->Tackle(*ball);
    // p goes while his lock-out runs and r while his tackle waits to resolve. The 3 s after that
    // let both delays run out with the bodies gone.
    p->Dispose();
    r->Dispose();
    RunFor(3.0);
    EXPECT_EQ(nullptr, p->PlayerController());
}

} // namespace
} // namespace Halvex::Tests
