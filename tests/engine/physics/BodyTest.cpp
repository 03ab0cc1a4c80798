// Rigid bodies and collider shapes: kinematic switching, forces and velocity changes, poses
// written by game code, frozen axes, uncapped spin, refused and clamped values, scaled shapes,
// and bodies and colliders following their objects in and out of the world.

#include "engine/core/Math.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <cmath>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using namespace Engine::Physics;

// The expected numbers below rest on a fixed step of 0.02 s: a speed of 1 m/s moves a body 0.02 m
// per Step().
class BodyTest : public PhysicsTest {
protected:
    /// A free-floating ball (no gravity, no drag) for velocity arithmetic.
    RigidBody& FloatingBall(float mass = BALL_MASS) {
        // The ball is placed at the same point on each call, so a test that needs several in turn
        // must destroy one before making the next.
        Engine::Object& ball = MakeBall({0.0f, 10.0f, 0.0f});
        auto& body = *ball.GetComponent<RigidBody>();
        body.SetMass(mass);
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        return body;
    }
};

TEST_F(BodyTest, KinematicSwitchLeavesTheBodyAtRestEitherWay) {
    RigidBody& body = FloatingBall();
    body.SetVelocity({3.0f, 0.0f, 0.0f});
    body.SetAngularVelocity({0.0f, 5.0f, 0.0f});
    body.SetKinematic(false); // the current value: nothing changes
    EXPECT_EQ(body.Velocity(), Vector3(3.0f, 0.0f, 0.0f));

    // Going kinematic drops both velocities for good: the 3 m/s and 5 rad/s set above must not
    // come back when the body turns dynamic again.
    body.SetKinematic(true);
    EXPECT_EQ(body.Velocity(), Vector3(0.0f));
    EXPECT_EQ(body.AngularVelocity(), Vector3(0.0f));
    Vector3 at = body.Position();
    Step(10);
    EXPECT_EQ(body.Position(), at) << "a kinematic body does not move by itself";

    body.SetKinematic(false);
    EXPECT_EQ(body.Velocity(), Vector3(0.0f));
    // Checked again after a step, as a velocity kept inside the simulation would show up there and
    // not in the getter before it.
    Step();
    EXPECT_EQ(body.Velocity(), Vector3(0.0f));
}

// One way of pushing a body. `apply` is a plain function pointer, so the lambdas given for it
// cannot capture; they push the body and may check it before the step.
struct ForceCase {
    const char* what;
    float mass;
    Vector3 (*apply)(RigidBody&); // returns the expected change of velocity after one step
};

TEST_F(BodyTest, ForcesAccumulateForOneStepAndVelocityChangesApplyAtOnce) {
    const ForceCase cases[] = {
        {"force, light", 0.5f,
         [](RigidBody& b) {
             // Force times step over mass: 10 * 0.02 / 0.5 = 0.4 m/s.
             b.ApplyForce({10.0f, 0.0f, 0.0f});
             return Vector3(10.0f * 0.02f / 0.5f, 0.0f, 0.0f);
         }},
        {"force, heavy", 80.0f,
         [](RigidBody& b) {
             // Two calls before one step must add up: 20 * 0.02 / 80 = 0.005 m/s. If the second
             // replaced the first, the result would be 0.0025, well outside the tolerance.
             b.ApplyForce({10.0f, 0.0f, 0.0f});
             b.ApplyForce({10.0f, 0.0f, 0.0f});
             return Vector3(20.0f * 0.02f / 80.0f, 0.0f, 0.0f);
         }},
        {"acceleration ignores mass", 80.0f,
         [](RigidBody& b) {
             // The gain is 5 * 0.02 = 0.1 m/s; dividing by the 80 kg would leave almost nothing.
             b.ApplyAcceleration({0.0f, 0.0f, 5.0f});
             return Vector3(0.0f, 0.0f, 5.0f * 0.02f);
         }},
        {"impulse", 0.5f,
         [](RigidBody& b) {
             // An impulse is divided by mass but not scaled by the step: 2 / 0.5 = 4 m/s on top of
             // the starting 1 gives 5, before any Step().
             b.ApplyImpulse({0.0f, 2.0f, 0.0f});
             EXPECT_NEAR(b.Velocity().y, 5.0f, 1e-5f) << "at once";
             return Vector3(0.0f, 4.0f, 0.0f);
         }},
        {"velocity change ignores mass", 80.0f,
         [](RigidBody& b) {
             // Added as it stands: 1 + 2 = 3, with neither mass nor step involved.
             b.ChangeVelocity({0.0f, 2.0f, 0.0f});
             EXPECT_NEAR(b.Velocity().y, 3.0f, 1e-5f) << "at once";
             return Vector3(0.0f, 2.0f, 0.0f);
         }},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.what);
        RigidBody& body = FloatingBall(c.mass);
        // A start other than zero shows that pushes add to the velocity and do not replace it.
        body.SetVelocity({1.0f, 1.0f, 1.0f});
        Vector3 expected = Vector3(1.0f) + c.apply(body);
        Step();
        EXPECT_NEAR(body.Velocity().x, expected.x, 1e-5f);
        EXPECT_NEAR(body.Velocity().y, expected.y, 1e-5f);
        EXPECT_NEAR(body.Velocity().z, expected.z, 1e-5f);
        // No push is given before this second step, so a force that was not cleared would change
        // the velocity again.
        Step();
        EXPECT_NEAR(Engine::Distance(body.Velocity(), expected), 0.0f, 1e-5f) << "forces last one step";
        // The next case puts its ball in the same place, where the two would collide.
        Engine::Destroy(&body.GetObject());
    }
}

TEST_F(BodyTest, WritingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    RigidBody& body = FloatingBall();
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    Step(5);
    // The step after the write starts from the new position and still moves by the kept velocity:
    // 20 + 1 * 0.02 = 20.02.
    body.GetTransform().SetPosition({20.0f, 5.0f, -3.0f});
    Step();
    EXPECT_NEAR(Engine::Distance(body.Position(), Vector3(20.02f, 5.0f, -3.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);

    // A parent's move carries its child body along too.
    Engine::Object& holder = Make("Holder");
    body.GetObject().SetParent(&holder, true);
    // The body itself is not written to here. It sits at y = 5 under the holder, so raising the
    // holder to 100 must put it at 105.
    holder.GetTransform().SetPosition({0.0f, 100.0f, 0.0f});
    Step();
    EXPECT_NEAR(body.Position().y, 105.0f, 1e-3f);
}

TEST_F(BodyTest, KinematicMoveReachesItsTargetDuringTheStepAndPushesWhatIsInTheWay) {
    MakeGround();
    Engine::Object& ball = MakeBall({1.0f, BALL_RADIUS, 0.0f});
    Engine::Object& pusher = Make("Pusher");
    pusher.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    auto& paddle = pusher.AddComponent<RigidBody>();
    paddle.SetKinematic(true);
    pusher.AddComponent<BoxCollider>().SetSize({0.2f, 1.0f, 1.0f});
    // Lets the ball and paddle settle into the simulation before the first move.
    Step();
    // 5 m/s along +x for ten steps.
    for (int i = 1; i <= 10; ++i) {
        // 0.1 m per step of 0.02 s is the 5 m/s named above. The target is compared after one
        // step, so a move that lagged by a step would fail.
        Vector3 target(0.1f * i, 0.5f, 0.0f);
        paddle.MoveKinematic(target, Engine::IDENTITY_ROTATION);
        Step();
        EXPECT_NEAR(Engine::Distance(pusher.GetTransform().Position(), target), 0.0f, 1e-5f);
    }
    EXPECT_GT(ball.GetComponent<RigidBody>()->Velocity().x, 3.0f) << "the ball was pushed along";
    // The paddle ends at x = 1.0 and is 0.2 wide, so its front face is at 1.1. A ball still ahead
    // of it has its centre beyond that by at least its radius.
    EXPECT_GT(ball.GetTransform().Position().x, 1.1f + BALL_RADIUS);
}

TEST_F(BodyTest, FrozenAxesHoldWhilePushesMoveTheRest) {
    MakeGround();
    Engine::Object& player = MakePlayer("Player", {0.0f, 0.0f, 0.0f});
    // A facing other than identity also catches a rotation that is reset instead of held.
    Engine::Quaternion facing = Engine::AngleAxis(30.0f, {0.0f, 1.0f, 0.0f});
    player.GetTransform().SetRotation(facing);
    // Flies in off the player's centre line by 0.3 and slightly downwards, so the hit would turn
    // the player and press him down if those axes were free.
    Engine::Object& ball = MakeBall({-2.0f, 1.5f, 0.3f});
    auto& ballBody = *ball.GetComponent<RigidBody>();
    ballBody.SetMass(20.0f);
    ballBody.SetUseGravity(false);
    ballBody.SetVelocity({15.0f, -2.0f, 0.0f});
    Step(30);
    Vector3 p = player.GetTransform().Position();
    EXPECT_GT(p.x, 0.05f) << "pushed";
    // Compared exactly: a frozen axis may not drift even by a rounding error.
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_LT(Engine::AngleBetween(player.GetTransform().Rotation(), facing), 0.01f);
}

TEST_F(BodyTest, AngularVelocityIsNotCapped) {
    // 100 rad/s turns the body by 2 rad per step, more than the library's own per-step limit.
    RigidBody& body = FloatingBall();
    body.SetAngularVelocity({0.0f, 100.0f, 0.0f});
    EXPECT_EQ(body.AngularVelocity(), Vector3(0.0f, 100.0f, 0.0f));
    Step();
    EXPECT_NEAR(body.AngularVelocity().y, 100.0f, 1e-3f);
    // 100 rad/s * 0.02 s = 2 rad, about 114.6 degrees. The velocity getter alone would not show a
    // cap applied to the rotation.
    EXPECT_NEAR(Engine::AngleBetween(body.GetTransform().Rotation(), Engine::IDENTITY_ROTATION),
                2.0f * 180.0f / 3.14159265f, 0.1f);
    Step();
    // 4 rad is about 229.2 degrees, and AngleBetween gives the shorter way, about 130.8.
    EXPECT_NEAR(Engine::AngleBetween(body.GetTransform().Rotation(), Engine::IDENTITY_ROTATION),
                360.0f - 4.0f * 180.0f / 3.14159265f, 0.1f)
        << "4 rad, seen the short way round";
}

TEST_F(BodyTest, GravityIsReadableAndSettable) {
    EXPECT_EQ(Physics().Gravity(), Vector3(0.0f, -9.81f, 0.0f));
    RigidBody& body = FloatingBall();
    body.SetUseGravity(true);
    Physics().SetGravity({0.0f, -20.0f, 0.0f});
    // A gravity that is not finite is refused and the previous value stays, so the step below adds
    // -20 * 0.02 = -0.4 m/s.
    Physics().SetGravity({0.0f, std::nanf(""), 0.0f});
    EXPECT_EQ(Physics().Gravity(), Vector3(0.0f, -20.0f, 0.0f));
    Step();
    EXPECT_NEAR(body.Velocity().y, -0.4f, 1e-5f);
}

// Four bad writes go to the body and two to its collider, yet the log gets one line for each of
// the two components. A refused write leaves the old value in place.
TEST_F(BodyTest, NonFiniteWritesAreRefusedAndLoggedOncePerObject) {
    RigidBody& body = FloatingBall();
    body.SetVelocity({1.0f, 2.0f, 3.0f});
    const float nan = std::nanf("");
    body.SetVelocity({nan, 0.0f, 0.0f});
    body.SetVelocity({0.0f, INFINITY, 0.0f});
    body.ApplyForce({nan, 0.0f, 0.0f});
    body.SetMass(nan);
    // Found through the base type, this is the same sphere collider as on the next line, so both
    // refusals count towards one log line.
    body.GetObject().GetComponent<Collider>()->SetCenter({nan, 0.0f, 0.0f});
    body.GetObject().GetComponent<SphereCollider>()->SetRadius(INFINITY);
    EXPECT_EQ(body.Velocity(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(body.Mass(), BALL_MASS);
    EXPECT_EQ(body.GetObject().GetComponent<SphereCollider>()->Radius(), BALL_RADIUS);
    EXPECT_EQ(LogLines().CountContaining("[Physics] Refused a non-finite", Engine::LogLevel::Error), 2)
        << "one line for the body, one for the collider";
    // A force shows no effect until the step, so this is where a NaN force that had been let
    // through would spoil the position.
    Step();
    EXPECT_TRUE(Engine::IsFinite(body.Position()));
}

TEST_F(BodyTest, MassAndSizesAtOrBelowZeroAreClampedWithAWarning) {
    RigidBody& body = FloatingBall();
    // Zero and negative masses both end at MIN_MASS, and the two writes together leave a single
    // warning.
    body.SetMass(0.0f);
    EXPECT_EQ(body.Mass(), RigidBody::MIN_MASS);
    body.SetMass(-5.0f);
    EXPECT_EQ(body.Mass(), RigidBody::MIN_MASS);
    auto& sphere = *body.GetObject().GetComponent<SphereCollider>();
    // Sizes have a floor of their own, 0.001, with a warning that names the collider and the
    // value.
    sphere.SetRadius(0.0f);
    EXPECT_EQ(sphere.Radius(), 0.001f);
    EXPECT_EQ(LogLines().CountContaining("is not positive", Engine::LogLevel::Warning), 1);
    EXPECT_EQ(LogLines().CountContaining("The radius of collider Ball is 0", Engine::LogLevel::Warning), 1);
    // A weightless player still moves sensibly when pushed.
    body.ApplyImpulse({0.001f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f);
}

// Expected sizes are written out by hand, so the test does not repeat the formula it checks.
struct CapsuleCase {
    Vector3 scale;
    CapsuleDirection direction;
    float radius; // expected world radius
    float height; // expected world height
};

TEST_F(BodyTest, CapsuleFollowsANonUniformScale) {
    // Local radius 0.5, height 2: radius × the larger off-axis scale, height × the axis scale.
    const CapsuleCase cases[] = {
        {{1.0f, 1.0f, 1.0f}, CapsuleDirection::Y, 0.5f, 2.0f},
        {{2.0f, 3.0f, 1.0f}, CapsuleDirection::Y, 1.0f, 6.0f},
        {{1.0f, 3.0f, 2.0f}, CapsuleDirection::Y, 1.0f, 6.0f},
        {{2.0f, 3.0f, 1.0f}, CapsuleDirection::X, 1.5f, 4.0f},
        {{2.0f, 3.0f, 4.0f}, CapsuleDirection::Z, 1.5f, 8.0f},
        {{4.0f, 0.5f, 1.0f}, CapsuleDirection::Y, 2.0f, 4.0f}, // never shorter than its caps
    };
    // With scale (2, 3, 4) along Z the radius is 0.5 * max(2, 3) = 1.5 and the height 2 * 4 = 8.
    // With (4, 0.5, 1) along Y the radius is 2 and the height would be 1, so it is raised to two
    // radii, 4. The local radius and height are the component's defaults, as nothing here sets
    // them.
    for (const CapsuleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.x << "," << c.scale.y << "," << c.scale.z << " axis "
                                        << static_cast<int>(c.direction));
        Engine::Object& o = Make("Capsule");
        o.GetTransform().SetLocalScale(c.scale);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetDirection(c.direction);
        ShapeDesc d = capsule.Describe();
        EXPECT_FLOAT_EQ(d.radius, c.radius);
        EXPECT_FLOAT_EQ(d.height, c.height);

        // The simulated shape is that one: rays from outside meet it where it should be.
        const int axis = static_cast<int>(c.direction);
        // The direction's number is used as a vector index, so the enum must keep the order X, Y,
        // Z. (axis + 1) % 3 picks a perpendicular axis: Y gives Z, and Z wraps round to X.
        Vector3 along(0.0f);
        along[axis] = 1.0f;
        Vector3 across(0.0f);
        across[(axis + 1) % 3] = 1.0f;
        RaycastHit hit;
        // Starts 20 from the centre and stops at the cap, half a height out: a height of 6 gives
        // 17. No Step() comes first, so queries have to see a new collider at once.
        ASSERT_TRUE(Physics().Raycast(along * 20.0f, -along, 40.0f, hit));
        EXPECT_NEAR(hit.distance, 20.0f - 0.5f * c.height, 1e-3f);
        ASSERT_TRUE(Physics().Raycast(across * 20.0f, -across, 40.0f, hit));
        EXPECT_NEAR(hit.distance, 20.0f - c.radius, 1e-3f);
        // Extents are half sizes, hence half the height along the axis but the full radius across
        // it.
        Bounds b = capsule.WorldBounds();
        EXPECT_NEAR(b.extents[axis], 0.5f * c.height, 1e-5f);
        EXPECT_NEAR(b.extents[(axis + 1) % 3], c.radius, 1e-5f);
        // Removed so that the next capsule, also at the origin, is not hit through this one.
        Engine::Destroy(&o);
    }
}

TEST_F(BodyTest, ABodyRescaledInTheWorldTakesItsNewSize) {
    // A player capsule (radius 0.3) already simulated, then scaled up and moved in one frame,
    // as the game scales a player to his build: rays meet the wider capsule at its new place,
    // and again once it is scaled back.
    Engine::Object& player = MakePlayer("Player", {0.0f, 0.0f, 0.0f}, true);
    // The capsule has to be simulated at its first size, or the later change would not test a
    // rescale.
    Step(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({20.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 40.0f, hit));
    EXPECT_NEAR(hit.distance, 20.0f - 0.3f, 1e-3f);
    const float scales[] = {2.0f, 1.0f};
    for (float scale : scales) {
        // Scale 2 puts the centre at x = 2 with radius 0.6, so the ray travels 20 - 2 - 0.6 =
        // 17.4; back at scale 1 it travels 20 - 1 - 0.3 = 18.7. A change of position alone or of
        // size alone would miss both numbers.
        player.GetTransform().SetLocalScale({scale, 1.0f, scale});
        player.GetTransform().SetPosition({1.0f * scale, 0.0f, 0.0f});
        Step();
        ASSERT_TRUE(Physics().Raycast({20.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 40.0f, hit));
        EXPECT_NEAR(hit.distance, 20.0f - 1.0f * scale - 0.3f * scale, 1e-3f) << "scale " << scale;
    }
}

TEST_F(BodyTest, BoxBoundsFollowScaleAndRotation) {
    Engine::Object& goal = Make("GoalSpot");
    goal.GetTransform().SetPosition({10.0f, 1.0f, 0.0f});
    goal.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    goal.GetTransform().SetRotation(Engine::AngleAxis(90.0f, {0.0f, 1.0f, 0.0f}));
    auto& box = goal.AddComponent<BoxCollider>();
    // Local x is 3 * 2 = 6 long, and the quarter turn about y lays it along world z, for a half
    // size of 3. The local depth of 1 lands on world x, for a half size of 0.5.
    box.SetSize({3.0f, 2.0f, 1.0f});
    Bounds b = box.WorldBounds();
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 3.0f, 1e-5f);
    // World x runs from 9.5 to 10.5, so 10.4 is inside and 10.6 outside; the first point also lies
    // close to the limits of y and z, 2 and -3.
    EXPECT_TRUE(b.Contains({10.4f, 1.9f, -2.9f}));
    EXPECT_FALSE(b.Contains({10.6f, 1.0f, 0.0f}));
}

TEST_F(BodyTest, ObjectsTakeTheirBodiesAndCollidersInAndOutOfTheWorld) {
    Engine::Object& ball = MakeBall({0.0f, 10.0f, 0.0f});
    auto& body = *ball.GetComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity({2.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(Physics().BodyCount(), 1);
    EXPECT_EQ(Physics().ColliderCount(), 1);

    // The counts are read with no step in between: deactivating takes the body and collider out at
    // once.
    ball.SetActive(false);
    EXPECT_EQ(Physics().BodyCount(), 0);
    EXPECT_EQ(Physics().ColliderCount(), 0);
    EXPECT_FALSE(body.IsInWorld());
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-5f) << "kept while out of the world";
    Vector3 at = ball.GetTransform().Position();
    // The kept velocity must not move the object while it is inactive.
    Step(5);
    EXPECT_EQ(ball.GetTransform().Position(), at);

    ball.SetActive(true);
    EXPECT_EQ(Physics().BodyCount(), 1);
    EXPECT_EQ(Physics().ColliderCount(), 1);
    EXPECT_EQ(ball.GetComponent<Collider>()->AttachedRigidBody(), &body);
    // Motion resumes with the kept 2 m/s: 2 * 0.02 = 0.04 m in one step.
    Step();
    EXPECT_NEAR(ball.GetTransform().Position().x, at.x + 0.04f, 1e-4f);

    // A body removed from under its collider leaves it static, and back again.
    body.SetEnabled(false);
    EXPECT_EQ(ball.GetComponent<Collider>()->AttachedRigidBody(), nullptr);
    EXPECT_EQ(Physics().ColliderCount(), 1);
    body.SetEnabled(true);
    EXPECT_EQ(ball.GetComponent<Collider>()->AttachedRigidBody(), &body);

    // Destroying the object has to clear both counts at once, again without a step.
    Engine::Destroy(&ball);
    EXPECT_EQ(Physics().BodyCount(), 0);
    EXPECT_EQ(Physics().ColliderCount(), 0);
}

} // namespace
} // namespace Halvex::Tests
