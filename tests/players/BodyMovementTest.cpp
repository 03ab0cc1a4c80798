/*
 * Checks how a player's body steers, turns, carries the ball, runs and stops, by driving body
 * controllers from the BodyTest fixture. MoveTo sets the heading and the requested speed; tests
 * that need the body to travel follow it with ProcessMovement in each tick, then read back speed,
 * position and animator values. Turning is measured from a known rotation or heading, so the setup
 * calls must come before the call under test. Tables of cases cover the steering, capsule and
 * facing limits.
 */
#include "engine/core/Math.h"
#include "tests/players/BodyFixture.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::PlayerController::MovementType;

constexpr float DT = 0.02f;

/// Heads the body along +z from rest at (50, 0, 30): the first step from rest takes the
/// target's direction at once.
void HeadNorth(BodyTest::Controller& body) {
    body.SetInstantPosition({50.0f, 0.0f, 30.0f});
    body.MoveTo(DT, {50.0f, 0.0f, 60.0f}, false, MovementType::BestHeCanDo);
}

struct SteerCase {
    float angle; // degrees from the heading to the target, clockwise seen from above
    MovementType type;
    // Expected share of full speed: the movement type's share (0.25, 0.75 or 1) times 1 − |angle|
    // / 180. Normal at 90 degrees gives 0.75 × 0.5 = 0.375.
    float request;
};

class BodySteering : public BodyTest, public ::testing::WithParamInterface<SteerCase> {};

// HeadNorth makes the first MoveTo, which fixes the heading at +z; the second one, measured here,
// is the one with an angle to turn through.
TEST_P(BodySteering, TheSharperTheTurnTheSlowerTheRequest) {
    const SteerCase c = GetParam();
    auto player = Player(home);
    auto& body = Body(*player);
    HeadNorth(body);
    const Vector3 to = Engine::Rotate(Engine::Euler(0.0f, c.angle, 0.0f), Vector3(0.0f, 0.0f, 20.0f));
    EXPECT_FALSE(body.MoveTo(DT, body.Position() + to, false, c.type));
    EXPECT_NEAR(c.request, body.TargetMoveSpeed(), 1e-4f);
    // The heading turned toward the target by the agility's share of the step, no more.
    const float turned = Engine::Angle(Vector3(0.0f, 0.0f, 1.0f), body.Direction());
    // 5 × 0.02 is 0.1, so a target at 90 degrees turns the heading by 9 degrees. The min keeps a
    // long step from turning past the target.
    EXPECT_NEAR(std::min(1.0f, 5.0f * DT) * std::fabs(c.angle), turned, 0.5f);
}

// Left and right must cost the same, hence the row at −90. The last row stops at 179 degrees,
// where 1/180 of the speed is left; at 180 nothing would be.
INSTANTIATE_TEST_SUITE_P(Table, BodySteering,
                         ::testing::Values(SteerCase{0.0f, MovementType::Relax, 0.25f},
                                           SteerCase{0.0f, MovementType::Normal, 0.75f},
                                           SteerCase{0.0f, MovementType::BestHeCanDo, 1.0f},
                                           SteerCase{90.0f, MovementType::BestHeCanDo, 0.5f},
                                           SteerCase{90.0f, MovementType::Normal, 0.375f},
                                           SteerCase{-90.0f, MovementType::Normal, 0.375f},
                                           SteerCase{45.0f, MovementType::BestHeCanDo, 0.75f},
                                           SteerCase{179.0f, MovementType::BestHeCanDo, 1.0f / 180.0f}));

// The limit lies between the two offsets: 0.5 m counts as arrived, 0.6 m does not. Both are added
// to the position read at that moment.
TEST_F(BodyTest, ATargetWithinTheCapsuleRadiusIsReachedOnTheFirstCall) {
    auto player = Player(home);
    auto& body = Body(*player);
    HeadNorth(body);
    EXPECT_TRUE(body.MoveTo(DT, body.Position() + Vector3(0.5f, 0.0f, 0.0f), false, MovementType::Normal));
    EXPECT_LT(body.TargetMoveSpeed(), 1.0f); // eased toward rest
    EXPECT_FALSE(body.MoveTo(DT, body.Position() + Vector3(0.6f, 0.0f, 0.0f), false, MovementType::Normal));
}

struct CapsuleCase {
    Data::Positions position;
    int weight;
    float radius;
};

class BodyCapsule : public BodyTest, public ::testing::WithParamInterface<CapsuleCase> {};

TEST_P(BodyCapsule, SizedByWeightHeightAndJump) {
    const CapsuleCase c = GetParam();
    auto player = Player(home, 50, c.position, c.weight);
    auto& body = Body(*player);
    EXPECT_NEAR(c.radius, body.Radius(), 1e-3f);
    // 180 cm and a jump of 50: 1.44 + 0.2.
    EXPECT_NEAR(1.64f, body.Height(), 1e-4f);
    EXPECT_EQ("Unnamed", body.GetObject().Name());
    EXPECT_FALSE(body.IsPhysicsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Table, BodyCapsule,
                         ::testing::Values(CapsuleCase{Data::Positions::GK, 80, 0.278f},
                                           CapsuleCase{Data::Positions::ST, 80, 0.556f},
                                           // A weight of 0 gives no capsule, never a negative size.
                                           CapsuleCase{Data::Positions::ST, 0, 0.001f}));

struct FacingCase {
    float angle;
    bool holding;
    bool throwIn;
    float ballHeight;
    bool facing;
};

class BodyFacing : public BodyTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(BodyFacing, ToleranceByWhatThePlayerHolds) {
    const FacingCase c = GetParam();
    auto player = Player(home);
    auto& body = Body(*player);
    player->IsHoldingBall = c.holding;
    player->IsThrowHolder = c.throwIn;
    ball->SetPosition({0.0f, c.ballHeight, 0.0f});
    body.SetInstantRotation(Engine::IDENTITY_ROTATION);
    // The look is tripled when it is passed on, so an answer that depended on its length would
    // show.
    const Vector3 look = Engine::Rotate(Engine::Euler(0.0f, c.angle, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
    // A zero step does not turn, so the answer is the tolerance alone.
    EXPECT_EQ(c.facing, body.LookTo(0.0f, look * 3.0f));
}

// The rows bracket the tolerance from both sides: 59 passes and 61 fails without the ball, 89
// passes and 91 fails for a holder with the ball at 0.5 m. A throw holder has a tighter limit,
// somewhere between 9 and 59.
INSTANTIATE_TEST_SUITE_P(Table, BodyFacing,
                         ::testing::Values(FacingCase{59.0f, false, false, 0.0f, true},
                                           FacingCase{61.0f, false, false, 0.0f, false},
                                           FacingCase{59.0f, true, true, 0.0f, false},
                                           FacingCase{9.0f, true, true, 0.0f, true},
                                           FacingCase{89.0f, true, false, 0.5f, true},
                                           FacingCase{91.0f, true, false, 0.5f, false}));

// Both players get the same setup and then one call each, so a difference in rotation can come
// only from the call. New players for each case keep an earlier turn from carrying over.
TEST_F(BodyTest, ATurnWithoutTheFacingAnswerTurnsExactlyAsALook) {
    // Focusing on the ball turns the body without asking whether it faces the ball now; the
    // turn itself must be the look's, to the bit.
    struct Case {
        const char* name;
        float angle;
        bool holding;
        float dt;
    };
    const Case cases[] = {
        {"a small turn", 20.0f, false, DT},
        {"about turn", 175.0f, false, DT},
        {"to the left", -70.0f, false, DT},
        {"with the ball", 80.0f, true, DT},
        {"a long step", 120.0f, false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto looking = Player(home);
        auto turning = Player(home);
        for (auto* p : {looking.get(), turning.get()}) {
            p->IsHoldingBall = c.holding;
            Body(*p).SetInstantRotation(Engine::IDENTITY_ROTATION);
            HeadNorth(Body(*p));
        }
        const Vector3 look = Engine::Rotate(Engine::Euler(0.0f, c.angle, 0.0f), Vector3(0.0f, 0.0f, 4.0f));
        Body(*looking).LookTo(c.dt, look);
        Body(*turning).TurnTo(c.dt, look);
        const Engine::Quaternion a = Body(*looking).Rotation();
        const Engine::Quaternion b = Body(*turning).Rotation();
        // The equalities below would also hold if neither call turned anything; this rules that
        // out.
        EXPECT_NE(Engine::IDENTITY_ROTATION, a) << "the case turns nothing";
        EXPECT_EQ(a.w, b.w);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.z, b.z);
    }
}

// Carries twice to one ball point, then replaces the component and carries again, so a controller
// that held on to the first point would fail.
TEST_F(BodyTest, TheHolderCarriesTheBallToTheBallPointTheBodyHasNow) {
    auto player = Player(home);
    auto& body = Body(*player);
    body.SetInstantPosition({50.0f, 0.0f, 30.0f});
    player->IsHoldingBall = true;
    ball->Hold(player.get());
    using Players::PlayerController::PlayerBallPoint;
    Engine::Object& model = body.GetObject().GetComponentInChildren<PlayerBallPoint>(true)->GetObject();
    // A whole second of following: the ball reaches the point it is carried to.
    const auto carriedTo = [&] {
        body.Up(1.0f, static_cast<std::uint32_t>(MatchStatus::Playing), ball);
        return ball->Position();
    };
    const Vector3 feet = model.GetComponent<PlayerBallPoint>()->GetPosition(PlayerBallPoint::Situation::Normal);
    EXPECT_EQ(feet, carriedTo());
    EXPECT_EQ(feet, carriedTo()) << "the second carry goes to the same point";

    // The body's ball point is replaced: the next carry goes to the new one.
    Engine::Destroy(model.GetComponent<PlayerBallPoint>());
    Step();
    Engine::Object& behind = Engine::Object::Create("BallPointBehind", &model);
    behind.GetTransform().SetLocalPosition({0.0f, 0.11f, -0.4f});
    auto& points = model.AddComponent<PlayerBallPoint>();
    points.ballPoints[2] = Engine::Ref<Engine::Object>(&behind);
    const Vector3 back = behind.GetTransform().Position();
    // If the two points were close together, the last check could not tell the new one from the
    // old.
    ASSERT_GT(Engine::Distance(back, feet), 0.5f);
    EXPECT_EQ(back, carriedTo());
    // The player is local to this test and the ball is not, so the hold ends before the player is
    // destroyed.
    ball->Release();
}

// The target is 170 m away and 4 s at 4 m/s cover at most 16 m, so arrival cannot slow the run.
// The second half repeats the same calls under Freeze.
TEST_F(BodyTest, RunsUpToTopSpeedAndFreezesWithTheMatch) {
    auto player = Player(home, 80);
    auto& body = Body(*player);
    HeadNorth(body);
    for (int i = 0; i < 200; ++i) {
        body.MoveTo(DT, {50.0f, 0.0f, 200.0f}, false, MovementType::BestHeCanDo);
        body.ProcessMovement(0.0f, DT);
    }
    // A top speed of 80 runs 4 m/s, reached at a rate of 4 per second.
    EXPECT_NEAR(4.0f, body.MoveSpeed(), 1e-3f);
    EXPECT_GT(body.Position().z, 40.0f);
    EXPECT_EQ(0.0f, body.Position().y);
    EXPECT_GT(Anim(*player).GetFloat("Vertical"), 0.9f);

    // The loop goes on asking for movement, so the body itself must hold still. The position has
    // to match exactly, while the animator values get 200 ticks to fade.
    manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Freeze);
    const Vector3 frozenAt = body.Position();
    for (int i = 0; i < 200; ++i) {
        body.MoveTo(DT, {50.0f, 0.0f, 200.0f}, false, MovementType::BestHeCanDo);
        body.ProcessMovement(0.0f, DT);
    }
    EXPECT_EQ(frozenAt, body.Position());
    EXPECT_NEAR(0.0f, Anim(*player).GetFloat("Vertical"), 1e-3f);
    EXPECT_NEAR(0.0f, Anim(*player).GetFloat("Horizontal"), 1e-3f);
}

// Sprinting drains 1 per second and rest gives back 0.5, so 5 s of sprint need 10 s of refill.
// Until then isExhausted stays set and the speed stays within the normal 4 m/s, even with the
// sprint flag on.
TEST_F(BodyTest, SprintLastsTheStaminaAndNeedsAFullRefill) {
    auto player = Player(home, 80);
    auto& body = Body(*player);
    body.SetSelected(true);
    body.currentStamina = body.maxStamina;
    // The flag is static and shared by all controllers, so it must be off again when the test
    // ends.
    Controller::IsSprinting = true;
    HeadNorth(body);
    auto tick = [&] {
        body.MoveTo(DT, body.Position() + Vector3(0.0f, 0.0f, 50.0f), false, MovementType::BestHeCanDo);
        body.ProcessMovement(0.0f, DT);
    };
    int runningTicks = 0;
    while (!body.isExhausted && runningTicks < 1000) {
        // Speed is read before the tick, so the first ticks, at 0.5 m/s or less, are not counted.
        // 5 s / 0.02 s gives the 250 expected below.
        runningTicks += body.MoveSpeed() > 0.5f ? 1 : 0;
        tick();
    }
    Controller::IsSprinting = false;
    // 5 s of stamina at a drain of 1 per second (one tick of slack each way).
    EXPECT_NEAR(250, runningTicks, 1);
    EXPECT_GT(body.MoveSpeed(), 4.0f); // sprinting ran above the top speed
    Controller::IsSprinting = true;
    // 495 ticks give back 4.95 of 5, just short of full; the 10 more below bring it to 5.05.
    for (int i = 0; i < 495; ++i) {
        tick();
    }
    EXPECT_TRUE(body.isExhausted) << "9.9 s of rest at 0.5 per second";
    EXPECT_LE(body.MoveSpeed(), 4.0f + 1e-3f);
    for (int i = 0; i < 10; ++i) {
        tick();
    }
    EXPECT_FALSE(body.isExhausted);
    Controller::IsSprinting = false;
}

// One FacingBlend serves the whole sequence, because what it keeps from one step is what could
// spoil the next.
TEST(FacingBlend, AKeptBlendIsTheOneWorkedOutForTheFacingAndHeadingAskedNow) {
    // Each step changes one input (or none): the kept answer must be worked out again for a
    // new facing and for a new heading alike, to the bit.
    using Players::PlayerController::FacingBlend;
    const Engine::Quaternion east = Engine::LookRotation(Vector3(1.0f, 0.0f, 0.0f));
    const Engine::Quaternion turned = Engine::LookRotation(Vector3(0.6f, 0.0f, 0.8f));
    const Vector3 north(0.0f, 0.0f, 1.0f);
    const Vector3 west = Engine::Normalized(Vector3(-1.0f, 0.0f, 0.2f));
    struct Step {
        const char* name;
        Engine::Quaternion rotation;
        Vector3 heading;
    };
    const Step steps[] = {
        {"first", east, north},
        {"the same again", east, north},
        {"turned only", turned, north},
        {"new heading only", turned, west},
        {"the same again", turned, west},
        {"back to the first facing", east, west},
        {"heading across the facing", east, Vector3(0.0f, 0.0f, -1.0f)},
        {"no heading", east, Vector3(0.0f)},
    };
    FacingBlend kept;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const Engine::Vector2 expected = FacingBlend::Compute(step.rotation, step.heading);
        const Engine::Vector2 got = kept.Of(step.rotation, step.heading);
        // Comparing bytes tells −0 from 0 and accepts two identical NaNs, which == would not do.
        EXPECT_EQ(0, std::memcmp(&expected, &got, sizeof got)) << got.x << ", " << got.y << " against "
                                                                << expected.x << ", " << expected.y;
    }
}

// A zero heading and a vertical look have no direction on the ground, so normalising them
// carelessly would put NaN into the position or rotation.
TEST_F(BodyTest, DegenerateHeadingsNeverReachThePose) {
    auto player = Player(home, 80);
    auto& body = Body(*player);
    body.SetInstantRotation(Engine::IDENTITY_ROTATION);
    body.SetInstantPosition({50.0f, 0.0f, 30.0f});
    // Run backward (facing +z, moving −z), then stop: halfway the heading eases to nothing.
    for (int i = 0; i < 60; ++i) {
        body.MoveTo(DT, {50.0f, 0.0f, -100.0f}, false, MovementType::BestHeCanDo);
        body.ProcessMovement(0.0f, DT);
    }
    ASSERT_GT(body.MoveSpeed(), 0.5f);
    body.Stop(0.1f);
    // Stop clears the heading at once, so the next ProcessMovement has to work with a zero
    // direction.
    EXPECT_EQ(Vector3(0.0f), body.Direction());
    body.ProcessMovement(0.0f, DT);
    EXPECT_TRUE(Engine::IsFinite(body.Position()));

    // A look straight up has no ground direction: it counts as facing and turns nothing.
    EXPECT_TRUE(body.LookTo(DT, {0.0f, 5.0f, 0.0f}));
    EXPECT_TRUE(Engine::IsFinite(body.Rotation()));
    // Unlike a fade, this must give exactly 0 with no tick in between.
    body.InstantStop();
    EXPECT_EQ(0.0f, body.MoveSpeed());
    EXPECT_EQ(0.0f, Anim(*player).GetFloat("Horizontal"));
}

} // namespace
} // namespace Halvex::Tests
