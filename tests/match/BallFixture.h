#pragma once
/// The match fixture with a real ball: a rigid body with a capsule on the ball object, a
/// ground, player bodies on the "Player" layer, trigger zones, the tuning assets written to a
/// temporary resource root, and a recorder of the events the ball raises.

#include "engine/core/KeyframeCurve.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/World.h"
#include "framework/events/MatchEvents.h"
#include "tests/engine/assets/AssetTestFiles.h"
#include "tests/match/MatchFixture.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Halvex::Tests {

/// A player whose ball hooks are scripted and counted.
class TestPlayer : public Halvex::MatchEngine::Players::PlayerBase {
public:
    /// What OnBallTouch answers.
    bool takes = true;
    int touches = 0;
    std::vector<float> touchTimes;
    float lastTouchHeight = -1.0f;
    float lastTouchSpeed = -1.0f;
    int holds = 0;
    int releases = 0;

    bool OnBallTouch(float touchHeight, float impulse, Halvex::MatchEngine::Balls::Ball& ball) override;
    void OnBallHold() override { ++holds; }
    void OnBallRelease() override { ++releases; }
};

/// Writes every event the ball raises into a journal ("Pass 12.5", "Goal true", ...).
class BallEventLog : public Engine::Component {
public:
    std::vector<std::string> lines;
    std::vector<float> powers;
    std::vector<Engine::Vector3> positions;
    std::vector<Halvex::MatchEngine::Players::PlayerBase*> players;

    int Count(const std::string& prefix) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Player(const char* name, const Halvex::MatchEngine::Events::AbstractPlayerEvent* e, float power);
    void OnPass(const Halvex::MatchEngine::Events::PlayerPassEvent* e) { Player("Pass", e, e->Power); }
    void OnShoot(const Halvex::MatchEngine::Events::PlayerShootEvent* e) { Player("Shoot", e, e->Power); }
    void OnCross(const Halvex::MatchEngine::Events::PlayerCrossEvent* e) { Player("Cross", e, e->Power); }
    void OnControl(const Halvex::MatchEngine::Events::PlayerControlBallEvent* e) {
        Player("Control", e, e->Power);
    }
    void OnSave(const Halvex::MatchEngine::Events::KeeperSavesTheBallEvent* e) {
        Player("Save", e, e->Power);
    }
    void OnFumble(const Halvex::MatchEngine::Events::KeeperHitTheBallButCouldNotControlEvent* e) {
        Player("Fumble", e, e->Power);
    }
    void OnNet(const Halvex::MatchEngine::Events::BallHitNetEvent* e);
    void OnNetOut(const Halvex::MatchEngine::Events::BallOutByNetEvent* e);
    void OnWood(const Halvex::MatchEngine::Events::BallHitTheWoodWorkEvent* e);
    void OnGoal(const Halvex::MatchEngine::Events::GoalEvent* e);
    void OnOut(const Halvex::MatchEngine::Events::OutEvent* e);
    void OnThrowIn(const Halvex::MatchEngine::Events::ThrowInEvent* e);
};

class BallFixture : public MatchFixture {
protected:
    static constexpr float BALL_RADIUS = 0.11f;
    static constexpr float BALL_MASS = 0.43f;

    BallFixture();
    ~BallFixture() override;

    /// The tuning the tests start from: direction errors off, passes at 30 degrees with a
    /// power factor of 1, crosses at 40 degrees, no lift taken off, a 5 m/s minimum, and
    /// neutral prediction curves. Tests change a field and call WriteSettings().
    nlohmann::json engineSettings;
    nlohmann::json crossSettings;
    nlohmann::json prediction;
    nlohmann::json crossPrediction;
    void WriteSettings();

    /// A constant curve, as the assets write it.
    static nlohmann::json Constant(float value) { return nlohmann::json::array({{0.0f, value}}); }
    static nlohmann::json Linear(float t0, float v0, float t1, float v1) {
        return {{"linear", nlohmann::json::array({{t0, v0}, {t1, v1}})}};
    }

    struct PlayerSpec {
        Engine::Vector3 feet{0.0f};
        bool withPhysics = true;
        bool keeper = false;
    };
    /// Gives `side` these players, each with a capsule body on the "Player" layer (radius 0.3,
    /// height 1.8, feet at `feet`): dynamic with its physics on, kinematic with it off. Also
    /// sets the match's player list.
    std::vector<TestPlayer*> SetSide(RecordingTeam& side, const std::vector<PlayerSpec>& specs);
    /// Takes a side's players and their bodies away (the ball forgets them first).
    void ClearSide(RecordingTeam& side);
    /// A static ground whose top face is y = 0.
    void MakeGround();
    /// A trigger box with `tag` between the two corners.
    Engine::Object& MakeZone(const std::string& tag, const Engine::Vector3& min, const Engine::Vector3& max);
    using MatchFixture::BallAt;
    void BallAt(const Engine::Vector3& p);
    Engine::Physics::RigidBody& BallBody() { return *ballBody; }
    Engine::Physics::World& Physics() { return Engine::Physics::For(World()); }
    void Play() { SetFlags(Halvex::MatchEngine::MatchStatus::Playing); }

    TempResourceRoot root;
    Engine::Physics::RigidBody* ballBody = nullptr;
    Engine::Physics::CapsuleCollider* ballCollider = nullptr;
    BallEventLog* events = nullptr;
    std::vector<TestPlayer*> homePlayers;
    std::vector<TestPlayer*> awayPlayers;
};

} // namespace Halvex::Tests
