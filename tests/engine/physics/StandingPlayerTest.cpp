// Players standing still or placed by game code: a player put where he overlaps another or a
// wall is pushed out, queries find him where he was put and turned as he was turned, and a
// player standing in a zone (whom the trigger pass meets where it met him) still leaves it when
// anything that decides what may meet what changes.

#include "engine/core/Math.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using namespace Engine::Physics;

class StandingPlayerTest : public PhysicsTest {};

TEST_F(StandingPlayerTest, APlayerPlacedIntoAnotherOrAWallIsPushedOut) {
    struct Case {
        const char* name;
        bool wall;
    };
    for (const Case c : {Case{"a standing player", false}, Case{"a wall", true}}) {
        SCOPED_TRACE(c.name);
        MakeGround();
        Engine::Object& standing = MakePlayer("Standing", {5.0f, 0.0f, 0.0f});
        Engine::Object* wall = nullptr;
        if (c.wall) {
            wall = &Make("Wall");
            wall->GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
            wall->AddComponent<BoxCollider>().SetSize({0.2f, 2.0f, 4.0f});
            Engine::Destroy(&standing);
        }
        Engine::Object& placed = MakePlayer("Placed", {0.0f, 0.0f, 0.0f});
        auto& calls = placed.AddComponent<PhysicsRecorder>();
        Step(3);
        ASSERT_EQ(placed.GetComponent<RigidBody>()->Velocity(), Vector3(0.0f)) << "standing before the move";
        // Game code puts him where he overlaps what is there by 0.2 m.
        const float x = c.wall ? 5.0f - 0.1f - 0.3f + 0.2f : 5.0f - 0.6f + 0.2f;
        placed.GetTransform().SetPosition({x, 0.0f, 0.0f});
        Step(20);
        EXPECT_GE(calls.Count("CollisionEnter"), 1);
        const float gap = 5.0f - placed.GetTransform().Position().x;
        EXPECT_GT(gap, c.wall ? 0.38f : 0.45f) << "pushed out (from 0.2 into the wall, 0.4 from him)";
        if (!c.wall) {
            EXPECT_GT(standing.GetTransform().Position().x, 5.0f) << "and the other pushed away";
        }
        Engine::Destroy(&placed);
        if (wall != nullptr) {
            Engine::Destroy(wall);
        } else {
            Engine::Destroy(&standing);
        }
        Step();
    }
}

TEST_F(StandingPlayerTest, QueriesFindAStandingPlayerWhereHeWasPlaced) {
    Engine::Object& player = MakePlayer("Player", {0.0f, 0.0f, 0.0f});
    Step(3);
    player.GetTransform().SetPosition({12.0f, 0.0f, -4.0f});
    Step(2);
    Engine::Ref<Collider> found[4];
    EXPECT_EQ(1, Physics().OverlapSphere({12.0f, 0.9f, -4.0f}, 0.1f, ALL_LAYERS, found));
    EXPECT_EQ(0, Physics().OverlapSphere({0.0f, 0.9f, 0.0f}, 0.5f, ALL_LAYERS, found));
    RaycastHit hit;
    EXPECT_TRUE(Physics().Raycast({12.0f, 0.9f, -10.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, hit, ALL_LAYERS));
    EXPECT_NEAR(hit.point.z, -4.3f, 0.01f);
}

TEST_F(StandingPlayerTest, ABodyPlacedTurnedStandsTurnedWithItsShapeWhereItsCentreTurnsTo) {
    // A 3 m plank off its object's origin (its centre 2 m ahead along z): each placement turns
    // it about y, back to a turn it had before among them, and a new centre takes effect at
    // once. A ray across at z = 2 meets it only while it lies along z ahead of the origin.
    Engine::Object& plank = Make("Plank");
    auto& body = plank.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetConstraints(BodyConstraints::FreezePosition | BodyConstraints::FreezeRotation);
    auto& box = plank.AddComponent<BoxCollider>();
    box.SetSize({0.4f, 0.4f, 3.0f});
    box.SetCenter({0.0f, 0.0f, 2.0f});
    Step();
    struct Case {
        float degrees;
        Vector3 centre; // the collider's centre from this placement on
        bool across;    // the ray across z = 2 meets it
        float alongX;   // where a ray along z from x meets it, x of the ray (0: none expected)
    };
    const Case cases[] = {
        {0.0f, {0.0f, 0.0f, 2.0f}, true, 0.0f},     {90.0f, {0.0f, 0.0f, 2.0f}, false, 2.0f},
        {180.0f, {0.0f, 0.0f, 2.0f}, false, 0.0f},  {90.0f, {0.0f, 0.0f, 2.0f}, false, 2.0f},
        {0.0f, {0.0f, 0.0f, 2.0f}, true, 0.0f},     {0.0f, {0.0f, 0.0f, -2.0f}, false, 0.0f},
        {90.0f, {0.0f, 0.0f, -2.0f}, false, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, centre z " << c.centre.z);
        box.SetCenter(c.centre);
        plank.GetTransform().SetRotation(Engine::AngleAxis(c.degrees, {0.0f, 1.0f, 0.0f}));
        Step();
        RaycastHit hit;
        EXPECT_EQ(c.across,
                  Physics().Raycast({-10.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, hit, ALL_LAYERS));
        if (c.alongX != 0.0f) {
            // Turned a quarter, the plank lies along x with its centre 2 m out on x, not on the
            // other side.
            ASSERT_TRUE(
                Physics().Raycast({c.alongX, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, hit, ALL_LAYERS));
            EXPECT_NEAR(hit.point.z, -0.2f, 0.01f);
            EXPECT_FALSE(
                Physics().Raycast({-c.alongX, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, hit, ALL_LAYERS));
        }
    }
}

TEST_F(StandingPlayerTest, AStandingPlayerLeavesAZoneWhenWhatMayMeetWhatChanges) {
    // He does not move, so the trigger pass finds him where it found him, or he walks a
    // centimetre a step (inside his leaf, whose zones the pass keeps): anything that ends the
    // overlap must still end it, and undoing it must start it again.
    struct Case {
        const char* name;
        std::function<void(Engine::Object& zone, Engine::Object& player, bool undo)> change;
    };
    const int zoneLayer = LayerIndex("UI");
    const Case cases[] = {
        {"the zone switched off",
         [](Engine::Object& zone, Engine::Object&, bool undo) { zone.SetActive(undo); }},
        {"the zone moved away",
         [](Engine::Object& zone, Engine::Object&, bool undo) {
             zone.GetTransform().SetPosition({undo ? 0.0f : 20.0f, 1.0f, 0.0f});
         }},
        {"its layer no longer meeting his",
         [zoneLayer](Engine::Object&, Engine::Object&, bool undo) {
             SetLayersCollide(zoneLayer, LayerIndex("Player"), undo);
         }},
        {"the pair ignored",
         [this](Engine::Object& zone, Engine::Object& player, bool undo) {
             Physics().SetPairIgnored(*zone.GetComponent<BoxCollider>(),
                                      *player.GetComponent<CapsuleCollider>(), !undo);
         }},
        {"he is made kinematic and back",
         [](Engine::Object&, Engine::Object& player, bool undo) {
             // A kinematic body still meets zones: the overlap goes on through both switches.
             player.GetComponent<RigidBody>()->SetKinematic(!undo);
         }},
    };
    for (const bool walking : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (walking ? ", walking" : ", standing"));
            Engine::Object& zone = Make("Zone");
            zone.SetLayer(zoneLayer);
            zone.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
            auto& box = zone.AddComponent<BoxCollider>();
            box.SetSize({4.0f, 2.0f, 4.0f});
            box.SetTrigger(true);
            Engine::Object& player = MakePlayer("Player", {0.5f, 0.0f, 0.0f});
            auto& calls = player.AddComponent<PhysicsRecorder>();
            auto play = [&](int steps) {
                for (int i = 0; i < steps; ++i) {
                    if (walking) {
                        player.GetTransform().SetPosition(player.GetTransform().Position() +
                                                          Vector3(0.0f, 0.0f, 0.01f));
                    }
                    Step();
                }
            };
            play(3);
            ASSERT_EQ(calls.Count("TriggerEnter"), 1);
            ASSERT_EQ(calls.Count("TriggerStay"), 3);
            const bool ends = std::string(c.name) != "he is made kinematic and back";
            c.change(zone, player, false);
            play(2);
            EXPECT_EQ(calls.Count("TriggerExit"), ends ? 1 : 0);
            EXPECT_EQ(calls.Count("TriggerStay"), ends ? 3 : 5);
            c.change(zone, player, true);
            play(2);
            EXPECT_EQ(calls.Count("TriggerEnter"), ends ? 2 : 1);
            EXPECT_EQ(calls.Count("TriggerStay"), ends ? 5 : 7);
            Engine::Destroy(&player);
            Engine::Destroy(&zone);
            Step();
        }
    }
}

TEST_F(StandingPlayerTest, AZoneMovedOrSwitchedOnWhereAPlayerWalksInsideHisLeafReportsHisEnter) {
    // The zones his leaf reaches are kept while he walks inside it: a zone that comes to him
    // must be met all the same.
    struct Case {
        const char* name;
        bool startsActive;
        Vector3 startsAt;
    };
    for (const Case c : {Case{"moved onto him", true, {20.0f, 1.0f, 0.0f}},
                         Case{"switched on", false, {0.0f, 1.0f, 0.0f}}}) {
        SCOPED_TRACE(c.name);
        Engine::Object& zone = Make("Zone");
        zone.GetTransform().SetPosition(c.startsAt);
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({4.0f, 2.0f, 4.0f});
        box.SetTrigger(true);
        zone.SetActive(c.startsActive);
        Engine::Object& player = MakePlayer("Player", {0.5f, 0.0f, 0.0f});
        auto& calls = player.AddComponent<PhysicsRecorder>();
        auto walk = [&](int steps) {
            for (int i = 0; i < steps; ++i) {
                player.GetTransform().SetPosition(player.GetTransform().Position() +
                                                  Vector3(0.0f, 0.0f, 0.01f));
                Step();
            }
        };
        walk(3);
        ASSERT_EQ(calls.Count("TriggerEnter"), 0);
        zone.SetActive(true);
        zone.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        walk(1);
        EXPECT_EQ(calls.AtStep(StepNumber()),
                  (std::vector<std::string>{"TriggerEnter:Zone", "TriggerStay:Zone"}));
        Engine::Destroy(&player);
        Engine::Destroy(&zone);
        Step();
    }
}

} // namespace
} // namespace Halvex::Tests
