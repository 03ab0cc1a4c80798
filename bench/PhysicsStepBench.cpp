// The cost of one physics step of a match: a ball and 25 player capsules on a pitch with the
// goal frames and zones, players dynamic with frozen height and rotation (four of them
// kinematic, "physics off"), the ball bouncing among them; the ground on its own layer, which
// the players' layer does not meet. Headless; one fixed step per
// iteration, with the players moved by pose writes before it as the game's tick does.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/World.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Engine::Vector3;
using namespace Engine::Physics;

/// The ball's contact handler: reads what the game reads.
class BallContacts : public Engine::Component, public ContactListener {
public:
    float sum = 0.0f;
    void OnCollisionEnter(const Collision& c) override { sum += c.impulse + static_cast<float>(c.layer); }
    void OnCollisionStay(const Collision& c) override { sum += c.impulse; }
    void OnTriggerStay(const TriggerEvent& t) override { sum += t.tag.size(); }
};

struct Match {
    std::unique_ptr<Engine::World> world;
    std::vector<Engine::Object*> players;
    RigidBody* ball = nullptr;
};

Engine::Object& MakeBox(const char* name, Vector3 centre, Vector3 size, bool trigger, const char* tag = "Untagged") {
    Engine::Object& o = Engine::Object::Create(name);
    o.SetTag(tag);
    o.GetTransform().SetPosition(centre);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
}

Match BuildMatch() {
    Match m;
    Engine::World::Options options;
    options.frameStepSeconds = 0.02;
    m.world = std::make_unique<Engine::World>(options);
    // As in the match template: the held players never meet the ground.
    MakeBox("Ground", {0.0f, -0.5f, 0.0f}, {120.0f, 1.0f, 80.0f}, false).SetLayer(LayerIndex("Ground"));
    SetLayersCollide(LayerIndex("Ground"), LayerIndex("Player"), false);
    for (float side : {-1.0f, 1.0f}) {
        for (float z : {-3.66f, 3.66f}) {
            Engine::Object& post = Engine::Object::Create("Post");
            post.SetTag("Woodwork");
            post.GetTransform().SetPosition({side * 52.5f, 1.22f, z});
            auto& c = post.AddComponent<CapsuleCollider>();
            c.SetRadius(0.06f);
            c.SetHeight(2.44f);
        }
        MakeBox("Net", {side * 54.5f, 1.2f, 0.0f}, {0.1f, 2.4f, 7.3f}, false, "GoalNet");
        MakeBox("Goal", {side * 53.5f, 1.2f, 0.0f}, {2.0f, 2.4f, 7.3f}, true, "GoalAction");
        MakeBox("Out", {side * 56.0f, 1.0f, 0.0f}, {3.0f, 2.0f, 70.0f}, true, "OutAction");
        MakeBox("ThrowIn", {0.0f, 1.0f, side * 36.5f}, {110.0f, 2.0f, 3.0f}, true, "ThrowInAction");
    }
    for (int i = 0; i < 25; ++i) {
        Engine::Object& p = Engine::Object::Create("Player");
        p.SetLayer(LayerIndex("Player"));
        float fi = static_cast<float>(i);
        p.GetTransform().SetPosition({-20.0f + 1.6f * fi, 0.0f, -10.0f + 0.8f * fi});
        auto& body = p.AddComponent<RigidBody>();
        body.SetMass(70.0f);
        body.SetDrag(1.0f);
        body.SetConstraints(BodyConstraints::FreezePositionY | BodyConstraints::FreezeRotation);
        body.SetDetection(CollisionDetection::ContinuousSpeculative);
        body.SetKinematic(i % 6 == 5);
        auto& c = p.AddComponent<CapsuleCollider>();
        c.SetRadius(0.3f);
        c.SetHeight(1.8f);
        c.SetCenter({0.0f, 0.9f, 0.0f});
        m.players.push_back(&p);
    }
    Engine::Object& ball = Engine::Object::Create("Ball");
    ball.SetLayer(LayerIndex("Ball"));
    ball.GetTransform().SetPosition({-22.0f, 0.11f, -10.0f});
    m.ball = &ball.AddComponent<RigidBody>();
    m.ball->SetMass(0.43f);
    m.ball->SetDrag(0.3f);
    m.ball->SetDetection(CollisionDetection::Continuous);
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetRadius(0.11f);
    auto material = std::make_shared<PhysicMaterial>("Ball");
    material->SetBounciness(0.6f);
    sphere.SetMaterial(material);
    ball.AddComponent<BallContacts>();
    m.world->StepFrame();
    return m;
}

void Kick(RigidBody& ball, int n) {
    ball.SetPosition({-22.0f, 0.11f, -10.0f});
    ball.SetVelocity({14.0f, (n % 3) * 3.0f, 6.0f});
    ball.SetAngularVelocity({0.0f, 10.0f, -40.0f});
}

void PhysicsStepBallAnd25Capsules(benchmark::State& state) {
    Match m = BuildMatch();
    Engine::Physics::World& physics = For(*m.world);
    const bool teleport = state.range(0) != 0;
    int n = 0;
    float t = 0.0f;
    for (auto _ : state) {
        if (n % 150 == 0) {
            Kick(*m.ball, n / 150);
        }
        if (teleport) {
            t += 0.02f;
            for (size_t i = 0; i < m.players.size(); ++i) {
                Engine::Transform& tr = m.players[i]->GetTransform();
                Vector3 p = tr.Position();
                tr.SetPosition(p + Vector3(0.1f * std::cos(t + i), 0.0f, 0.1f * std::sin(t + i)));
            }
        }
        physics.Step();
        ++n;
    }
    benchmark::DoNotOptimize(m.ball->Position());
    state.SetLabel(teleport ? "players moved by pose writes" : "players pushed only");
}
// A fixed count, so an instruction count of the run (callgrind) compares between builds.
BENCHMARK(PhysicsStepBallAnd25Capsules)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
