#pragma once
/// A headless world whose frames are one fixed step long (0.02 s), so "one frame" in these
/// tests is exactly one physics step, and a recorder of contact and trigger callbacks.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/World.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {

/// One received callback.
struct PhysicsCall {
    std::string hook;  // "CollisionEnter", ..., "TriggerExit"
    std::string other; // the other collider's object name, "" when it is gone
    std::string tag;
    int layer = 0;
    float impulse = 0.0f;
    Engine::Vector3 normal{0.0f}; // first contact point's normal
    int step = 0;                 // fixed step number, 1 for the first
};

/// Records every contact and trigger callback it receives; optional actions run inside them.
class PhysicsRecorder : public Engine::Component, public Engine::Physics::ContactListener {
public:
    std::vector<PhysicsCall> calls;
    std::function<void(const Engine::Physics::Collision&)> onCollisionEnter;
    std::function<void(const Engine::Physics::Collision&)> onCollisionStay;
    std::function<void(const Engine::Physics::TriggerEvent&)> onTriggerEnter;

    void OnCollisionEnter(const Engine::Physics::Collision& c) override {
        Record("CollisionEnter", c);
        if (onCollisionEnter) {
            onCollisionEnter(c);
        }
    }
    void OnCollisionStay(const Engine::Physics::Collision& c) override {
        Record("CollisionStay", c);
        if (onCollisionStay) {
            onCollisionStay(c);
        }
    }
    void OnCollisionExit(const Engine::Physics::Collision& c) override { Record("CollisionExit", c); }
    void OnTriggerEnter(const Engine::Physics::TriggerEvent& t) override {
        Record("TriggerEnter", t);
        if (onTriggerEnter) {
            onTriggerEnter(t);
        }
    }
    void OnTriggerStay(const Engine::Physics::TriggerEvent& t) override { Record("TriggerStay", t); }
    void OnTriggerExit(const Engine::Physics::TriggerEvent& t) override { Record("TriggerExit", t); }

    int Count(const std::string& hook) const {
        int n = 0;
        for (const auto& c : calls) {
            n += c.hook == hook ? 1 : 0;
        }
        return n;
    }
    /// Hooks of one step, in order, as "Hook:Other".
    std::vector<std::string> AtStep(int step) const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.step == step) {
                out.push_back(c.hook + ":" + c.other);
            }
        }
        return out;
    }

private:
    static int CurrentStep() {
        return static_cast<int>(std::lround(Engine::World::Active()->GetClock().FixedTime() / 0.02));
    }
    void Record(const char* hook, const Engine::Physics::Collision& c) {
        PhysicsCall call{hook,         c.object ? c.object->Name() : "", c.tag, c.layer, c.impulse, {},
                         CurrentStep()};
        if (!c.contacts.empty()) {
            call.normal = c.contacts.front().normal;
        }
        calls.push_back(call);
    }
    void Record(const char* hook, const Engine::Physics::TriggerEvent& t) {
        calls.push_back(
            PhysicsCall{hook, t.object ? t.object->Name() : "", t.tag, t.layer, 0.0f, {}, CurrentStep()});
    }
};

class PhysicsTest : public HeadlessWorld {
protected:
    static constexpr float BALL_RADIUS = 0.11f;
    static constexpr float BALL_MASS = 0.43f;

    PhysicsTest() : HeadlessWorld(0.02) {}
    /// The layer matrix is process-wide: every test leaves it as it found it, all pairs on.
    ~PhysicsTest() override {
        for (int a = 0; a < Engine::Physics::LAYER_COUNT; ++a) {
            for (int b = a; b < Engine::Physics::LAYER_COUNT; ++b) {
                Engine::Physics::SetLayersCollide(a, b, true);
            }
        }
    }

    Engine::Physics::World& Physics() { return Engine::Physics::For(World()); }
    int StepNumber() { return static_cast<int>(std::lround(World().GetClock().FixedTime() / 0.02)); }

    /// A static box whose top face is y = 0.
    Engine::Object& MakeGround(float halfSize = 50.0f) {
        Engine::Object& g = Make("Ground");
        g.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        g.AddComponent<Engine::Physics::BoxCollider>().SetSize({2 * halfSize, 1.0f, 2 * halfSize});
        return g;
    }

    /// A dynamic ball of BALL_RADIUS and BALL_MASS.
    Engine::Object& MakeBall(const Engine::Vector3& position, float bounciness = 0.0f,
                             const std::string& name = "Ball") {
        Engine::Object& b = Make(name);
        b.GetTransform().SetPosition(position);
        auto& body = b.AddComponent<Engine::Physics::RigidBody>();
        body.SetMass(BALL_MASS);
        auto& sphere = b.AddComponent<Engine::Physics::SphereCollider>();
        sphere.SetRadius(BALL_RADIUS);
        if (bounciness > 0.0f) {
            auto material = std::make_shared<Engine::Physics::PhysicMaterial>("Ball");
            material->SetBounciness(bounciness);
            material->SetBounceCombine(Engine::Physics::CombineMode::Maximum);
            sphere.SetMaterial(material);
        }
        return b;
    }

    /// A standing capsule (radius 0.3, height 1.8) whose feet are at `feet`; dynamic unless
    /// `kinematic`, on the layer "Player" with position y and all rotations frozen.
    Engine::Object& MakePlayer(const std::string& name, const Engine::Vector3& feet, bool kinematic = false) {
        Engine::Object& p = Make(name);
        p.SetLayer(Engine::Physics::LayerIndex("Player"));
        p.GetTransform().SetPosition(feet);
        auto& body = p.AddComponent<Engine::Physics::RigidBody>();
        body.SetMass(75.0f);
        body.SetDrag(1.0f);
        body.SetConstraints(Engine::Physics::BodyConstraints::FreezePositionY |
                            Engine::Physics::BodyConstraints::FreezeRotation);
        body.SetKinematic(kinematic);
        auto& capsule = p.AddComponent<Engine::Physics::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
        return p;
    }
};

} // namespace Halvex::Tests
