// Overlap and ray queries against layer masks, and the layer table they read.

#include "engine/core/Math.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <array>
#include <cmath>

namespace Halvex::Tests {
namespace {

using Engine::Ref;
using Engine::Vector3;
using namespace Engine::Physics;

class QueryTest : public PhysicsTest {
protected:
    std::vector<std::string> Names(std::span<const Ref<Collider>> hits) {
        std::vector<std::string> out;
        for (const Ref<Collider>& c : hits) {
            out.push_back(c ? c->GetObject().Name() : "<empty>");
        }
        return out;
    }
};

TEST_F(QueryTest, LayerTableNamesTheGameLayersAndBuildsMasks) {
    EXPECT_EQ(LayerIndex("Default"), 0);
    EXPECT_GE(LayerIndex("Player"), 0);
    EXPECT_GE(LayerIndex("Ball"), 0);
    EXPECT_GE(LayerIndex("UI"), 0);
    EXPECT_EQ(LayerIndex("NoSuchLayer"), -1);
    EXPECT_EQ(LayerIndex(""), -1);
    EXPECT_EQ(LayerName(LayerIndex("Player")), "Player");
    EXPECT_EQ(MaskOfLayers({"Player", "Ball", "NoSuchLayer"}),
              (1u << LayerIndex("Player")) | (1u << LayerIndex("Ball")));
    EXPECT_TRUE(LayersCollide(LayerIndex("Player"), LayerIndex("Ball")));
}

TEST_F(QueryTest, BoxOnThePlayerLayerFindsExactlyTheCapsulesInsideIt) {
    // The goalkeeper's and the tackles' query: half extents (3, 1, 3), layer "Player", a buffer
    // of 10. Kinematic ("physics off") players and referees count; other layers, disabled
    // colliders and triggers do not.
    MakeGround();
    struct Placed {
        const char* name;
        Vector3 feet;
        bool kinematic;
        bool inside;
    };
    const Placed players[] = {
        {"Centre", {0.0f, 0.0f, 0.0f}, false, true},
        {"Far", {10.0f, 0.0f, 0.0f}, false, false},
        {"PhysicsOff", {-2.0f, 0.0f, 2.0f}, true, true},
        {"Grazing", {3.25f, 0.0f, 0.0f}, false, true},     // radius 0.3 reaches x = 2.95
        {"JustOutside", {0.0f, 0.0f, 3.4f}, false, false}, // nearest point at z = 3.1
        {"Corner", {2.9f, 0.0f, -2.9f}, true, true},
    };
    for (const Placed& p : players) {
        MakePlayer(p.name, p.feet, p.kinematic);
    }
    Engine::Object& other = MakePlayer("OtherLayer", {1.0f, 0.0f, 1.0f});
    other.SetLayer(LayerIndex("Default"));
    MakePlayer("Disabled", {1.0f, 0.0f, -1.0f}).GetComponent<Collider>()->SetEnabled(false);
    MakePlayer("Trigger", {-1.0f, 0.0f, -1.0f}).GetComponent<Collider>()->SetTrigger(true);
    Step();

    const LayerMask players_ = MaskOfLayers({"Player"});
    std::array<Ref<Collider>, 10> buffer;
    int n = Physics().OverlapBox({0.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 3.0f}, Engine::IDENTITY_ROTATION, players_,
                                 buffer);
    EXPECT_EQ(Names(std::span(buffer.data(), n)),
              (std::vector<std::string>{"Centre", "PhysicsOff", "Grazing", "Corner"}));

    // Triggers when asked.
    n = Physics().OverlapBox({0.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 3.0f}, Engine::IDENTITY_ROTATION, players_,
                             buffer, QueryTriggers::Collide);
    EXPECT_EQ(Names(std::span(buffer.data(), n)),
              (std::vector<std::string>{"Centre", "PhysicsOff", "Grazing", "Corner", "Trigger"}));

    // A buffer smaller than the result keeps the first ones in creation order.
    std::array<Ref<Collider>, 2> small;
    n = Physics().OverlapBox({0.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 3.0f}, Engine::IDENTITY_ROTATION, players_,
                             small);
    EXPECT_EQ(Names(std::span(small.data(), n)), (std::vector<std::string>{"Centre", "PhysicsOff"}));

    // Turned 45° about y, the box's corners reach 4.2 m along the axes and its faces only 3 m
    // along the diagonals: it now takes the player at z = 3.4 and loses the one at the corner.
    n = Physics().OverlapBox({0.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 3.0f},
                             Engine::AngleAxis(45.0f, {0.0f, 1.0f, 0.0f}), players_, buffer);
    EXPECT_EQ(Names(std::span(buffer.data(), n)),
              (std::vector<std::string>{"Centre", "PhysicsOff", "Grazing", "JustOutside"}));
}

TEST_F(QueryTest, QueriesSeePosesWrittenSinceTheLastStep) {
    Engine::Object& player = MakePlayer("Runner", {10.0f, 0.0f, 0.0f});
    Step();
    std::array<Ref<Collider>, 4> buffer;
    const LayerMask mask = MaskOfLayers({"Player"});
    EXPECT_EQ(Physics().OverlapSphere({0.0f, 1.0f, 0.0f}, 1.0f, mask, buffer), 0);
    player.GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    ASSERT_EQ(Physics().OverlapSphere({0.0f, 1.0f, 0.0f}, 1.0f, mask, buffer), 1);
    EXPECT_EQ(buffer[0]->GetObject().Name(), "Runner");
    player.SetActive(false);
    EXPECT_EQ(Physics().OverlapSphere({0.0f, 1.0f, 0.0f}, 1.0f, mask, buffer), 0);
}

TEST_F(QueryTest, AColliderOnAChildOfABodyMovedAloneIsFoundWhereItNowIs) {
    // The body's own object stays put; only the child carrying the collider moves, so the
    // body's transform tells nothing of it.
    Engine::Object& holder = Engine::Object::Create("Holder");
    auto& body = holder.AddComponent<RigidBody>();
    body.SetKinematic(true);
    Engine::Object& arm = Engine::Object::Create("Arm", &holder);
    arm.AddComponent<SphereCollider>().SetRadius(0.3f);
    Step();
    std::array<Ref<Collider>, 4> buffer;
    const LayerMask everything = ALL_LAYERS;
    ASSERT_EQ(Physics().OverlapSphere({0.0f, 0.0f, 0.0f}, 0.1f, everything, buffer), 1);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        const float x = 4.0f + 2.0f * static_cast<float>(frame);
        arm.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
        if (frame == 1) {
            Step(); // the step's sync, not only a query's, must see it
        }
        EXPECT_EQ(Physics().OverlapSphere({0.0f, 0.0f, 0.0f}, 0.1f, everything, buffer), 0);
        ASSERT_EQ(Physics().OverlapSphere({x, 0.0f, 0.0f}, 0.1f, everything, buffer), 1);
        EXPECT_EQ(buffer[0]->GetObject().Name(), "Arm");
    }
}

TEST_F(QueryTest, QueriesAfterAStepFindBodiesWhereTheStepLeftThem) {
    // A resting ball struck within the step by a kinematic paddle (15 m/s): the step moves it
    // some 30 cm from where it began, and no pose is written by the game. A kinematic
    // player walked to targets. A query between steps finds each where it now is.
    MakeGround();
    Engine::Object& ball = MakeBall({1.0f, BALL_RADIUS, 0.0f});
    ball.SetLayer(LayerIndex("Ball"));
    Engine::Object& paddle = Make("Paddle");
    paddle.SetLayer(LayerIndex("Player"));
    paddle.GetTransform().SetPosition({0.5f, 0.5f, 0.0f});
    auto& swing = paddle.AddComponent<RigidBody>();
    swing.SetKinematic(true);
    paddle.AddComponent<BoxCollider>().SetSize({0.2f, 1.0f, 1.0f});
    Engine::Object& player = MakePlayer("Walker", {0.0f, 0.0f, 5.0f}, true);
    auto& walker = *player.GetComponent<RigidBody>();
    Step(3);

    std::array<Ref<Collider>, 4> buffer;
    const LayerMask balls = MaskOfLayers({"Ball"});
    const LayerMask players = MaskOfLayers({"Player"});
    swing.MoveKinematic({0.8f, 0.5f, 0.0f}, Engine::IDENTITY_ROTATION);
    walker.MoveKinematic({0.5f, 0.0f, 5.0f}, Engine::IDENTITY_ROTATION);
    Step();
    const Vector3 now = ball.GetTransform().Position();
    ASSERT_GT(now.x, 1.2f) << "the paddle did not strike the ball";
    EXPECT_EQ(Physics().OverlapSphere(now, 0.05f, balls, buffer), 1);
    EXPECT_EQ(Physics().OverlapSphere({0.5f, 1.0f, 5.0f}, 0.1f, players, buffer), 1);
    EXPECT_EQ(Physics().OverlapSphere({0.05f, 1.0f, 5.0f}, 0.1f, players, buffer), 0);
}

TEST_F(QueryTest, RaycastHitsTheNearestColliderOnTheMask) {
    MakeGround();
    MakePlayer("Near", {3.0f, 0.0f, 0.0f});
    MakePlayer("Behind", {6.0f, 0.0f, 0.0f});
    Engine::Object& zone = Make("Zone");
    zone.GetTransform().SetPosition({1.5f, 1.0f, 0.0f});
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({0.5f, 2.0f, 2.0f});
    Step();

    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, hit));
    EXPECT_EQ(hit.collider->GetObject().Name(), "Near");
    EXPECT_NEAR(hit.distance, 2.7f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 2.7f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

    ASSERT_TRUE(Physics().Raycast({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, hit, ALL_LAYERS,
                                  QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->GetObject().Name(), "Zone");

    EXPECT_FALSE(Physics().Raycast({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 2.0f, hit));
    EXPECT_FALSE(
        Physics().Raycast({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, hit, MaskOfLayers({"Ball"})));
    ASSERT_TRUE(Physics().Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, INFINITY, hit));
    EXPECT_EQ(hit.collider->GetObject().Name(), "Ground");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

TEST_F(QueryTest, NonFiniteQueriesAreRefusedAndLoggedOnce) {
    std::array<Ref<Collider>, 4> buffer;
    const float nan = std::nanf("");
    EXPECT_EQ(Physics().OverlapSphere({nan, 0.0f, 0.0f}, 1.0f, ALL_LAYERS, buffer), 0);
    EXPECT_EQ(Physics().OverlapSphere({0.0f, 0.0f, 0.0f}, nan, ALL_LAYERS, buffer), 0);
    RaycastHit hit;
    EXPECT_FALSE(Physics().Raycast({0.0f, 0.0f, 0.0f}, {nan, 1.0f, 0.0f}, 10.0f, hit));
    EXPECT_EQ(LogLines().CountContaining("sphere overlap", Engine::LogLevel::Error), 1);
    EXPECT_EQ(LogLines().CountContaining("ray query", Engine::LogLevel::Error), 1);
}

} // namespace
} // namespace Halvex::Tests
