// Trigger volumes: enter, stay on every step the overlap exists (the entry step included),
// exit on the first step without it; fast bodies swept through thin volumes; both sides told.

#include "engine/core/Math.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <cmath>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using namespace Engine::Physics;
using Hooks = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
protected:
    /// A trigger box spanning x in [minX, maxX], 2 m high and wide, tagged "GoalAction".
    Engine::Object& MakeZone(float minX, float maxX, const std::string& name = "Zone") {
        Engine::Object& zone = Make(name);
        zone.SetTag("GoalAction");
        zone.GetTransform().SetPosition({0.5f * (minX + maxX), 1.0f, 0.0f});
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({maxX - minX, 2.0f, 2.0f});
        box.SetTrigger(true);
        return zone;
    }

    /// A ball on the ground rolling along +x at `speed`, spin matching.
    Engine::Object& RollBall(float speed, float x = 0.0f) {
        Engine::Object& ball = MakeBall({x, BALL_RADIUS, 0.0f});
        auto& body = *ball.GetComponent<RigidBody>();
        body.SetVelocity({speed, 0.0f, 0.0f});
        body.SetAngularVelocity({0.0f, 0.0f, -speed / BALL_RADIUS});
        body.SetAngularDrag(0.0f);
        return ball;
    }
};

TEST_F(TriggerTest, RollingBallGetsEnterThenStayEveryStepFromTheFirstThenExit) {
    MakeGround();
    Engine::Object& zone = MakeZone(2.0f, 3.0f);
    Engine::Object& ball = RollBall(3.0f);
    ball.SetLayer(LayerIndex("Ball"));
    auto& ballCalls = ball.AddComponent<PhysicsRecorder>();
    auto& zoneCalls = zone.AddComponent<PhysicsRecorder>();

    std::vector<bool> overlapping; // per step, from the ball's pose at its end
    for (int i = 0; i < 120; ++i) {
        Step();
        float x = ball.GetTransform().Position().x;
        overlapping.push_back(x + BALL_RADIUS >= 2.0f && x - BALL_RADIUS <= 3.0f);
    }
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(overlapping.size()); ++i) {
        if (overlapping[i]) {
            last = i + 1;
            first = first < 0 ? i + 1 : first;
        }
    }
    ASSERT_GT(first, 1) << "the ball never reached the zone";
    ASSERT_LT(last, 120) << "the ball never left the zone";

    std::vector<PhysicsCall> triggerCalls;
    for (const PhysicsCall& c : ballCalls.calls) {
        if (c.hook.rfind("Trigger", 0) == 0) {
            triggerCalls.push_back(c);
        }
    }
    // Allow the volume's boundary to fall on either side of the step the geometry says.
    ASSERT_FALSE(triggerCalls.empty());
    EXPECT_EQ(triggerCalls.front().hook, "TriggerEnter");
    EXPECT_NEAR(triggerCalls.front().step, first, 1);
    int enterStep = triggerCalls.front().step;
    int expectedStep = enterStep;
    size_t i = 1;
    for (; i < triggerCalls.size() && triggerCalls[i].hook == "TriggerStay"; ++i) {
        EXPECT_EQ(triggerCalls[i].step, expectedStep) << "stay missing or doubled";
        ++expectedStep;
    }
    ASSERT_EQ(i + 1, triggerCalls.size()) << "expected one exit after the stays";
    EXPECT_EQ(triggerCalls.back().hook, "TriggerExit");
    EXPECT_EQ(triggerCalls.back().step, expectedStep);
    EXPECT_NEAR(triggerCalls.back().step, last + 1, 1);
    EXPECT_EQ(triggerCalls.front().tag, "GoalAction");
    EXPECT_EQ(triggerCalls.front().other, "Zone");

    // The volume is told too, about the ball and its layer.
    EXPECT_EQ(zoneCalls.Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneCalls.Count("TriggerStay"), ballCalls.Count("TriggerStay"));
    EXPECT_EQ(zoneCalls.Count("TriggerExit"), 1);
    EXPECT_EQ(zoneCalls.calls.front().other, "Ball");
    EXPECT_EQ(zoneCalls.calls.front().layer, LayerIndex("Ball"));
}

struct SweepCase {
    CollisionDetection detection;
    int enters;
};

TEST_F(TriggerTest, FastBallCrossingAThinVolumeWithinOneStepIsReportedWhenContinuous) {
    // At 40 m/s the ball moves 0.8 m per step; the 5 cm volume at x = 2 lies between two of
    // its end-of-step poses (1.6 and 2.4), so only the sweep of a continuous body sees it.
    const SweepCase cases[] = {{CollisionDetection::Continuous, 1}, {CollisionDetection::Discrete, 0}};
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.detection));
        Engine::Object& zone = MakeZone(1.975f, 2.025f);
        Engine::Object& ball = MakeBall({0.0f, 1.0f, 0.0f});
        auto& body = *ball.GetComponent<RigidBody>();
        body.SetUseGravity(false);
        body.SetDetection(c.detection);
        body.SetVelocity({40.0f, 0.0f, 0.0f});
        auto& calls = ball.AddComponent<PhysicsRecorder>();
        Step(6);
        EXPECT_EQ(calls.Count("TriggerEnter"), c.enters);
        if (c.enters > 0) {
            // Enter and stay in the crossing step (the second: 0.8 -> 1.6 -> 2.4), exit in the next.
            EXPECT_EQ(calls.AtStep(calls.calls.front().step),
                      (Hooks{"TriggerEnter:Zone", "TriggerStay:Zone"}));
            EXPECT_EQ(calls.Count("TriggerStay"), 1);
            EXPECT_EQ(calls.AtStep(calls.calls.front().step + 1), Hooks{"TriggerExit:Zone"});
        }
        Engine::Destroy(&ball);
        Engine::Destroy(&zone);
        Step();
    }
}

TEST_F(TriggerTest, RestingBallInsideAVolumeStaysEveryStepAfterItsContacts) {
    // No sleeping: a ball lying in the net keeps reporting. Contacts come before triggers.
    MakeGround();
    MakeZone(-1.0f, 1.0f);
    Engine::Object& ball = MakeBall({0.0f, BALL_RADIUS, 0.0f});
    auto& calls = ball.AddComponent<PhysicsRecorder>();
    Step();
    int first = calls.calls.front().step;
    EXPECT_EQ(calls.AtStep(first), (Hooks{"CollisionEnter:Ground", "TriggerEnter:Zone", "TriggerStay:Zone"}));
    Step(100);
    for (int s = first + 1; s <= first + 100; ++s) {
        EXPECT_EQ(calls.AtStep(s), (Hooks{"CollisionStay:Ground", "TriggerStay:Zone"})) << s;
    }
}

TEST_F(TriggerTest, DeactivatingTheVolumeEndsTheOverlapWithAnExit) {
    MakeGround();
    Engine::Object& zone = MakeZone(-1.0f, 1.0f);
    Engine::Object& ball = MakeBall({0.0f, BALL_RADIUS, 0.0f});
    auto& calls = ball.AddComponent<PhysicsRecorder>();
    Step(3);
    zone.SetActive(false);
    int off = StepNumber();
    Step(3);
    EXPECT_EQ(calls.Count("TriggerExit"), 1);
    EXPECT_EQ(calls.AtStep(off + 1), (Hooks{"CollisionStay:Ground", "TriggerExit:Zone"}));
    EXPECT_EQ(calls.AtStep(off + 2), Hooks{"CollisionStay:Ground"});

    zone.SetActive(true);
    int on = StepNumber();
    Step();
    EXPECT_EQ(calls.AtStep(on + 1), (Hooks{"CollisionStay:Ground", "TriggerEnter:Zone", "TriggerStay:Zone"}));
}

TEST_F(TriggerTest, StaticColliderInsideAVolumeReportsNothing) {
    // One side must have a body.
    MakeZone(-1.0f, 1.0f);
    Engine::Object& post = Make("Post");
    post.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    post.AddComponent<SphereCollider>().SetRadius(0.2f);
    auto& calls = post.AddComponent<PhysicsRecorder>();
    Step(3);
    EXPECT_TRUE(calls.calls.empty());
}

TEST_F(TriggerTest, LayersThatDoNotCollideDoNotTrigger) {
    const int ball = LayerIndex("Ball");
    const int ui = LayerIndex("UI");
    SetLayersCollide(ball, ui, false);
    Engine::Object& zone = MakeZone(-1.0f, 1.0f);
    zone.SetLayer(ui);
    Engine::Object& b = MakeBall({0.0f, 1.0f, 0.0f});
    b.GetComponent<RigidBody>()->SetUseGravity(false);
    b.SetLayer(ball);
    auto& calls = b.AddComponent<PhysicsRecorder>();
    Step(2);
    EXPECT_TRUE(calls.calls.empty());
    SetLayersCollide(ball, ui, true);
    Step();
    EXPECT_EQ(calls.Count("TriggerEnter"), 1);
}

TEST_F(TriggerTest, APlayerCapsuleTriggersATurnedBoxExactlyWhenTheyTouch) {
    // The zone: 2 m cube turned 15° about y (its bounds reach past its vertical edges), the
    // capsule 0.3 m round. Offsets are in the zone's own frame from its centre; `side` picks
    // the vertical edge (+z or -z) a diagonal offset heads for.
    struct Case {
        const char* name;
        float along;    // along the zone's x axis
        float diagonal; // towards a vertical edge
        float side;
        bool triggered;
    };
    const Case cases[] = {
        {"deep inside", 0.0f, 0.0f, 1.0f, true},
        {"across the face by 10 cm", 1.2f, 0.0f, 1.0f, true},
        {"across the face by 15 mm", 1.285f, 0.0f, 1.0f, true},
        {"across the face by 5 mm", 1.295f, 0.0f, 1.0f, true},
        {"5 mm off the face", 1.305f, 0.0f, 1.0f, false},
        {"5 cm off the face", 1.35f, 0.0f, 1.0f, false},
        {"within the bounds, 4 cm clear of one edge", 0.0f, 1.74f, 1.0f, false},
        {"within the bounds, 4 cm clear of the other edge", 0.0f, 1.74f, -1.0f, false},
        {"over an edge by 4 cm", 0.0f, 1.66f, 1.0f, true},
        {"over the other edge by 4 cm", 0.0f, 1.66f, -1.0f, true},
    };
    const Engine::Quaternion turn = Engine::AngleAxis(15.0f, Vector3(0, 1, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Object& zone = Make("Zone");
        zone.GetTransform().SetPositionAndRotation({0.0f, 1.0f, 0.0f}, turn);
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({2.0f, 2.0f, 2.0f});
        box.SetTrigger(true);
        auto& calls = zone.AddComponent<PhysicsRecorder>();
        const float d = c.diagonal / std::sqrt(2.0f);
        const Vector3 local(c.along + d, 0.0f, c.side * d);
        Engine::Object& player = MakePlayer("Player", Engine::Rotate(turn, local), true);
        Step(2);
        bool entered = false;
        for (const PhysicsCall& call : calls.calls) {
            entered = entered || (call.hook == "TriggerEnter" && call.other == "Player");
        }
        EXPECT_EQ(c.triggered, entered);
        Engine::Destroy(&zone);
        Engine::Destroy(&player);
        Step();
    }
}

/// A kinematic player capsule, a ball, or a trigger ball carried by a kinematic body; each
/// moved by pose writes.
enum class Mover { Player, Ball, Sensor };

struct PathCase {
    const char* name;
    Mover mover;
    float zoneHeight; // of the zone's centre
    Vector3 from;     // the mover's path in the zone's frame from its centre, 1 cm a step
    Vector3 to;
    bool meets; // the path meets the zone at all
};

/// The steps of each trigger hook the mover gets on its path past a turned 2 m box, the zone
/// standing alone or carried by a kinematic body.
Hooks TriggerSteps(Engine::World& world, const PathCase& c, bool carried) {
    const Engine::Quaternion turn = Engine::AngleAxis(15.0f, Vector3(0, 1, 0));
    Engine::Object& zone = Engine::Object::Create("Zone");
    zone.GetTransform().SetPositionAndRotation({0.0f, c.zoneHeight, 0.0f}, turn);
    if (carried) {
        zone.AddComponent<RigidBody>().SetKinematic(true);
    }
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize({2.0f, 2.0f, 2.0f});
    box.SetTrigger(true);
    // A player's feet stay on the ground (the path's height is ignored); a ball's centre
    // follows the path.
    const bool player = c.mover == Mover::Player;
    auto at = [&](float f) {
        const Vector3 p =
            Vector3(0.0f, c.zoneHeight, 0.0f) + Engine::Rotate(turn, c.from + (c.to - c.from) * f);
        return player ? Vector3(p.x, 0.0f, p.z) : p;
    };
    Engine::Object* mover = &Engine::Object::Create("Mover");
    mover->GetTransform().SetPosition(at(0.0f));
    auto& body = mover->AddComponent<RigidBody>();
    if (!player) {
        body.SetUseGravity(false);
        body.SetKinematic(c.mover == Mover::Sensor);
        auto& sphere = mover->AddComponent<SphereCollider>();
        sphere.SetRadius(0.11f);
        sphere.SetTrigger(c.mover == Mover::Sensor);
    } else {
        mover->SetLayer(LayerIndex("Player"));
        body.SetKinematic(true);
        auto& capsule = mover->AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
    }
    auto& calls = mover->AddComponent<PhysicsRecorder>();
    const int first = static_cast<int>(std::lround(world.GetClock().FixedTime() / 0.02));
    const int steps = static_cast<int>(std::lround(Engine::Distance(c.from, c.to) / 0.01f));
    for (int i = 0; i <= steps; ++i) {
        mover->GetTransform().SetPosition(at(static_cast<float>(i) / static_cast<float>(steps)));
        world.StepFrame();
    }
    Hooks out;
    for (const PhysicsCall& call : calls.calls) {
        if (call.hook.rfind("Trigger", 0) == 0) {
            out.push_back(call.hook + "@" + std::to_string(call.step - first));
        }
    }
    Engine::Destroy(&zone);
    Engine::Destroy(mover);
    world.StepFrame();
    return out;
}

TEST_F(TriggerTest, AZoneOfNoBodyReportsTheStepsAZoneCarriedByABodyDoes) {
    // A zone of no body is tested against the bodies alone; one carried by a body goes through
    // Bullet's test against everything in the broad phase. Both must tell the same, step for
    // step, where the mover touches the zone, grazes an edge or a corner, or passes clear.
    const PathCase cases[] = {
        {"player through a face", Mover::Player, 1.0f, {-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, true},
        {"player touching a face", Mover::Player, 1.0f, {-1.5f, 0.0f, 1.3f}, {1.5f, 0.0f, 1.3f}, true},
        {"player clear of a face", Mover::Player, 1.0f, {-1.5f, 0.0f, 1.32f}, {1.5f, 0.0f, 1.32f}, false},
        {"player past an edge", Mover::Player, 1.0f, {1.9f, 0.0f, 0.2f}, {0.2f, 0.0f, 1.9f}, true},
        {"player heads in below", Mover::Player, 2.7f, {-1.5f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}, true},
        {"player under a corner", Mover::Player, 2.7f, {1.6f, 0.0f, -0.1f}, {-0.1f, 0.0f, 1.6f}, true},
        {"ball over a top corner", Mover::Ball, 1.0f, {1.3f, 1.05f, -0.2f}, {-0.2f, 1.05f, 1.3f}, true},
        {"ball clear of a top edge", Mover::Ball, 1.0f, {-1.5f, 1.08f, 1.08f}, {1.5f, 1.08f, 1.08f}, false},
        {"ball grazing a top edge", Mover::Ball, 1.0f, {-1.5f, 1.06f, 1.06f}, {1.5f, 1.06f, 1.06f}, true},
        {"sensor over a top corner", Mover::Sensor, 1.0f, {1.3f, 1.05f, -0.2f}, {-0.2f, 1.05f, 1.3f}, true},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Hooks alone = TriggerSteps(World(), c, false);
        const Hooks carried = TriggerSteps(World(), c, true);
        EXPECT_EQ(alone, carried);
        EXPECT_EQ(!alone.empty(), c.meets);
    }
}

/// Zones spread over a pitch, as the match lays them out: at both ends, beyond the lines and in
/// the middle; each reports a player moved into it, kept in it and moved out, and a ball shot
/// through it within one step, while none of the others hears of them.
class SpreadZonesTest : public TriggerTest {
protected:
    struct Spot {
        const char* name;
        Vector3 centre;
        Vector3 size;
    };
    /// `along` the pitch's length on x or on z.
    std::vector<Engine::Object*> MakeZones(const std::vector<Spot>& spots, bool alongZ) {
        std::vector<Engine::Object*> zones;
        for (const Spot& s : spots) {
            Engine::Object& zone = Make(s.name);
            const Vector3 c = alongZ ? Vector3(s.centre.z, s.centre.y, s.centre.x) : s.centre;
            const Vector3 size = alongZ ? Vector3(s.size.z, s.size.y, s.size.x) : s.size;
            zone.GetTransform().SetPosition(c);
            auto& box = zone.AddComponent<BoxCollider>();
            box.SetSize(size);
            box.SetTrigger(true);
            zones.push_back(&zone);
        }
        return zones;
    }
    static Vector3 Swap(const Vector3& v, bool alongZ) { return alongZ ? Vector3(v.z, v.y, v.x) : v; }

    /// The pitch's zones: 105 m by 68, the goal areas, the goal mouths and the ground beyond.
    const std::vector<Spot> spots = {
        {"GoalArea1", {2.75f, 1.5f, 34.0f}, {5.5f, 3.0f, 18.3f}},
        {"GoalArea2", {102.25f, 1.5f, 34.0f}, {5.5f, 3.0f, 18.3f}},
        {"Goal1", {-1.0f, 1.2f, 34.0f}, {1.8f, 2.4f, 7.3f}},
        {"Goal2", {106.0f, 1.2f, 34.0f}, {1.8f, 2.4f, 7.3f}},
        {"Beyond1", {-6.0f, 2.0f, 10.0f}, {8.0f, 4.0f, 20.0f}},
        {"Beyond2", {111.0f, 2.0f, 58.0f}, {8.0f, 4.0f, 20.0f}},
        {"Centre", {52.5f, 1.0f, 34.0f}, {0.05f, 2.0f, 18.0f}},
    };
};

TEST_F(SpreadZonesTest, EachZoneReportsAPlayerMovedInKeptAndMovedOutAndNoOtherDoes) {
    for (const bool alongZ : {false, true}) {
        SCOPED_TRACE(alongZ ? "pitch along z" : "pitch along x");
        std::vector<Engine::Object*> zones = MakeZones(spots, alongZ);
        Engine::Object& player = MakePlayer("Player", Swap({52.5f, 0.0f, 60.0f}, alongZ), false);
        auto& calls = player.AddComponent<PhysicsRecorder>();
        Step();
        for (const Spot& s : spots) {
            SCOPED_TRACE(s.name);
            calls.calls.clear();
            player.GetTransform().SetPosition(Swap({s.centre.x, 0.0f, s.centre.z}, alongZ));
            Step();
            const int in = StepNumber();
            Step();
            player.GetTransform().SetPosition(Swap({52.5f, 0.0f, 60.0f}, alongZ));
            Step();
            const std::string z = s.name;
            EXPECT_EQ(calls.AtStep(in), (Hooks{"TriggerEnter:" + z, "TriggerStay:" + z}));
            EXPECT_EQ(calls.AtStep(in + 1), Hooks{"TriggerStay:" + z});
            EXPECT_EQ(calls.AtStep(in + 2), Hooks{"TriggerExit:" + z});
            EXPECT_EQ(calls.calls.size(), 4u);
        }
        Engine::Destroy(&player);
        for (Engine::Object* zone : zones) {
            Engine::Destroy(zone);
        }
        Step();
    }
}

TEST_F(SpreadZonesTest, ABallShotThroughAThinZoneWithinAStepIsReported) {
    for (const bool alongZ : {false, true}) {
        SCOPED_TRACE(alongZ ? "pitch along z" : "pitch along x");
        std::vector<Engine::Object*> zones = MakeZones(spots, alongZ);
        // 0.8 m a step across the 5 cm centre line: no end of a step lies inside it.
        Engine::Object& ball = MakeBall(Swap({51.0f, 1.0f, 34.0f}, alongZ));
        auto& body = *ball.GetComponent<RigidBody>();
        body.SetUseGravity(false);
        body.SetDetection(CollisionDetection::Continuous);
        body.SetVelocity(Swap({40.0f, 0.0f, 0.0f}, alongZ));
        auto& calls = ball.AddComponent<PhysicsRecorder>();
        Step(5);
        ASSERT_EQ(calls.Count("TriggerEnter"), 1);
        EXPECT_EQ(calls.AtStep(calls.calls.front().step), (Hooks{"TriggerEnter:Centre", "TriggerStay:Centre"}));
        EXPECT_EQ(calls.AtStep(calls.calls.front().step + 1), Hooks{"TriggerExit:Centre"});
        Engine::Destroy(&ball);
        for (Engine::Object* zone : zones) {
            Engine::Destroy(zone);
        }
        Step();
    }
}

TEST_F(SpreadZonesTest, AZoneMovedAddedOrRemovedInPlayIsMetWhereItNowIs) {
    std::vector<Engine::Object*> zones = MakeZones(spots, false);
    Engine::Object& player = MakePlayer("Player", {30.0f, 0.0f, 34.0f}, false);
    auto& calls = player.AddComponent<PhysicsRecorder>();
    Step(2);
    ASSERT_TRUE(calls.calls.empty());
    // The centre line moved onto the player.
    zones.back()->GetTransform().SetPosition({30.0f, 1.0f, 34.0f});
    Step();
    EXPECT_EQ(calls.AtStep(StepNumber()), (Hooks{"TriggerEnter:Centre", "TriggerStay:Centre"}));
    // A zone added beyond every other, where the player is then moved.
    Engine::Object& far = Make("Far");
    far.GetTransform().SetPosition({200.0f, 1.0f, 34.0f});
    auto& box = far.AddComponent<BoxCollider>();
    box.SetSize({4.0f, 2.0f, 4.0f});
    box.SetTrigger(true);
    player.GetTransform().SetPosition({200.0f, 0.0f, 34.0f});
    Step();
    EXPECT_EQ(calls.AtStep(StepNumber()), (Hooks{"TriggerEnter:Far", "TriggerStay:Far", "TriggerExit:Centre"}));
    // Its collider switched off: the player leaves it where he stands.
    box.SetEnabled(false);
    Step();
    EXPECT_EQ(calls.AtStep(StepNumber()), Hooks{"TriggerExit:Far"});
    Engine::Destroy(&player);
    for (Engine::Object* zone : zones) {
        Engine::Destroy(zone);
    }
}

} // namespace
} // namespace Halvex::Tests
