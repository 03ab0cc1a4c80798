/*
 * Runs the goalkeeper's ball behaviours on a keeper who has just caught the ball, once for each
 * goal. A test arranges players and flags, sets the time with Tick, calls Behave and then reads
 * the result from the ball's holder, the keeper's hit event and the requests recorded by his body.
 * Times are absolute seconds, so a behaviour's timer is compared with the last ticked time.
 * IsGKUntouchable separates a ball in his hands from one at his feet, and most refusals and resets
 * here turn on it. The last test leaves the choice of behaviour to the keeper's own selection
 * loop.
 */
#include "players/behaviours/goalkeeper/GKBallHoldStay.h"
#include "players/behaviours/goalkeeper/GKDegage.h"
#include "players/behaviours/goalkeeper/GKGoToPenaltyPoint.h"
#include "players/behaviours/goalkeeper/GKGoalKick.h"
#include "players/behaviours/goalkeeper/GKSendAway.h"
#include "tests/players/behaviours/goalkeeper/KeeperFixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <set>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::BallHitAnimationEvent;
using Players::PlayerAnimatorVariable;
using Players::PlayerBase;
using Players::Behaviours::GKBallHoldStay;
using Players::Behaviours::GKDegage;
using Players::Behaviours::GKGoalKick;
using Players::Behaviours::GKGoToPenaltyPoint;
using Players::Behaviours::GKSendAway;
using Players::PlayerController::MovementType;
using ::testing::UnorderedElementsAreArray;

/// A keeper of the goal at x = 0 (or the mirrored one) with the ball caught from an opponent
/// inside his area, four teammates spread up the pitch and an opponent far away.
class KeeperWithBall : public KeeperFixture, public ::testing::WithParamInterface<bool> {
protected:
    KeeperWithBall() : KeeperFixture(GetParam()) {
        // The sideways coordinate grows with the distance out (22.5, 27.5, 31.25 and 35 m), so
        // each teammate lies in a different direction from the keeper and an aim point can be
        // matched to one receiver.
        for (float out : {10.0f, 30.0f, 45.0f, 60.0f}) {
            mates.push_back(&Teammate(OnPitch(out, 20.0f + out * 0.25f)));
        }
        // 67 m from the keeper, far outside the 10 m within which an opponent prolongs the wait.
        shooter = &Opponent(OnPitch(70.0f, 30.0f));
        keeper->SetPosition(OnPitch(3.0f, 30.0f));
        Tick(0.0f);
        // The previous holder matters: a catch from an opponent leaves IsGKUntouchable set, one
        // from a teammate does not.
        Catch(shooter);
    }
    /// The three teammates furthest up the pitch.
    std::vector<PlayerBase*> Advanced() const { return {mates[1], mates[2], mates[3]}; }

    // Ordered by distance from the keeper's goal; Advanced() relies on this to leave out mates[0],
    // 10 m out.
    std::vector<PlayerBase*> mates;
    PlayerBase* shooter = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothGoals, KeeperWithBall, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The suffix becomes part of the test name, so it must be unique and
                             // purely alphanumeric.
                             return info.param ? std::string("FarGoal") : std::string("NearGoal");
                         });

// The receiver is drawn at random, so the test collects 40 draws and expects exactly the three
// advanced teammates. With equal chances, one of them would be missed in about 3 runs in 10
// million.
TEST_P(KeeperWithBall, KicksOnlyToOneOfHisThreeMostAdvancedTeammates) {
    ASSERT_TRUE(keeper->IsGKUntouchable);
    auto& kick = Behaviour<GKDegage>();
    std::set<PlayerBase*> drawn;
    for (int i = 0; i < 40; ++i) {
        PlayerBase* receiver = kick.FindAOpponentToPass();
        ASSERT_NE(nullptr, receiver);
        drawn.insert(receiver);
    }
    EXPECT_THAT(std::vector<PlayerBase*>(drawn.begin(), drawn.end()), UnorderedElementsAreArray(Advanced()));
}

TEST_P(KeeperWithBall, HasNobodyToKickToWithoutTeammates) {
    // The list still holds the keeper himself and an empty slot; the search must pass over both
    // and return null.
    team = {keeper.get(), nullptr};
    Tick(0.0f);
    EXPECT_EQ(nullptr, Behaviour<GKSendAway>().FindAOpponentToPass());
    // Goal kick: he waits with the ball.
    keeper->IsGoalKickHolder = true;
    EXPECT_TRUE(Behaviour<GKGoalKick>().Behave(false));
    EXPECT_EQ(BallHitAnimationEvent::None, keeper->ballHitAnimationEvent);
}

TEST_P(KeeperWithBall, WaitsWithTheBallInHandThenLetsTheNextBehaviourGo) {
    auto& stay = Behaviour<GKBallHoldStay>();
    ScriptedDraws draws;
    draws.Low(); // the shortest wait, 1.25 s
    Tick(10.0f);
    EXPECT_TRUE(stay.Behave(false));
    // The timer holds the end of the wait, not its length: 10 + 1.25 = 11.25. The tick at exactly
    // 11.25 already counts as over.
    EXPECT_FLOAT_EQ(11.25f, stay.timer);
    EXPECT_NEAR(ownGoal->Direction().x, Body().lastLook.x, 1e-5f) << "faces up the pitch";
    Tick(11.0f);
    EXPECT_TRUE(stay.Behave(true));
    Tick(11.25f);
    EXPECT_FALSE(stay.Behave(true));
    EXPECT_TRUE(stay.expired);
    Tick(12.0f);
    EXPECT_FALSE(stay.Behave(false)) << "once per catch";

    // A ball out of his hands starts the next wait afresh.
    keeper->IsGKUntouchable = false;
    // The reset happens inside Behave, so it takes a call made while the ball is out of his hands.
    EXPECT_FALSE(stay.Behave(false));
    EXPECT_FALSE(stay.expired);
    EXPECT_FLOAT_EQ(0.0f, stay.timer);
}

TEST_P(KeeperWithBall, WaitsLongerWhileAnOpponentIsNearOrBehindHim) {
    struct Case {
        const char* name;
        Vector3 at;
        bool keepsWaiting;
    };
    // The keeper stands 3 m out, so 12.9 is 9.9 m away and 13 is exactly 10 m, which no longer
    // counts as near. The opponent behind him is about 15 m away, so only being behind can prolong
    // that wait.
    const Case cases[] = {
        {"9.9 m away", OnPitch(12.9f, 30.0f), true},
        {"10 m away", OnPitch(13.0f, 30.0f), false},
        {"behind him", OnPitch(1.0f, 45.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        them = {shooter};
        Opponent(c.at);
        auto& stay = Behaviour<GKBallHoldStay>();
        // Clears what the previous case left in the behaviour; an expired wait would otherwise
        // refuse to start again.
        stay.timer = 0.0f;
        stay.expired = false;
        ScriptedDraws draws;
        draws.Low();
        Tick(10.0f);
        stay.Behave(false);
        // Each tick with the opponent there pushes the end a second past now.
        Tick(11.25f);
        EXPECT_EQ(c.keepsWaiting, stay.Behave(true));
        // The drawn wait also ends at 11.25, so without a close opponent the timer stays there and
        // the wait stops. With one it moves to 11.25 + 1 = 12.25.
        EXPECT_FLOAT_EQ(c.keepsWaiting ? 12.25f : 11.25f, stay.timer);
    }
}

TEST_P(KeeperWithBall, WalksOutTowardThePenaltySpotButNeverBackwards) {
    auto& walk = Behaviour<GKGoToPenaltyPoint>();
    struct Case {
        int roll;
        MovementType type;
    };
    // Rolls of 49 and 50 sit on either side of the split between running flat out and walking
    // normally.
    for (const Case c : {Case{49, MovementType::BestHeCanDo}, Case{50, MovementType::Normal}}) {
        SCOPED_TRACE(c.roll);
        walk.skipGointToPenaltyPoint = false;
        walk.targetPoint.reset();
        keeper->SetPosition(OnPitch(3.0f, 30.0f));
        Tick(10.0f);
        ScriptedDraws draws;
        draws.Low().Roll(c.roll);
        EXPECT_TRUE(walk.Behave(false));
        // 8 m out from the middle of the goal and always 4 m to one side.
        const Vector3 spot = OnPitch(8.0f, 34.0f);
        EXPECT_NEAR(spot.x, Body().moveTarget.x, 1e-4f);
        EXPECT_NEAR(34.0f, Body().moveTarget.z, 1e-4f);
        EXPECT_TRUE(Body().moveFacing);
        EXPECT_EQ(c.type, Body().moveType);
    }
    // Arrived: done for this catch.
    keeper->SetPosition(OnPitch(8.0f, 34.0f));
    Tick(11.0f);
    EXPECT_FALSE(walk.Behave(true));
    EXPECT_FALSE(walk.Behave(false));

    // Standing beyond the spot the walk is refused until the next catch, even back in front of it.
    walk.skipGointToPenaltyPoint = false;
    walk.targetPoint.reset();
    keeper->SetPosition(OnPitch(12.0f, 30.0f));
    Tick(12.0f);
    EXPECT_FALSE(walk.Behave(false));
    // He is now short of the spot again, so only the remembered refusal can stop the walk.
    keeper->SetPosition(OnPitch(3.0f, 30.0f));
    Tick(12.25f);
    EXPECT_FALSE(walk.Behave(false));
    keeper->IsGKUntouchable = false;
    // This call with the flag cleared is what separates two catches; it lets the behaviour drop
    // its refusal before the flag is set again.
    EXPECT_FALSE(walk.Behave(false));
    keeper->IsGKUntouchable = true;
    EXPECT_TRUE(walk.Behave(false)) << "the next catch walks again";
}

// Follows the kick through its stages: wait until he stands still, drop the ball, leave it loose
// for 0.45 s, take it back and strike. ForceBehaviour is set only between the drop and the strike.
TEST_P(KeeperWithBall, DropKicksAfterTheDelayHeldOnlyByTheDropKick) {
    auto& kick = Behaviour<GKDegage>();
    Tick(10.0f);
    Body().moveSpeed = 2.0f;
    EXPECT_TRUE(kick.Behave(false));
    EXPECT_EQ(keeper.get(), ball->HolderPlayer) << "stops before the drop";
    EXPECT_FALSE(kick.ForceBehaviour);

    Body().moveSpeed = 0.0f;
    EXPECT_TRUE(kick.Behave(true));
    EXPECT_EQ(nullptr, ball->HolderPlayer) << "dropped";
    EXPECT_TRUE(kick.ForceBehaviour);
    EXPECT_FLOAT_EQ(10.45f, kick.timer);

    // 10.25 is before the end at 10.45, so the ball stays loose; the tick at 10.5 is the first one
    // past it.
    Tick(10.25f);
    EXPECT_TRUE(kick.Behave(true));
    EXPECT_EQ(nullptr, ball->HolderPlayer);
    EXPECT_EQ(BallHitAnimationEvent::None, keeper->ballHitAnimationEvent);

    Tick(10.5f);
    EXPECT_TRUE(kick.Behave(true));
    EXPECT_EQ(keeper.get(), ball->HolderPlayer) << "taken back for the kick";
    EXPECT_FALSE(kick.ForceBehaviour);
    EXPECT_EQ(BallHitAnimationEvent::LongBall, keeper->ballHitAnimationEvent);
    EXPECT_THAT(Body().triggers, ::testing::Contains(PlayerAnimatorVariable::GKDegage_R));
    // Aimed 15 m beyond one of the three most advanced, along the line from the keeper.
    const Vector3 aim = keeper->targetBallHitVector;
    // Repeats the aim calculation for each candidate, because the receiver is random. For the
    // teammate 60 m out, the line runs 57 m up and 5 m across, so the aim is about 74.9 m out and
    // 1.3 m further across than he is.
    const auto beyond = [&](PlayerBase* p) {
        const Vector3 to = p->Position() - keeper->Position();
        return Engine::Distance(p->Position() + Engine::Normalized(to) * 15.0f, aim) < 1e-3f;
    };
    EXPECT_TRUE(std::ranges::any_of(Advanced(), beyond));
}

TEST_P(KeeperWithBall, ADroppedBallSomebodyTookIsNeverTakenBack) {
    auto& kick = Behaviour<GKDegage>();
    Tick(10.0f);
    ASSERT_TRUE(kick.Behave(false));
    ASSERT_EQ(nullptr, ball->HolderPlayer);
    // The opponent takes the ball between the drop at 10 and the kick due at 10.45, so the next
    // call must give up instead of reclaiming it.
    ball->Hold(shooter);

    Tick(10.5f);
    EXPECT_FALSE(kick.Behave(true));
    EXPECT_EQ(shooter, ball->HolderPlayer);
    EXPECT_FALSE(kick.ForceBehaviour);
    EXPECT_FALSE(kick.hitter);
    EXPECT_FALSE(keeper->IsGKUntouchable) << "nothing left in his hands";
    EXPECT_EQ(BallHitAnimationEvent::None, keeper->ballHitAnimationEvent);
    Tick(10.75f);
    EXPECT_FALSE(kick.Behave(false));
    EXPECT_EQ(shooter, ball->HolderPlayer);
}

TEST_P(KeeperWithBall, ADropKickWithNobodyToKickToLetsTheKeeperGo) {
    team = {keeper.get()};
    auto& kick = Behaviour<GKDegage>();
    Tick(10.0f);
    // The drop goes ahead without a receiver; the lack of one only shows when the kick is due.
    ASSERT_TRUE(kick.Behave(false));
    Tick(10.5f);
    EXPECT_FALSE(kick.Behave(true));
    EXPECT_FALSE(kick.ForceBehaviour);
    EXPECT_FALSE(kick.hitter);
    EXPECT_FLOAT_EQ(0.0f, kick.timer);
    EXPECT_FALSE(keeper->IsGKUntouchable) << "the dropped ball is not in his hands";
}

TEST_P(KeeperWithBall, ABallNotInHisHandsIsSentOnToATeammate) {
    auto& send = Behaviour<GKSendAway>();
    Tick(10.0f);
    EXPECT_FALSE(send.Behave(false)) << "in hand: the drop-kick's job";

    ball->Release();
    Catch(mates[0]);
    ASSERT_FALSE(keeper->IsGKUntouchable) << "a back pass";
    Tick(10.25f);
    // Discards triggers recorded before this call, so the LongBall_R found below must come from
    // the send-away.
    Body().triggers.clear();
    EXPECT_TRUE(send.Behave(false));
    EXPECT_EQ(keeper.get(), ball->HolderPlayer);
    EXPECT_EQ(BallHitAnimationEvent::LongBall, keeper->ballHitAnimationEvent);
    EXPECT_THAT(Body().triggers, ::testing::Contains(PlayerAnimatorVariable::LongBall_R));
    const Vector3 aim = keeper->targetBallHitVector;
    // Exact equality fits here because the aim is the receiver's own position, with no 15 m added
    // as in the drop kick.
    EXPECT_TRUE(std::ranges::any_of(Advanced(), [&](PlayerBase* p) { return p->Position() == aim; }))
        << "aimed at the receiver himself";
    EXPECT_EQ(nullptr, send.target);

    keeper->IsGoalKickHolder = true;
    EXPECT_FALSE(send.Behave(false));
}

TEST_P(KeeperWithBall, TheGoalKickGoesLongPastAnAdvancedTeammateWithoutTurning) {
    auto& goalKick = Behaviour<GKGoalKick>();
    Tick(10.0f);
    EXPECT_FALSE(goalKick.Behave(false)) << "only for the goal-kick holder";
    keeper->IsGoalKickHolder = true;
    // A zero vector serves as a marker: if it is still there after the kick, no look was
    // requested.
    Body().lastLook = Vector3(0.0f);
    EXPECT_TRUE(goalKick.Behave(false));
    EXPECT_EQ(BallHitAnimationEvent::LongBall, keeper->ballHitAnimationEvent);
    EXPECT_EQ(Vector3(0.0f), Body().lastLook);
    const Vector3 aim = keeper->targetBallHitVector;
    EXPECT_TRUE(std::ranges::any_of(Advanced(), [&](PlayerBase* p) {
        const Vector3 to = p->Position() - keeper->Position();
        return Engine::Distance(p->Position() + Engine::Normalized(to) * 15.0f, aim) < 1e-3f;
    }));
}

/// The whole hold through the keeper's own selection loop: the wait, the walk out, the drop and
/// the kick, in that order and at their times.
TEST_P(KeeperWithBall, FromTheCatchToTheDropKickThroughHisSelection) {
    Body().arrives = true;
    ScriptedDraws draws;
    draws.High().High(); // the first tick's skip roll, then the longest wait (3 s)
    // -1 means not seen yet. If the kick never comes, the loop stops after 8 s and the timing
    // check at the end fails.
    float firstWalk = -1.0f;
    float drop = -1.0f;
    float kick = -1.0f;
    for (float t = 0.0f; t <= 8.0f && kick < 0.0f; t += FRAME) {
        Tick(t);
        // Counting requests around each pass pins the first walk to the frame that asked for it.
        const int before = Body().moveRequests;
        keeper->ProcessBehaviours(t);
        if (firstWalk < 0.0f && Body().moveRequests > before) {
            firstWalk = t;
        }
        if (drop < 0.0f && ball->HolderPlayer == nullptr) {
            drop = t;
        }
        if (keeper->ballHitAnimationEvent != BallHitAnimationEvent::None) {
            kick = t;
        }
    }
    EXPECT_FLOAT_EQ(3.0f, firstWalk) << "walks once the wait is over";
    EXPECT_GT(drop, firstWalk);
    // The 0.45 s delay is only noticed on a frame, hence 0.5 s between drop and kick.
    EXPECT_FLOAT_EQ(drop + 0.5f, kick) << "the kick follows the drop after the delay";
    EXPECT_EQ(keeper.get(), ball->HolderPlayer);
}

} // namespace
} // namespace Halvex::Tests
