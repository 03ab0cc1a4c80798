// The ball's own half: holding and releasing, the launch of passes, crosses and shots with
// their formulas and skill errors, and the per-frame visual upkeep, on the real physics.

#include "match/balls/Ball.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "tests/match/BallFixture.h"

#include <cmath>
#include <gmock/gmock.h>
#include <limits>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Balls::Ball;
using Engine::Vector3;

// Gravity in m/s², used in the hand-worked launch speeds: 20 m at 45 degrees needs sqrt(20 x 9.81)
// = 14.007 m/s.
constexpr float G = 9.81f;
// NaN and INF are fed into targets, velocities and speed factors to check that a launch with a
// non-finite result is refused before it changes any state.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Compares each component on its own, so a failure names the axis that is off. A tolerance of 0
// asks for exact equality, and a NaN component fails at any tolerance.
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Dereferences the component without a check, so the player's body must still exist. Do not call
// it for a player whose body has been destroyed.
Engine::Physics::Collider& BodyCollider(Players::PlayerBase& p) {
    return *p.body->GetComponent<Engine::Physics::Collider>();
}

// Holding ----------------------------------------------------------------------------------------

class BallHold : public BallFixture {
protected:
    // Both sides get players because the tests compare the holder's team as well as the holder.
    // Each spec gives the feet alone, so every player is a physics-driven outfield player by the
    // defaults of PlayerSpec.
    BallHold() {
        SetSide(*home, {{{45, 0, 30}}, {{48, 0, 30}}});
        SetSide(*away, {{{60, 0, 30}}});
    }
};

TEST_F(BallHold, HoldGivesTheBallToThePlayerAndEveryChoiceFallsDue) {
    TestPlayer& taker = *homePlayers[1];
    // Every player starts with stale values that differ from the expected ones, so the later
    // checks can pass only if Hold itself cleared the offside flag and the next-choice time for
    // both teams.
    for (Players::PlayerBase* p : MatchManager::AllPlayers) {
        p->CaughtInOffside = true;
        p->NextBehaviour = 9.0f;
    }
    ball->Hold(&taker);

    EXPECT_EQ(&taker, ball->HolderPlayer);
    EXPECT_EQ(&taker, ball->LastTouchedPlayer);
    EXPECT_EQ(home, ball->HolderTeam());
    EXPECT_EQ(1, taker.holds);
    // A held ball is moved by its holder, not by the simulation: the body turns kinematic and its
    // collider goes off. Release must undo both, which the next test checks.
    EXPECT_TRUE(BallBody().IsKinematic());
    EXPECT_FALSE(ballCollider->IsEnabled());
    for (Players::PlayerBase* p : MatchManager::AllPlayers) {
        EXPECT_FALSE(p->CaughtInOffside);
        EXPECT_EQ(0.0f, p->NextBehaviour);
    }

    // A second taker: the first one is released on the way.
    TestPlayer& other = *awayPlayers[0];
    // Release is not called here on purpose. Hold has to release the previous holder itself, which
    // shows as one OnBallRelease call and as the taker becoming LastHolder.
    ball->Hold(&other);
    EXPECT_EQ(1, taker.releases);
    EXPECT_EQ(&taker, ball->LastHolder);
    EXPECT_EQ(&other, ball->HolderPlayer);
    EXPECT_EQ(away, ball->HolderTeam());
}

TEST_F(BallHold, ReleaseFreesTheBallAndALooseReleaseForgetsTheLastHolder) {
    TestPlayer& holder = *homePlayers[0];
    ball->Hold(&holder);
    ball->Release();
    EXPECT_EQ(nullptr, ball->HolderPlayer);
    EXPECT_EQ(&holder, ball->LastHolder);
    EXPECT_EQ(1, holder.releases);
    EXPECT_FALSE(BallBody().IsKinematic());
    EXPECT_TRUE(ballCollider->IsEnabled());
    EXPECT_EQ(nullptr, ball->HolderTeam());

    // There is no holder now, so this release has nobody to notify: the count stays at 1. It does
    // clear LastHolder, which the first release had just set.
    ball->Release();
    EXPECT_EQ(nullptr, ball->LastHolder);
    EXPECT_EQ(1, holder.releases);
}

TEST_F(BallHold, EveryReleaseBlocksTakingForAQuarterSecondOfRealTime) {
    // The block runs on unscaled time: at time scale 1.5 it still lasts 0.25 real seconds. Its
    // first step runs inside the release, so it may end up to a frame early.
    ball->Release();
    EXPECT_TRUE(ball->IsHoldBlocked());
    // At 60 frames per second this is 13 frames, about 0.217 s, which is still inside the block.
    // The two further frames below bring the total to 0.25 s.
    RunFor(0.25 - 2.0 / 60.0);
    EXPECT_TRUE(ball->IsHoldBlocked());
    RunFor(2.0 / 60.0);
    EXPECT_FALSE(ball->IsHoldBlocked());

    // A new release restarts it.
    ball->Release();
    RunFor(0.15);
    ball->Release();
    // By now 0.30 s have passed since the first of these two releases, which would be enough to
    // end its block, but just 0.15 s since the second. The ball is still blocked only because the
    // second release started the time again.
    RunFor(0.15);
    EXPECT_TRUE(ball->IsHoldBlocked());
}

TEST_F(BallHold, TheReleaserCannotCollideWithTheBallForOneSecond) {
    TestPlayer& first = *homePlayers[0];
    TestPlayer& second = *homePlayers[1];
    ball->Hold(&first);
    ball->Release();
    EXPECT_TRUE(Physics().IsPairIgnored(*ballCollider, BodyCollider(first)));
    EXPECT_FALSE(Physics().IsPairIgnored(*ballCollider, BodyCollider(second)));

    RunFor(0.5);
    ball->Hold(&first); // taken again and released: his pause starts over
    ball->Release();
    // This is 1.1 s after the first release but 0.6 s after the second. A pause left running from
    // the first would have ended and restored the pair too early. The next 0.45 s take the second
    // pause to 1.05 s, past its end.
    RunFor(0.6);
    EXPECT_TRUE(Physics().IsPairIgnored(*ballCollider, BodyCollider(first)));
    RunFor(0.45);
    EXPECT_FALSE(Physics().IsPairIgnored(*ballCollider, BodyCollider(first)));

    // A releaser whose body goes during the pause: nothing is left to restore.
    ball->Hold(&second);
    ball->Release();
    // The body, and the collider on it, go while the pair is still ignored. Running 1.1 s takes
    // the pause past its end, so the step that would restore the pair runs with that collider
    // gone.
    Engine::Destroy(second.body.Get());
    RunFor(1.1);
    EXPECT_EQ(nullptr, ball->HolderPlayer);
}

// HolderBehave moves the held ball toward a target and returns true once it has arrived. The cases
// cover three rules: no movement before play, a partial step along the way, and a target clamped
// to the pitch during play but not during a freeze.
TEST_F(BallHold, TheHeldBallGlidesToItsHolderOnlyWhileTheMatchRuns) {
    struct Case {
        const char* name;
        MatchStatus flags;
        Vector3 target;
        // The test passes 1 as the last argument of HolderBehave, so this number is the share of
        // the way covered. With 0.5 the ball goes from (50, 0.11, 30) toward (52, 0.3, 32) and
        // stops at (51, 0.205, 31).
        float deltaTime;
        bool arrived;
        Vector3 expected;
    };
    const Vector3 start(50.0f, BALL_RADIUS, 30.0f);
    const Case cases[] = {
        {"waiting for the kick-off: no glide",
         MatchStatus::WaitingForKickOff,
         {52, 0.3f, 30},
         1.0f,
         false,
         start},
        {"not playing: no glide", MatchStatus::NotPlaying, {52, 0.3f, 30}, 1.0f, false, start},
        {"halfway along the glide", MatchStatus::Playing, {52, 0.3f, 32}, 0.5f, false, {51, 0.205f, 31}},
        {"arrived", MatchStatus::Playing, {52, 0.3f, 32}, 1.0f, true, {52, 0.3f, 32}},
        {"kept on the pitch while playing", MatchStatus::Playing, {-3, 0.3f, 64}, 1.0f, true, {0, 0.3f, 60}},
        {"not kept on the pitch while frozen",
         MatchStatus::Freeze,
         {-3, 0.3f, 64},
         1.0f,
         true,
         {-3, 0.3f, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same free ball at the same spot. The Release at the end of
        // the loop keeps one case's holder from leaking into the next.
        BallAt(start);
        ball->Hold(homePlayers[0]);
        SetFlags(c.flags);
        EXPECT_EQ(c.arrived, ball->HolderBehave(c.target, Engine::IDENTITY_ROTATION, c.deltaTime, 1.0f));
        ExpectNear(c.expected, ball->Position(), 1e-4f);
        ball->Release();
    }
}

TEST_F(BallHold, ResetPutsTheBallStillAndUnownedOnTheSpot) {
    ball->Hold(homePlayers[0]);
    // Overwritten with an opponent so that the toucher differs from the holder. The reset has to
    // clear it separately from HolderPlayer and LastHolder.
    ball->LastTouchedPlayer = awayPlayers[0];
    ball->ResetBall({30.0f, 5.0f, 20.0f});
    EXPECT_EQ(nullptr, ball->HolderPlayer);
    EXPECT_EQ(nullptr, ball->LastHolder);
    EXPECT_EQ(nullptr, ball->LastTouchedPlayer);
    // The requested height of 5 is ignored: x and z are taken from the argument, and y is set to
    // 0.1.
    ExpectNear({30.0f, 0.1f, 20.0f}, ball->Position(), 1e-6f);
    ExpectNear({0, 0, 0}, BallBody().Velocity(), 0.0f);
    ExpectNear({0, 0, 0}, BallBody().AngularVelocity(), 0.0f);
    // One step shows that no leftover velocity carries the ball off the spot. Height is not
    // checked again, since it is up to the physics from here on.
    Step();
    EXPECT_NEAR(30.0f, ball->Position().x, 1e-4f);
    EXPECT_NEAR(20.0f, ball->Position().z, 1e-4f);
}

// Launch formulas ------------------------------------------------------------------------------

class BallLaunch : public BallFixture {
protected:
    // The passer stands half a metre behind x = 50, the spot the launches start from. The
    // team-mate and the opponent farther up the pitch are there for the offside checks.
    BallLaunch() {
        SetSide(*home, {{{49.5f, 0, 30}}, {{70, 0, 40}}});
        SetSide(*away, {{{80, 0, 30}}});
        passer = homePlayers[0];
    }
    TestPlayer* passer = nullptr;
};

// The launch speed is sqrt(d x g / sin(2 x angle)), pointed along the horizontal direction to the
// target and raised by the angle. A height difference is added to d as dy / (2 x tan(angle)): 2 m
// up at 45 degrees turns 20 into 21.
TEST_F(BallLaunch, BallisticVelocityMatchesHandNumbers) {
    struct Case {
        const char* name;
        Vector3 source;
        Vector3 target;
        float angle;
        Vector3 expected;
    };
    const float s45 = std::sqrt(20.0f * G);   // 14.007
    const float s45Up = std::sqrt(21.0f * G); // 14.353: Δy enters as written
    // sin(2 x 30 degrees) is 0.866, so the speed is sqrt(30 x 9.81 / 0.866) = 18.434 m/s.
    const float s30 = std::sqrt(30.0f * G / std::sin(60.0f * Engine::DEG_TO_RAD)); // 18.434
    const Case cases[] = {
        {"20 m at 45 degrees", {0, 0, 0}, {20, 0, 0}, 45.0f, Vector3(1, 1, 0) / std::sqrt(2.0f) * s45},
        {"2 m up adds d + 2 x 0.5 / tan",
         {0, 0, 0},
         {20, 2, 0},
         45.0f,
         Vector3(1, 1, 0) / std::sqrt(2.0f) * s45Up},
        {"30 m across at 30 degrees",
         {10, 0, 5},
         {10, 0, 35},
         30.0f,
         Vector3(0, 0.5f, std::sqrt(3.0f) * 0.5f) * s30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.expected, Ball::calcBallisticVelocityVector(c.source, c.target, c.angle), 1e-3f);
    }
    // At 0 degrees the sine under the root is 0, so the speed is not finite. The function returns
    // that result as it is, and it is for the callers to reject it.
    EXPECT_FALSE(Engine::IsFinite(Ball::calcBallisticVelocityVector({0, 0, 0}, {20, 0, 0}, 0.0f)));
}

TEST_F(BallLaunch, APassLeavesWithTheFormulaVelocityAndLandsOnTheTarget) {
    engineSettings["PassPowerDistanceCurve"] = Constant(1.2f);
    WriteSettings();
    SetFlags(MatchStatus::WaitingForKickOff);
    ball->Hold(passer);
    const Vector3 target(70.0f, 0.0f, 30.0f);
    // The ballistic speed for 20 m at 30 degrees is about 15.05 m/s, and 1.2 x 0.5 scales it to
    // about 9.03. That stays above the 5 m/s minimum, so the minimum does not hide a wrong factor.
    const Vector3 expected =
        Ball::calcBallisticVelocityVector({50, 0, 30}, target, 30.0f) * 1.2f * 0.5f; // power x speedMod
    for (Players::PlayerBase* p : MatchManager::AllPlayers) {
        p->NextBehaviour = 9.0f;
        // The reaction skill (0..100) is divided by 1000 in whole numbers: no delay at all.
        p->ActualReaction = 90;
    }
    ball->Pass(target, passer, 0.5f, false);
    for (Players::PlayerBase* p : MatchManager::AllPlayers) {
        EXPECT_EQ(Engine::Time::GameTime(), p->NextBehaviour)
            << "every player chooses again at once";
    }

    ExpectNear(expected, BallBody().Velocity(), 1e-4f);
    // The launch uses the same vector for the spin as for the velocity, so both are compared with
    // one expected value.
    ExpectNear(expected, BallBody().AngularVelocity(), 1e-4f);
    EXPECT_EQ(static_cast<std::uint32_t>(MatchStatus::Playing), manager->MatchFlags);
    EXPECT_EQ(nullptr, ball->HolderPlayer);
    EXPECT_EQ(passer, ball->LastHolder);
    ASSERT_THAT(events->lines, ::testing::ElementsAre("Pass"));
    EXPECT_NEAR(Engine::Magnitude(expected), events->powers[0], 1e-4f);
    EXPECT_EQ(passer, events->players[0]);

    // At full power and without drag it comes down on the target.
    BallAt({50.0f, BALL_RADIUS, 30.0f});
    BallBody().SetVelocity(Vector3(0.0f));
    engineSettings["PassPowerDistanceCurve"] = Constant(1.0f);
    WriteSettings();
    // Nobody holds the ball this time, since the first pass released it. Pass launches a loose
    // ball as well.
    ball->Pass(target, passer, 1.0f, false);
    float previousY = ball->Position().y;
    Vector3 landing(0.0f);
    ASSERT_TRUE(RunUntil(
        [&] {
            const Vector3 p = ball->Position();
            // The ball starts within this height band, so height alone would count as a landing on
            // the first frame. Asking also that it is falling skips the climb.
            const bool down = p.y <= BALL_RADIUS + 0.01f && previousY > p.y;
            previousY = p.y;
            landing = p;
            return down;
        },
        600));
    // The landing is sampled once per frame, and at about 13 m/s the ball covers roughly 0.3 m in
    // a frame, hence the wide tolerance along x. Nothing moves it along z, so that one can be
    // tight.
    EXPECT_NEAR(70.0f, landing.x, 0.6f);
    EXPECT_NEAR(30.0f, landing.z, 1e-3f);
}

TEST_F(BallLaunch, AThrowInTakerRaisesNoPassOrCrossEventButStartsPlay) {
    passer->IsThrowHolder = true;
    for (bool cross : {false, true}) {
        SCOPED_TRACE(cross ? "cross" : "pass");
        // Put back in every round, so that Playing below is the work of this round's kick and not
        // left from the one before.
        SetFlags(MatchStatus::WaitingForKickOff);
        BallAt({50.0f, BALL_RADIUS, 30.0f});
        ball->Hold(passer);
        if (cross) {
            ball->Cross({70, 0, 40}, passer, true);
        } else {
            ball->Pass({70, 0, 40}, passer, 1.0f, true);
        }
        EXPECT_TRUE(events->lines.empty());
        EXPECT_EQ(static_cast<std::uint32_t>(MatchStatus::Playing), manager->MatchFlags);
        EXPECT_TRUE(ball->IsHoldBlocked());
        EXPECT_GT(Engine::Magnitude(BallBody().Velocity()), 5.0f);
    }
}

// A kick looks at the hitter's own side: a team-mate standing offside is marked as caught, while
// an opponent with the same flag is not. A later kick that ignores offside clears the mark, even
// though the forward is still standing offside.
TEST_F(BallLaunch, AKickMarksTheHittersTeamMatesStandingOffside) {
    TestPlayer& forward = *homePlayers[1];
    TestPlayer& opponent = *awayPlayers[0];
    forward.IsInOffside = true;
    opponent.IsInOffside = true;
    ball->Shoot({10, 2, 0}, passer);
    EXPECT_TRUE(forward.CaughtInOffside);
    EXPECT_FALSE(opponent.CaughtInOffside);
    EXPECT_FALSE(passer->CaughtInOffside);

    BallAt({50.0f, BALL_RADIUS, 30.0f});
    ball->Pass({60, 0, 30}, passer, 1.0f, true); // offside ignored: every flag is cleared
    EXPECT_FALSE(forward.CaughtInOffside);
}

TEST_F(BallLaunch, LaunchesBelowTheMinimumLeaveAtExactlyTheMinimum) {
    // The lift taken off grows by 2 m/s for each metre of ball height. At 1 m, (10, 5, 0) becomes
    // (10, 3, 0), which is fast enough to leave like that, while (3, 2, 0) becomes (3, 0, 0) and
    // is then scaled by 5/3 to reach 5 m/s.
    engineSettings["ShootHeightByBallHeightCurve"] = Linear(0.0f, 0.0f, 2.0f, 4.0f);
    WriteSettings();
    struct Case {
        const char* name;
        float height;
        Vector3 velocity;
        Vector3 leaves;
    };
    // (0, 3, 4) has a length of exactly 5, so it sits on the limit and leaves as it came. A zero
    // velocity has no direction to scale along and stays zero, yet BallHit still reports a launch.
    const Case cases[] = {
        {"slow: raised to 5 m/s", 0.0f, {1, 0, 0}, {5, 0, 0}},
        {"slow and lofted: raised along itself", 0.0f, {0, 3, 4}, {0, 3, 4}},
        {"zero stays zero", 0.0f, {0, 0, 0}, {0, 0, 0}},
        {"fast: unchanged", 0.0f, {20, 0, 0}, {20, 0, 0}},
        {"off the ground: the lift comes off first", 1.0f, {10, 5, 0}, {10, 3, 0}},
        {"the lift can leave it below the minimum", 1.0f, {3, 2, 0}, Vector3(3, 0, 0) * (5.0f / 3.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallAt({50.0f, c.height, 30.0f});
        ball->Hold(passer); // still in the air while held
        EXPECT_TRUE(ball->BallHit(passer, c.velocity, false));
        ExpectNear(c.leaves, BallBody().Velocity(), 1e-4f);
    }
}

// A refused launch must leave no trace, so the check has to come before the release, the event,
// the change of match flags and the switch to cross mode. A maintainer who adds a side effect to a
// launch should keep it behind that check.
TEST_F(BallLaunch, ANonFiniteLaunchChangesNothing) {
    crossSettings["distanceSubtractor"] = Constant(0.0f);
    WriteSettings();
    struct Case {
        const char* name;
        std::function<void()> kick;
    };
    const Case cases[] = {
        {"shot NaN",
         [&] {
             ball->Shoot({NaN, 1, 0}, passer);
         }},
        {"shot +inf",
         [&] {
             ball->Shoot({INF, 1, 0}, passer);
         }},
        {"shot -inf",
         [&] {
             ball->Shoot({1, -INF, 0}, passer);
         }},
        {"launch NaN",
         [&] {
             EXPECT_FALSE(ball->BallHit(passer, {0, NaN, 0}, false));
         }},
        {"pass to a NaN target",
         [&] {
             ball->Pass({NaN, 0, 30}, passer, 1.0f, false);
         }},
        {"pass with an infinite speed factor",
         [&] {
             ball->Pass({60, 0, 30}, passer, INF, false);
         }},
        {"cross to an infinite target",
         [&] {
             ball->Cross({INF, 0, 30}, passer, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFlags(MatchStatus::WaitingForKickOff);
        ball->Hold(passer);
        // Read after Hold, because from the second case on the passer already has the ball.
        // Whatever Hold does to the count is left out, and just the kick is measured.
        const int releases = passer->releases;
        // A marker value that no launch here would produce, so that a cross which stores its
        // height before being refused is noticed.
        ball->crossHeight = 7.0f;
        c.kick();
        EXPECT_TRUE(events->lines.empty());
        EXPECT_EQ(passer, ball->HolderPlayer);
        EXPECT_EQ(releases, passer->releases);
        EXPECT_TRUE(BallBody().IsKinematic());
        EXPECT_EQ(static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff), manager->MatchFlags);
        EXPECT_FALSE(ball->IsOnCrossMode());
        EXPECT_EQ(7.0f, ball->crossHeight);
    }
}

TEST_F(BallLaunch, AnAngleOfZeroFromTheHeightCurvesIsRejected) {
    // A flat pass or cross has no ballistic solution: nothing leaves, nothing is announced.
    engineSettings["passHeightDistanceCurve"] = Constant(0.0f);
    engineSettings["crossHeightDistanceCurve"] = Constant(0.0f);
    WriteSettings();
    // A cross adds the ball's height to the angle from its curve, as the next test shows with 35 +
    // BALL_RADIUS. The ball must be at height 0 for the angle to be exactly 0.
    BallAt({50.0f, 0.0f, 30.0f});
    ball->Hold(passer);
    ball->Pass({60, 0, 30}, passer, 1.0f, false);
    ball->Cross({60, 0, 50}, passer, false);
    EXPECT_TRUE(events->lines.empty());
    EXPECT_EQ(passer, ball->HolderPlayer);
    EXPECT_FALSE(ball->IsOnCrossMode());
}

// Follows one cross through its three points. The target is 40 m from the crosser and 2 m come
// off, so the aim is z = 68. Drag takes 38 x 0.1 = 3.8 m more, so CrossTarget is z = 64.2. The
// marker is then clamped to z = 59 to stay on the pitch.
TEST_F(BallLaunch, ACrossLeavesForItsAimPointAndShowsWhereItComesDown) {
    engineSettings["crossHeightDistanceCurve"] = Constant(35.0f);
    crossSettings["distanceSubtractor"] = Constant(2.0f);
    crossSettings["dragMinusPerDistance"] = 0.1f;
    WriteSettings();
    Engine::Object& marker = Make("CrossIndicator");
    marker.SetActive(false);
    ball->crossIndicator = &marker;
    passer->SetPosition({50.0f, 0.0f, 30.0f});
    ball->Hold(passer);

    // Aimed 20 m along z beyond the touchline at z = 60: pulled back 2 m toward the crosser.
    ball->Cross({50, 0, 70}, passer, false);
    const Vector3 aim(50.0f, 0.0f, 68.0f);
    // Reading the position after the cross still gives the launch point, because no step has run
    // since. A Step between the two would make the expected velocity wrong.
    const Vector3 expected = Ball::calcBallisticVelocityVector(ball->Position(), aim, 35.0f + BALL_RADIUS);
    ExpectNear(expected, BallBody().Velocity(), 1e-3f);
    // crossHeight keeps the upward speed of the launch, not a height in metres.
    EXPECT_NEAR(expected.y, ball->crossHeight, 1e-4f);
    ExpectNear({50.0f, 0.0f, 68.0f - 38.0f * 0.1f}, ball->CrossTarget, 1e-3f);
    EXPECT_TRUE(ball->IsOnCrossMode());
    EXPECT_TRUE(marker.IsActive());
    ExpectNear({50.0f, 0.05f, 59.0f}, marker.GetTransform().Position(), 1e-4f); // 1 m inside
    EXPECT_NEAR(Engine::Time::GameTime() + 0.04f, ball->crossCollisionCheck, 1e-5f);
    ASSERT_THAT(events->lines, ::testing::ElementsAre("Cross"));
    EXPECT_NEAR(Engine::Magnitude(expected), events->powers[0], 1e-3f);
}

TEST_F(BallLaunch, ShortPassesLeanOnTheLongBallSkillAndLongPassesOnPassing) {
    // Error shrinking with skill: 10 degrees at skill 0, none at 100. The passer has passing 100
    // and long ball 0, so his short passes stray and his long ones go true.
    engineSettings["IsDirectionErrorEnabled"] = true;
    engineSettings["DirectionErrorModByVelocityCurve"] = Constant(1.0f);
    // The curve takes the skill as a share of 1: a skill of 0 gives 10 degrees of error and a
    // skill of 100 gives none.
    engineSettings["DirectionErrorSkillModCurve"] = Linear(0.0f, 10.0f, 1.0f, 0.0f);
    WriteSettings();
    passer->ActualPassing = 100;
    passer->ActualLongBall = 0;
    struct Case {
        float distance;
        bool strays;
    };
    for (const Case c : {Case{10.0f, true}, Case{30.0f, false}}) {
        SCOPED_TRACE(c.distance);
        BallAt({50.0f, 0.0f, 30.0f});
        const Vector3 target(50.0f + c.distance, 0.0f, 30.0f);
        Vector3 aimed = target;
        Engine::Random::Seed(11);
        ball->ApplyError(aimed, 0.0f); // what the passer's short-pass skill does
        // The same seed again makes Pass draw the same numbers as the ApplyError call above, so
        // its launch can be compared with the target that call bent. This holds as long as Pass
        // draws nothing else before its error.
        Engine::Random::Seed(11);
        ball->Pass(target, passer, 1.0f, false);
        const Vector3 straight = Ball::calcBallisticVelocityVector({50, 0, 30}, target, 30.0f);
        const Vector3 v = BallBody().Velocity();
        if (c.strays) {
            ExpectNear(Ball::calcBallisticVelocityVector({50, 0, 30}, aimed, 30.0f), v, 1e-3f);
            // Makes sure the error is large enough to see. Without it, the case would also pass if
            // both calls left the target unbent.
            EXPECT_GT(Engine::Angle(straight, v), 1.0f);
        } else {
            ExpectNear(straight, v, 1e-3f);
        }
    }
}

// The order of the draws is part of what is tested, since seeded results depend on it. With a full
// angle of 10 degrees, the draws high, high, low mean 10 degrees, negative about y and positive
// about x, which is Euler (10, -10, 0).
TEST_F(BallLaunch, TheErrorRotationDrawsItsAngleThenTheSignAboutYThenTheSignAboutX) {
    engineSettings["IsDirectionErrorEnabled"] = true;
    engineSettings["DirectionErrorModByVelocityCurve"] = Constant(10.0f);
    engineSettings["DirectionErrorSkillModCurve"] = Constant(1.0f);
    WriteSettings();
    constexpr std::uint32_t LOW = 0x00000000u;  // u = 0, or 0 of 0..9
    constexpr std::uint32_t HIGH = 0xFFFFFFFFu; // u = 1, or 9 of 0..9
    struct Case {
        const char* name;
        std::vector<std::uint32_t> draws;
        float maxAngle;
        Vector3 euler;
    };
    const Case cases[] = {
        {"largest angle, y negated", {HIGH, HIGH, LOW}, -1.0f, {10, -10, 0}},
        {"largest angle, x negated", {HIGH, LOW, HIGH}, -1.0f, {-10, 10, 0}},
        {"smallest angle is a quarter", {LOW, LOW, LOW}, -1.0f, {2.5f, 2.5f, 0}},
        {"capped by a positive maximum", {HIGH, HIGH, HIGH}, 4.0f, {-4, -4, 0}},
        {"a zero maximum is no cap", {HIGH, LOW, LOW}, 0.0f, {10, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t next = 0;
        int drawn = 0;
        Engine::Random::ScopedTestSource source([&] {
            ++drawn;
            // Draws beyond the scripted ones return 0 instead of reading past the end. They still
            // count in drawn, so the check for exactly three draws reports them.
            return next < c.draws.size() ? c.draws[next++] : 0u;
        });
        const Vector3 dir(0.0f, 0.0f, 1.0f);
        const Vector3 turned = Ball::ApplyDirectionError(dir, 50.0f, c.maxAngle);
        EXPECT_EQ(3, drawn);
        ExpectNear(Engine::Rotate(Engine::Euler(c.euler), dir), turned, 1e-5f);
    }

    // Switched off: no rotation and no draw.
    engineSettings["IsDirectionErrorEnabled"] = false;
    WriteSettings();
    int drawn = 0;
    Engine::Random::ScopedTestSource source([&] {
        ++drawn;
        return HIGH;
    });
    // The tolerance of 0 asks for the direction back untouched, not turned by a tiny angle.
    // Counting the draws shows that switching errors off leaves the random sequence where it was.
    ExpectNear({0, 0, 1}, Ball::ApplyDirectionError({0, 0, 1}, 0.0f, -1.0f), 0.0f);
    EXPECT_EQ(0, drawn);
}

TEST_F(BallLaunch, ASeededSkillErrorKeepsThePassLengthAndStaysWithinItsAngle) {
    engineSettings["IsDirectionErrorEnabled"] = true;
    engineSettings["DirectionErrorModByVelocityCurve"] = Constant(10.0f);
    engineSettings["DirectionErrorSkillModCurve"] = Constant(1.0f);
    WriteSettings();
    const Vector3 p = ball->Position();
    bool left = false;
    bool right = false;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Engine::Random::Seed(seed);
        // Level with the ball and 20 m away along x, so the offset has no part along y or z. The
        // angle from the x axis is then the drawn error itself.
        Vector3 target(70.0f, BALL_RADIUS, 30.0f);
        ball->ApplyError(target, 50.0f);
        // The error turns the target about the ball's position, so the distance stays at 20 m and
        // just the direction changes.
        EXPECT_NEAR(20.0f, Engine::Distance(p, target), 1e-3f);
        // Turned by a about x (no effect along x) and then about y, with a in [2.5, 10].
        const float turn = Engine::Angle(Vector3(1, 0, 0), target - p);
        EXPECT_GE(turn, 2.5f - 1e-3f);
        EXPECT_LE(turn, 10.0f + 1e-3f);
        (target.z > 30.0f ? left : right) = true;
    }
    EXPECT_TRUE(left && right) << "both signs come out";
}

// Visual upkeep ----------------------------------------------------------------------------------

class BallVisuals : public BallFixture {
protected:
    BallVisuals() {
        // The shader globals are shared, so an earlier test could leave a ripple behind. The
        // expected values below start from 0.
        Engine::Graphics::Globals().SetFloat(Ball::NETS_FACTOR_SHADER_VARIABLE, 0.0f);
        shadow = &Make("Shadow");
        ball->ballShadow = shadow;
        ball->shadowMaterial = std::make_shared<Engine::Material>(nullptr, "Shadow");
        BallBody().SetUseGravity(false);
        ballCollider->SetEnabled(false); // nothing touches it: it stays where it is put
    }
    Engine::Object* shadow = nullptr;
};

TEST_F(BallVisuals, TheNetsRippleRisesDuringAGoalAndFadesAfter) {
    // One frame of 1/60 s at time scale 1.5, which is 0.025 s of game time.
    const float dt = 1.5f / 60.0f;
    ball->isOnGoal = true;
    Step();
    float f = 5.0f * dt;
    EXPECT_NEAR(f, Engine::Graphics::Globals().GetFloat("_NetsFactor"), 1e-5f);
    Step();
    // The rise closes a share of the gap to 1 in each frame: 0.125 after the first and 0.125 +
    // 0.875 x 0.125 = 0.234 after the second. The fade below takes a share of what is left, ten
    // times slower, and gives 0.231.
    f += (1.0f - f) * 5.0f * dt;
    EXPECT_NEAR(f, Engine::Graphics::Globals().GetFloat("_NetsFactor"), 1e-5f);
    ball->isOnGoal = false;
    Step();
    f -= f * 0.5f * dt;
    EXPECT_NEAR(f, Engine::Graphics::Globals().GetFloat("_NetsFactor"), 1e-5f);
}

TEST_F(BallVisuals, ThePositionReachesTheShadersAndTheShadowFadesWithHeight) {
    struct Case {
        float height;
        float scale;
        float alpha;
    };
    // Both columns follow 1.2 minus the height, with their own limits: the scale does not go below
    // 0.3, and the alpha stays between 0.2 and 1. At 0.5 m both are 0.7, and at 1 m the result of
    // 0.2 is raised to 0.3 for the scale alone.
    for (const Case c :
         {Case{0.0f, 1.2f, 1.0f}, Case{0.5f, 0.7f, 0.7f}, Case{1.0f, 0.3f, 0.2f}, Case{6.0f, 0.3f, 0.2f}}) {
        SCOPED_TRACE(c.height);
        BallAt({40.0f, c.height, 20.0f});
        Step();
        const Engine::Vector4 shared = Engine::Graphics::Globals().GetVector("_BallPosition");
        EXPECT_NEAR(40.0f, shared.x, 1e-4f);
        EXPECT_NEAR(c.height, shared.y, 1e-4f);
        EXPECT_NEAR(20.0f, shared.z, 1e-4f);
        EXPECT_EQ(0.0f, shared.w);
        // The shadow follows the ball in x and z but stays just above the ground at y = 0.02,
        // however high the ball is.
        ExpectNear({40.0f, 0.02f, 20.0f}, shadow->GetTransform().Position(), 1e-4f);
        ExpectNear(Vector3(c.scale), shadow->GetTransform().LocalScale(), 1e-5f);
        EXPECT_NEAR(c.alpha, ball->shadowMaterial->MainColor().a, 1e-5f);
    }
}

TEST_F(BallVisuals, TheBallIsKeptInsideTheWorldBounds) {
    BallAt({250.0f, 1.0f, -300.0f});
    // Each velocity component is over the limit too, because position and velocity are clamped
    // separately, axis by axis, to the range from -200 to 200. The exact comparisons need the
    // clamp to come after the physics has moved the ball.
    BallBody().SetVelocity({300.0f, 0.0f, -250.0f});
    Step();
    EXPECT_EQ(200.0f, ball->Position().x);
    EXPECT_EQ(-200.0f, ball->Position().z);
    EXPECT_EQ(200.0f, BallBody().Velocity().x);
    EXPECT_EQ(-200.0f, BallBody().Velocity().z);
}

} // namespace
} // namespace Halvex::Tests
