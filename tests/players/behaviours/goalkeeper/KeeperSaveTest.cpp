#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/MatchManager.h"
#include "match/MatchStatus.h"
#include "match/Tags.h"
#include "tests/players/behaviours/goalkeeper/KeeperFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;

/// Counts the keeper's saves and fumbles while enabled.
class SaveLog : public Engine::Component {
public:
    int saves = 0;
    int fumbles = 0;

protected:
    void OnEnable() override {
        Halvex::Events::EventManager::Subscribe(this, &SaveLog::OnSave);
        Halvex::Events::EventManager::Subscribe(this, &SaveLog::OnFumble);
    }
    void OnDisable() override {
        Halvex::Events::EventManager::UnSubscribe(this, &SaveLog::OnSave);
        Halvex::Events::EventManager::UnSubscribe(this, &SaveLog::OnFumble);
    }

private:
    void OnSave(const MatchEngine::Events::KeeperSavesTheBallEvent*) { ++saves; }
    void OnFumble(const MatchEngine::Events::KeeperHitTheBallButCouldNotControlEvent*) { ++fumbles; }
};

/// The keeper's body and the ball on the real physics, in a match being played, on 1/60 s frames:
/// a ball sent at him touches his capsule and the ball's contact asks him whether he takes it.
class KeeperSave : public KeeperFixture {
protected:
    KeeperSave() : KeeperFixture(false, 1.0 / 60.0) {
        manager = &Make("MatchManager").AddComponent<MatchManager>();
        manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Playing);

        Engine::Object& ballObject = ball->GetObject();
        ballObject.SetLayer(Engine::Physics::LayerIndex(Tags::BALL_LAYER));
        auto& collider = ballObject.AddComponent<Engine::Physics::CapsuleCollider>();
        collider.SetRadius(0.11f);
        collider.SetHeight(0.22f);
        ball->Collider = &collider;

        Engine::Object& body = *keeper->body.Get();
        body.SetLayer(Engine::Physics::LayerIndex(Tags::PLAYER_LAYER));
        auto& rigidBody = body.AddComponent<Engine::Physics::RigidBody>();
        rigidBody.SetMass(75.0f);
        rigidBody.SetConstraints(Engine::Physics::BodyConstraints::FreezePositionY |
                                 Engine::Physics::BodyConstraints::FreezeRotation);
        auto& capsule = body.AddComponent<Engine::Physics::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0.0f, 0.9f, 0.0f});

        shooter = &Opponent({30.0f, 0.0f, 30.0f});
        keeper->SetPosition({3.0f, 0.0f, 30.0f});
        Tick();
        log = &Make("SaveLog").AddComponent<SaveLog>();
    }
    /// A shot from 5 m in front of him at chest height; it reaches him about 0.6 s later.
    void Shoot() {
        ball->LastHolder = shooter;
        ball->SetPosition({8.0f, 1.0f, 30.0f});
        ballBody->SetVelocity({-8.0f, 0.0f, 0.0f});
    }

    MatchManager* manager = nullptr;
    Players::PlayerBase* shooter = nullptr;
    SaveLog* log = nullptr;
};

TEST_F(KeeperSave, AShotAtHimInHisAreaIsCaughtAndHeldInHand) {
    Shoot();
    ASSERT_TRUE(RunUntil([&] { return ball->HolderPlayer != nullptr; }, 120));
    EXPECT_EQ(keeper.get(), ball->HolderPlayer);
    EXPECT_TRUE(keeper->IsGKUntouchable);
    EXPECT_EQ(1, log->saves);
    EXPECT_EQ(0, log->fumbles);
}

TEST_F(KeeperSave, ATouchWithinASecondOfTheLastOneBouncesOff) {
    // He handled a touch a moment ago: the ball arrives well within the second.
    keeper->nextBallTouch = Engine::Time::GameTime() + 1.0f;
    Shoot();
    ASSERT_TRUE(RunUntil([&] { return log->fumbles > 0; }, 120));
    EXPECT_EQ(nullptr, ball->HolderPlayer);
    EXPECT_FALSE(keeper->IsGKUntouchable);
    EXPECT_EQ(0, log->saves);
}

} // namespace
} // namespace Halvex::Tests
