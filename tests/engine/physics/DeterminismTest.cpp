// Same inputs, same results: a busy scene (25 players moved by game code, a spinning ball
// kicked among them, posts and a goal zone) run twice in fresh worlds gives identical poses
// and the same callbacks, bit for bit.

#include "engine/core/Math.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <cmath>
#include <sstream>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using namespace Engine::Physics;

/// Moves its player on a circle by writing the transform every frame, as the game does.
class CircleRunner : public Engine::Component {
public:
    // The phase is in radians and is added to the angle, so runners with different phases start at
    // different points of their circles.
    CircleRunner(Vector3 centre, float radius, float phase)
        : centre_(centre), radius_(radius), phase_(phase) {}

protected:
    void OnUpdate() override {
        // The angle is computed from the clock instead of summed per frame, so it depends only on
        // game time. At 0.8 rad/s a 0.02 s frame turns it by 0.016 rad; on a radius of 3.4 that is
        // about 5 cm.
        float t = static_cast<float>(Engine::World::Active()->GetClock().GameTime()) * 0.8f + phase_;
        GetTransform().SetPosition(centre_ + Vector3(std::cos(t), 0.0f, std::sin(t)) * radius_);
        // AngleAxis takes degrees, hence the factor 180/pi.
        GetTransform().SetRotation(Engine::AngleAxis(t * 57.2958f, {0.0f, 1.0f, 0.0f}));
    }

private:
    Vector3 centre_;
    float radius_;
    float phase_;
};

/// Counts callbacks into a shared text.
class CallLog : public Engine::Component, public ContactListener {
public:
    explicit CallLog(std::ostringstream& out) : out_(out) {}
    void OnCollisionEnter(const Collision& c) override {
        // The test searches the text for "EPlayer", so the name must follow the E directly.
        out_ << "E" << c.object->Name() << c.impulse << ";";
    }
    void OnCollisionStay(const Collision& c) override { out_ << "S" << c.impulse << ";"; }
    void OnCollisionExit(const Collision&) override { out_ << "X;"; }
    void OnTriggerEnter(const TriggerEvent& t) override { out_ << "TE" << t.object->Name() << ";"; }
    void OnTriggerExit(const TriggerEvent&) override { out_ << "TX;"; }

private:
    std::ostringstream& out_;
};

// Ten floats for each of the 26 bodies, 260 in all, plus the ball's callbacks in the order they
// came.
struct RunResult {
    std::vector<float> poses;
    std::string calls;
};

// Builds everything from constants inside a local world, which is gone when the function returns,
// so the second run starts from a new one.
RunResult RunScene() {
    Engine::World::Options options;
    options.frameStepSeconds = 0.02;
    Engine::World world(options);
    std::ostringstream calls;

    Engine::Object& ground = Engine::Object::Create("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({100.0f, 1.0f, 100.0f});
    for (float z : {-3.66f, 3.66f}) {
        Engine::Object& post = Engine::Object::Create("Post");
        post.SetTag("Woodwork");
        post.GetTransform().SetPosition({20.0f, 1.22f, z});
        auto& c = post.AddComponent<CapsuleCollider>();
        c.SetRadius(0.06f);
        c.SetHeight(2.44f);
    }
    Engine::Object& goal = Engine::Object::Create("Goal");
    goal.GetTransform().SetPosition({21.0f, 1.2f, 0.0f});
    auto& zone = goal.AddComponent<BoxCollider>();
    zone.SetTrigger(true);
    // Spans x 20 to 22, y 0 to 2.4 and z -3.65 to 3.65, starting at the posts' plane.
    zone.SetSize({2.0f, 2.4f, 7.3f});

    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 25; ++i) {
        Engine::Object& p = Engine::Object::Create("Player" + std::to_string(i));
        p.SetLayer(LayerIndex("Player"));
        auto& body = p.AddComponent<RigidBody>();
        body.SetMass(60.0f + i);
        body.SetDrag(1.0f);
        body.SetConstraints(BodyConstraints::FreezePositionY | BodyConstraints::FreezeRotation);
        body.SetDetection(CollisionDetection::ContinuousSpeculative);
        // Players 4, 9, 14, 19 and 24 are kinematic, the other twenty dynamic, so the ball can
        // meet both kinds.
        body.SetKinematic(i % 5 == 4);
        auto& c = p.AddComponent<CapsuleCollider>();
        c.SetRadius(0.3f);
        c.SetHeight(1.8f);
        // Lifts the capsule by half its height, so the y = 0 that CircleRunner writes puts the
        // feet on the ground.
        c.SetCenter({0.0f, 0.9f, 0.0f});
        float fi = static_cast<float>(i);
        // Neighbouring centres are only about 0.86 apart while radii run from 1.0 to 3.4, so the
        // circles cross and players get in each other's way.
        p.AddComponent<CircleRunner>(Vector3(2.0f + 0.7f * fi, 0.0f, -6.0f + 0.5f * fi), 1.0f + 0.1f * fi,
                                     fi);
        bodies.push_back(&body);
    }
    Engine::Object& ball = Engine::Object::Create("Ball");
    ball.SetLayer(LayerIndex("Ball"));
    ball.GetTransform().SetPosition({0.0f, 0.11f, 0.0f});
    auto& body = ball.AddComponent<RigidBody>();
    body.SetMass(0.43f);
    body.SetDrag(0.3f);
    body.SetDetection(CollisionDetection::Continuous);
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetRadius(0.11f);
    auto material = std::make_shared<PhysicMaterial>("Ball");
    material->SetBounciness(0.6f);
    material->SetBounceCombine(CombineMode::Maximum);
    sphere.SetMaterial(material);
    ball.AddComponent<CallLog>(calls);
    bodies.push_back(&body);

    world.StepFrame();
    body.ChangeVelocity({22.0f, 6.0f, 1.5f});
    body.SetAngularVelocity({5.0f, 30.0f, -60.0f});
    RunResult result;
    for (int frame = 0; frame < 400; ++frame) {
        world.StepFrame();
        // By now 152 frames have run, counting the one before the first kick, or 3.04 s; 249 more
        // follow.
        if (frame == 150) {
            body.ChangeVelocity({-15.0f, 8.0f, -4.0f});
        }
    }
    // Players come first by index, then the ball, so a failing "value 257" is body 25, the ball,
    // and its v.x.
    for (RigidBody* b : bodies) {
        Vector3 p = b->Position();
        Engine::Quaternion r = b->Rotation();
        Vector3 v = b->Velocity();
        result.poses.insert(result.poses.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z, v.x, v.y, v.z});
    }
    result.calls = calls.str();
    return result;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsGiveIdenticalResults) {
    RunResult first = RunScene();
    RunResult second = RunScene();
    // Stops here on a size mismatch, since the loop indexes both vectors by the first one's size.
    ASSERT_EQ(first.poses.size(), second.poses.size());
    for (size_t i = 0; i < first.poses.size(); ++i) {
        // Bit for bit, not within a tolerance.
        EXPECT_EQ(first.poses[i], second.poses[i]) << "value " << i;
    }
    EXPECT_EQ(first.calls, second.calls);
    // Without this, two runs in which the ball touched no player would also pass as equal.
    EXPECT_NE(first.calls.find("EPlayer"), std::string::npos) << "the ball met the players";
}

} // namespace
} // namespace Halvex::Tests
