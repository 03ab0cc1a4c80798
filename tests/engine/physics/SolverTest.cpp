// Contacts the solver is spared: a body held at its height and unable to turn gets nothing
// from the ground under it, so that contact skips the solver; every contact that can push
// (a wall beside the held body, the ground under a free one, a ball on the held body's head)
// is still solved, and the skipped one is still reported.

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

} // namespace
} // namespace Halvex::Tests
