// The integration law and what the game's launch and bounce formulas rely on: the drag law
// v <- (v + g dt) / (1 + c dt), a drag-free parabola, and a bounce to the height the
// restitution gives.

#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>
#include <cmath>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using namespace Engine::Physics;

constexpr double G = 9.81;
constexpr double DT = 0.02;

class IntegrationTest : public PhysicsTest {};

struct DragCase {
    float drag;
    bool gravity;
};

TEST_F(IntegrationTest, VelocityAfterOneSecondFollowsTheDragLaw) {
    const DragCase cases[] = {{0.0f, false}, {0.5f, false}, {1.0f, false},
                              {4.0f, false}, {1.0f, true},  {0.2f, true}};
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag << " gravity " << c.gravity);
        Engine::Object& ball = MakeBall({0.0f, 100.0f, 0.0f});
        auto& body = *ball.GetComponent<RigidBody>();
        body.SetDrag(c.drag);
        body.SetUseGravity(c.gravity);
        body.SetVelocity({10.0f, 0.0f, -4.0f});
        Step(50);
        double vx = 10.0;
        double vy = 0.0;
        for (int i = 0; i < 50; ++i) {
            vx = vx / (1.0 + c.drag * DT);
            vy = (vy - (c.gravity ? G : 0.0) * DT) / (1.0 + c.drag * DT);
        }
        EXPECT_NEAR(body.Velocity().x, vx, 1e-4 * 10.0);
        EXPECT_NEAR(body.Velocity().y, vy, 1e-4 * 10.0);
        EXPECT_NEAR(body.Velocity().z, -0.4 * vx, 1e-4 * 10.0);
        Engine::Destroy(&ball);
    }
}

TEST_F(IntegrationTest, DragFreeLaunchLandsOnTheParabolaWithinOneStepOfTravel) {
    // The launch solve of a pass assumes range = s² sin 2θ / g; semi-implicit Euler lands the
    // ball within one step of horizontal travel of it.
    for (float degrees : {20.0f, 45.0f, 60.0f}) {
        SCOPED_TRACE(degrees);
        const double speed = 18.0;
        const double theta = degrees * 3.14159265358979 / 180.0;
        Engine::Object& ball = MakeBall({0.0f, 0.0f, 0.0f});
        auto& body = *ball.GetComponent<RigidBody>();
        body.SetVelocity({float(speed * std::cos(theta)), float(speed * std::sin(theta)), 0.0f});
        float previousY = 0.0f;
        float landedX = -1.0f;
        for (int i = 0; i < 500 && landedX < 0.0f; ++i) {
            Step();
            Vector3 p = ball.GetTransform().Position();
            if (p.y < 0.0f && previousY >= 0.0f && i > 0) {
                landedX = p.x;
            }
            previousY = p.y;
        }
        const double range = speed * speed * std::sin(2 * theta) / G;
        EXPECT_NEAR(landedX, range, speed * std::cos(theta) * DT);
        Engine::Destroy(&ball);
    }
}

struct BounceCase {
    float bounciness;
    float dropHeight; // from the ball's bottom to the ground (m)
    CollisionDetection detection;
};

TEST_F(IntegrationTest, DroppedBallBouncesToTheHeightItsRestitutionGives) {
    // Ideal: apex = e² h. The contact is resolved at a step boundary, so the speed the
    // restitution acts on may be off by one step of gravity (g dt: the step's gravity is added
    // before contacts are solved), and the ball may turn up to one step of travel (v dt) away
    // from the surface. The band allows exactly those two: outgoing speed e (v ± g dt) and
    // e v dt of height. Drops above ~0.15 m put a continuous ball on its fast path.
    MakeGround();
    const BounceCase cases[] = {
        {0.5f, 1.0f, CollisionDetection::Discrete},   {0.8f, 1.0f, CollisionDetection::Discrete},
        {0.8f, 4.0f, CollisionDetection::Discrete},   {0.5f, 1.0f, CollisionDetection::Continuous},
        {0.8f, 1.0f, CollisionDetection::Continuous}, {0.8f, 4.0f, CollisionDetection::Continuous},
        {1.0f, 8.0f, CollisionDetection::Continuous},
    };
    for (const BounceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "e " << c.bounciness << " h " << c.dropHeight << " detection "
                                        << static_cast<int>(c.detection));
        Engine::Object& ball = MakeBall({0.0f, c.dropHeight + BALL_RADIUS, 0.0f}, c.bounciness);
        auto& body = *ball.GetComponent<RigidBody>();
        body.SetDetection(c.detection);
        float apex = 0.0f;
        int bounces = 0;
        float previousVy = 0.0f;
        for (int i = 0; i < 600 && bounces < 2; ++i) {
            Step();
            float vy = body.Velocity().y;
            if (previousVy < 0.0f && vy > 0.0f) {
                ++bounces;
            }
            if (bounces == 1) {
                apex = std::max(apex, ball.GetTransform().Position().y - BALL_RADIUS);
            }
            previousVy = vy;
        }
        ASSERT_GE(bounces, 1);
        const double e = c.bounciness;
        const double v = std::sqrt(2 * G * c.dropHeight);
        const double low = std::pow(e * (v - G * DT), 2) / (2 * G) - e * v * DT;
        const double high = std::pow(e * (v + G * DT), 2) / (2 * G) + e * v * DT;
        EXPECT_GE(apex, low) << "ideal " << e * e * c.dropHeight;
        EXPECT_LE(apex, high) << "ideal " << e * e * c.dropHeight;
        Engine::Destroy(&ball);
        Step();
    }
}

TEST_F(IntegrationTest, BallWithoutBouncinessComesToRestOnTheGround) {
    MakeGround();
    Engine::Object& ball = MakeBall({0.0f, 2.0f, 0.0f});
    ball.GetComponent<RigidBody>()->SetDetection(CollisionDetection::Continuous);
    Step(100);
    EXPECT_NEAR(ball.GetTransform().Position().y, BALL_RADIUS, 0.005f);
    EXPECT_NEAR(ball.GetComponent<RigidBody>()->Velocity().y, 0.0f, 0.05f);
}

} // namespace
} // namespace Halvex::Tests
