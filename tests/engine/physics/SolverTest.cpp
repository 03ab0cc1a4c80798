// Work the step leaves out. Contacts the solver is spared: a body held at its height and unable
// to turn gets nothing from the ground under it, so that contact skips the solver; every
// contact that can push (a wall beside the held body, the ground under a free one, a ball on
// the held body's head) is still solved, and the skipped one is still reported. A body's motion
// is predicted once a step: a body the solver changed still moves by what the solver left it,
// and a fast one still gets its predictive contact in the step it reaches a wall.

#include "tests/engine/physics/PhysicsFixture.h"

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using namespace Engine::Physics;

class SolverTest : public PhysicsTest {};

TEST_F(SolverTest, ContactsThatCanPushAreStillSolved) {
    struct Case {
        const char* name;
        BodyConstraints constraints;
        Vector3 velocity;
        bool wall;
        bool ballOnHead;
    };
    const Case cases[] = {
        {"held height, walking into a wall", BodyConstraints::FreezePositionY | BodyConstraints::FreezeRotation,
         {4.0f, 0.0f, 0.0f}, true, false},
        {"free height, standing", BodyConstraints::FreezeRotation, {0.0f, 0.0f, 0.0f}, false, false},
        {"held height, a ball dropped on the head", BodyConstraints::FreezePositionY | BodyConstraints::FreezeRotation,
         {0.0f, 0.0f, 0.0f}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Object& ground = MakeGround();
        Engine::Object& player = MakePlayer("Player", {0.0f, 0.0f, 0.0f});
        auto& body = *player.GetComponent<RigidBody>();
        body.SetConstraints(c.constraints);
        body.SetDrag(0.0f);
        body.SetVelocity(c.velocity);
        Engine::Object* wall = nullptr;
        if (c.wall) {
            // Its face at x = 1: the capsule (radius 0.3) stops with its centre at 0.7.
            wall = &Make("Wall");
            wall->GetTransform().SetPosition({1.1f, 1.0f, 0.0f});
            wall->AddComponent<BoxCollider>().SetSize({0.2f, 2.0f, 2.0f});
        }
        Engine::Object* ball = c.ballOnHead ? &MakeBall({0.0f, 2.3f, 0.0f}) : nullptr;
        Step(60);
        const Vector3 p = player.GetTransform().Position();
        EXPECT_GT(p.y, -0.02f) << "the ground holds the body";
        if (wall != nullptr) {
            EXPECT_LT(p.x, 0.75f) << "the wall stops the body";
            EXPECT_GT(p.x, 0.6f) << "the body walked up to the wall";
        }
        if (ball != nullptr) {
            EXPECT_NEAR(ball->GetTransform().Position().y, 1.8f + BALL_RADIUS, 0.03f) << "the ball rests on the head";
            EXPECT_EQ(p.y, 0.0f);
        }
        Engine::Destroy(&ground);
        Engine::Destroy(&player);
        if (wall != nullptr) {
            Engine::Destroy(wall);
        }
        if (ball != nullptr) {
            Engine::Destroy(ball);
        }
        Step(1);
    }
}

TEST_F(SolverTest, TheGroundUnderAHeldBodyStillReportsEveryStep) {
    MakeGround();
    Engine::Object& player = MakePlayer("Player", {0.0f, 0.0f, 0.0f});
    auto& recorder = player.AddComponent<PhysicsRecorder>();
    player.GetComponent<RigidBody>()->SetVelocity({2.0f, 0.0f, 0.0f});
    const int first = StepNumber() + 1;
    Step(20);
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ("CollisionEnter", recorder.calls.front().hook);
    EXPECT_EQ(first, recorder.calls.front().step);
    EXPECT_EQ(19, recorder.Count("CollisionStay"));
    for (const PhysicsCall& call : recorder.calls) {
        EXPECT_EQ("Ground", call.other);
        EXPECT_EQ(0.0f, call.impulse);
        EXPECT_EQ(Vector3(0.0f, 1.0f, 0.0f), call.normal);
    }
    // Ground friction would have slowed it: the held body slides on at its own drag law.
    EXPECT_NEAR(2.0f / std::pow(1.0f + 0.02f, 20.0f), player.GetComponent<RigidBody>()->Velocity().x, 1e-4f);
}

TEST_F(SolverTest, ABodyTheSolverSlowsMovesByWhatTheSolverLeftIt) {
    // A ball 1 mm from a wall, coming at 1 m/s: the solver lets it close the gap and no more
    // (0.05 m/s), so after the step it touches the wall; moved by the velocity it had before
    // the solver, it would end the step 19 mm inside.
    Engine::Object& wall = Make("Wall");
    wall.GetTransform().SetPosition({1.1f, 1.0f, 0.0f});
    wall.AddComponent<BoxCollider>().SetSize({0.2f, 2.0f, 2.0f});
    Engine::Object& ball = MakeBall({1.0f - BALL_RADIUS - 0.001f, 1.0f, 0.0f});
    auto& body = *ball.GetComponent<RigidBody>();
    body.SetUseGravity(false);
    Step();
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(1.0f - BALL_RADIUS, ball.GetTransform().Position().x, 1e-3f);
}

TEST_F(SolverTest, AFastBodyMeetsAThinWallInTheStepItWouldCrossIt) {
    // The step predicts each body's motion once; a body about to cross a collider within the
    // step gets a predictive contact from that prediction, so it turns back in that very step.
    for (const CollisionDetection detection : {CollisionDetection::Continuous, CollisionDetection::ContinuousSpeculative}) {
        SCOPED_TRACE(static_cast<int>(detection));
        Engine::Object& wall = Make("Wall");
        wall.GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
        wall.AddComponent<BoxCollider>().SetSize({0.05f, 2.0f, 2.0f});
        Engine::Object& ball = MakeBall({0.0f, 1.0f, 0.0f}, 0.5f);
        auto& body = *ball.GetComponent<RigidBody>();
        body.SetUseGravity(false);
        body.SetDetection(detection);
        body.SetVelocity({40.0f, 0.0f, 0.0f});
        auto& calls = ball.AddComponent<PhysicsRecorder>();
        Vector3 atEnter{0.0f};
        calls.onCollisionEnter = [&](const Collision&) { atEnter = body.Velocity(); };
        const int first = StepNumber() + 1;
        Step(10);
        ASSERT_EQ(1, calls.Count("CollisionEnter"));
        // 0.8 m a step: the ball's face (x + 0.11) would pass the wall's (2.975) in the 4th.
        EXPECT_EQ(first + 3, calls.calls.front().step) << "met in the step it reached the wall";
        EXPECT_NEAR(-20.0f, atEnter.x, 2.0f) << "and turned back in it";
        EXPECT_LT(ball.GetTransform().Position().x, 3.0f) << "the ball went through the wall";
        Engine::Destroy(&ball);
        Engine::Destroy(&wall);
        Step();
    }
}

} // namespace
} // namespace Halvex::Tests
