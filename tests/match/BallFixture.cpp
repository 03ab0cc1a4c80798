/*
 * Builds the small physical match that the ball tests run in: settings written as JSON files, a
 * ground, a ball with a real body, players with capsules and a log of match events. Tests change
 * the JSON members and call WriteSettings, which rewrites the files and makes the settings
 * singletons load again. SetSide and ClearSide create and remove players while keeping the teams,
 * the fixture's own lists and the shared MatchManager::AllPlayers in step. The event log
 * subscribes while enabled and turns what it receives into short lines, with powers, players and
 * positions in separate lists.
 */
#include "tests/match/BallFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "framework/engineoptions/EngineOptions_BallDropPrediction.h"
#include "framework/engineoptions/EngineOptions_BallDropPredictionForCrosses.h"
#include "framework/engineoptions/EngineOptions_CrossBallSettings.h"
#include "framework/engineoptions/EngineSettings.h"
#include "framework/events/EventManager.h"
#include "match/balls/Ball.h"

#include <fmt/format.h>

namespace Halvex::Tests {

using namespace Halvex::MatchEngine;
using Halvex::Events::EventManager;
using nlohmann::json;

namespace {

// These singletons keep what they loaded, so changed files have no effect until they are
// forgotten. A further settings class written by WriteSettings belongs in this list too.
void ForgetSettings() {
    EngineOptions::EngineSettings::ForgetCurrentForTests();
    EngineOptions::EngineOptions_CrossBallSettings::ForgetCurrentForTests();
    EngineOptions::EngineOptions_BallDropPrediction::ForgetCurrentForTests();
    EngineOptions::EngineOptions_BallDropPredictionForCrosses::ForgetCurrentForTests();
}

} // namespace

// Stands in for a player's control decision: it notes the touch and returns the answer chosen by
// the test. True makes the player the ball's holder, false leaves the ball free. Times are game
// time, so the gaps between touches can be compared with the ball's own waiting periods.
bool TestPlayer::OnBallTouch(float touchHeight, float impulse, Balls::Ball&) {
    ++touches;
    touchTimes.push_back(Engine::Time::GameTime());
    lastTouchHeight = touchHeight;
    lastTouchSpeed = impulse;
    return takes;
}

// Events -----------------------------------------------------------------------------------------

int BallEventLog::Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : lines) {
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a prefix test. "Goal" counts both "Goal true" and "Goal false", "Net" also counts
        // "NetOut", and an empty prefix counts all lines.
        n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
}

// This list and the one in OnDisable have to name the same handlers. One missing below would leave
// the event manager with a pointer to a log that may be gone.
void BallEventLog::OnEnable() {
    EventManager::Subscribe(this, &BallEventLog::OnPass);
    EventManager::Subscribe(this, &BallEventLog::OnShoot);
    EventManager::Subscribe(this, &BallEventLog::OnCross);
    EventManager::Subscribe(this, &BallEventLog::OnControl);
    EventManager::Subscribe(this, &BallEventLog::OnSave);
    EventManager::Subscribe(this, &BallEventLog::OnFumble);
    EventManager::Subscribe(this, &BallEventLog::OnNet);
    EventManager::Subscribe(this, &BallEventLog::OnNetOut);
    EventManager::Subscribe(this, &BallEventLog::OnWood);
    EventManager::Subscribe(this, &BallEventLog::OnGoal);
    EventManager::Subscribe(this, &BallEventLog::OnOut);
    EventManager::Subscribe(this, &BallEventLog::OnThrowIn);
}

void BallEventLog::OnDisable() {
    EventManager::UnSubscribe(this, &BallEventLog::OnPass);
    EventManager::UnSubscribe(this, &BallEventLog::OnShoot);
    EventManager::UnSubscribe(this, &BallEventLog::OnCross);
    EventManager::UnSubscribe(this, &BallEventLog::OnControl);
    EventManager::UnSubscribe(this, &BallEventLog::OnSave);
    EventManager::UnSubscribe(this, &BallEventLog::OnFumble);
    EventManager::UnSubscribe(this, &BallEventLog::OnNet);
    EventManager::UnSubscribe(this, &BallEventLog::OnNetOut);
    EventManager::UnSubscribe(this, &BallEventLog::OnWood);
    EventManager::UnSubscribe(this, &BallEventLog::OnGoal);
    EventManager::UnSubscribe(this, &BallEventLog::OnOut);
    EventManager::UnSubscribe(this, &BallEventLog::OnThrowIn);
}

// Adds to three lists at once, whereas goal parts add no player, and goals, outs and throw-ins add
// no power. Equal indices therefore belong together only while the log holds events of one kind,
// which is why tests clear the lists before reading index 0.
void BallEventLog::Player(const char* name, const Halvex::MatchEngine::Events::AbstractPlayerEvent* e,
                          float power) {
    lines.push_back(name);
    powers.push_back(power);
    players.push_back(e->Player);
}

void BallEventLog::OnNet(const Halvex::MatchEngine::Events::BallHitNetEvent* e) {
    lines.push_back("Net");
    powers.push_back(e->Power);
}

void BallEventLog::OnNetOut(const Halvex::MatchEngine::Events::BallOutByNetEvent* e) {
    lines.push_back("NetOut");
    powers.push_back(e->Power);
}

void BallEventLog::OnWood(const Halvex::MatchEngine::Events::BallHitTheWoodWorkEvent* e) {
    lines.push_back("Wood");
    powers.push_back(e->Power);
}

void BallEventLog::OnGoal(const Halvex::MatchEngine::Events::GoalEvent* e) {
    // The flag is formatted as a word, so tests compare with "Goal true" or "Goal false".
    lines.push_back(fmt::format("Goal {}", e->HomeOrAway));
}

void BallEventLog::OnOut(const Halvex::MatchEngine::Events::OutEvent* e) {
    lines.push_back(fmt::format("Out {}", e->Part));
}

void BallEventLog::OnThrowIn(const Halvex::MatchEngine::Events::ThrowInEvent* e) {
    lines.push_back("ThrowIn");
    positions.push_back(e->Position);
}

// Fixture ----------------------------------------------------------------------------------------

BallFixture::BallFixture() {
    // Constant curves take distance out of these settings, so that a test's expected numbers don't
    // shift with where the players happen to stand. A test that needs a real curve replaces the
    // entry and writes the settings again.
    engineSettings = {{"$type", "EngineSettings"},
                      {"IsDirectionErrorEnabled", false},
                      {"passHeightDistanceCurve", Constant(30.0f)},
                      {"crossHeightDistanceCurve", Constant(40.0f)},
                      {"PassPowerDistanceCurve", Constant(1.0f)},
                      {"Ball_MinHitVelocity", 5.0f},
                      {"LongBallSkillActivationDistanceMin", 15.0f},
                      {"LongBallSkillActivationDistanceMax", 25.0f},
                      {"PassingModifier", 1.0f}};
    crossSettings = {{"$type", "EngineOptions_CrossBallSettings"},
                     {"distanceSubtractor", Constant(0.0f)},
                     {"dragMinusPerDistance", 0.0f}};
    // Both curves yield a neutral factor of 1. The powers and modifiers are left for the
    // prediction tests to fill in, and the cross settings start with nothing but their type for
    // the same reason.
    prediction = {{"$type", "EngineOptions_BallDropPrediction"},
                  {"RelaxationToVelocityCurve", Constant(1.0f)},
                  {"BallPrediction_Angle_Effect_DistanceCurve", Constant(1.0f)}};
    crossPrediction = {{"$type", "EngineOptions_BallDropPredictionForCrosses"}};
    WriteSettings();

    MakeGround();
    Engine::Object& ballObject = ball->GetObject();
    ballObject.SetLayer(Engine::Physics::LayerIndex("Ball"));
    ballBody = &ballObject.AddComponent<Engine::Physics::RigidBody>();
    ballBody->SetMass(BALL_MASS);
    // Continuous detection keeps a fast ball from passing through thin parts between two fixed
    // steps: at 10 m/s it moves 0.2 m in a step of 0.02 s.
    ballBody->SetDetection(Engine::Physics::CollisionDetection::Continuous);
    ballCollider = &ballObject.AddComponent<Engine::Physics::CapsuleCollider>();
    ballCollider->SetRadius(BALL_RADIUS);
    // A capsule whose height equals its diameter has no straight middle part and so acts as a
    // sphere.
    ballCollider->SetHeight(2.0f * BALL_RADIUS);
    // The ball object exists before its physics parts do, so the references are handed to it here.
    // Tests reach the same body through the fixture.
    ball->rigidbody = ballBody;
    ball->Collider = ballCollider;
    // One radius above y = 0, so the ball rests on the ground made above without falling or
    // overlapping it.
    BallAt({50.0f, BALL_RADIUS, 30.0f});

    events = &Make("BallEvents").AddComponent<BallEventLog>();
}

BallFixture::~BallFixture() {
    // The list is shared by all tests and holds plain pointers to players that the teams own, so
    // it must not outlive them. The settings are forgotten for the same reason: the next test has
    // its own.
    MatchManager::AllPlayers.clear();
    ForgetSettings();
}

void BallFixture::WriteSettings() {
    root.Write("Singletons/EngineSettings", engineSettings.dump());
    root.Write("Singletons/EngineOptions_CrossBallSettings", crossSettings.dump());
    root.Write("Singletons/EngineOptions_BallDropPrediction", prediction.dump());
    root.Write("Singletons/EngineOptions_BallDropPredictionForCrosses", crossPrediction.dump());
    // Pointing the store at the root again makes it drop assets it read earlier, even when the
    // path is the same. It comes after the writing and before the singletons are forgotten, so
    // their next read reaches the new files.
    Engine::ResourceStore::SetRoot(root.Path());
    ForgetSettings();
}

// Replaces a side's players with one per spec, in the order given, and returns them in that order.
// The returned pointers stay valid while the team owns the players. Bodies of earlier players
// aren't destroyed here, so a test that fills a side repeatedly calls ClearSide in between.
std::vector<TestPlayer*> BallFixture::SetSide(RecordingTeam& side, const std::vector<PlayerSpec>& specs) {
    std::vector<std::unique_ptr<Players::PlayerBase>> made;
    std::vector<TestPlayer*> result;
    for (size_t i = 0; i < specs.size(); ++i) {
        auto player = std::make_unique<TestPlayer>();
        Engine::Object& body = Make(fmt::format("Player{}_{}", side.TeamId, i));
        body.SetLayer(Engine::Physics::LayerIndex("Player"));
        body.GetTransform().SetPosition(specs[i].feet);
        auto& rigidBody = body.AddComponent<Engine::Physics::RigidBody>();
        rigidBody.SetMass(75.0f);
        rigidBody.SetDrag(1.0f);
        // The capsule can be pushed along the ground but neither sinks, rises nor tips over, so
        // its shape stays where the tests compute it.
        rigidBody.SetConstraints(Engine::Physics::BodyConstraints::FreezePositionY |
                                 Engine::Physics::BodyConstraints::FreezeRotation);
        // A kinematic body still takes part in contacts but isn't moved by them, which lets a test
        // have a player touched while his physics is off.
        rigidBody.SetKinematic(!specs[i].withPhysics);
        auto& capsule = body.AddComponent<Engine::Physics::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        // Half the height of 1.8 puts the capsule's lower end at the object's origin, so the
        // position in the spec is where the feet are.
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
        player->body = &body;
        player->IsGK = specs[i].keeper;
        result.push_back(player.get());
        made.push_back(std::move(player));
    }
    side.SetPlayers(std::move(made));
    (&side == home ? homePlayers : awayPlayers) = result;
    // Rebuilt from both teams rather than appended to, so replaced players drop out and the order
    // is home first, then away.
    MatchManager::AllPlayers.clear();
    for (RecordingTeam* team : {home, away}) {
        for (Players::PlayerBase* p : team->GamePlayers()) {
            MatchManager::AllPlayers.push_back(p);
        }
    }
    return result;
}

// The order matters: the ball lets go of its players first, then the bodies are destroyed while
// the players still lead to them, and the players go last. Afterwards the shared list is rebuilt
// from whoever is left on either team.
void BallFixture::ClearSide(RecordingTeam& side) {
    ball->ForgetPlayers();
    for (Players::PlayerBase* p : side.GamePlayers()) {
        Engine::Destroy(p->body.Get());
    }
    side.ClearPlayers();
    (&side == home ? homePlayers : awayPlayers).clear();
    MatchManager::AllPlayers.clear();
    for (RecordingTeam* team : {home, away}) {
        for (Players::PlayerBase* p : team->GamePlayers()) {
            MatchManager::AllPlayers.push_back(p);
        }
    }
}

void BallFixture::MakeGround() {
    Engine::Object& ground = Make("Ground");
    // Half a metre below zero with a thickness of 1, so the upper face is at y = 0. The width of
    // 400 leaves wide margins around the play area, so a ball that goes out doesn't fall off.
    ground.GetTransform().SetPosition({50.0f, -0.5f, 30.0f});
    ground.AddComponent<Engine::Physics::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
}

Engine::Object& BallFixture::MakeZone(const std::string& tag, const Engine::Vector3& min,
                                      const Engine::Vector3& max) {
    Engine::Object& zone = Make(tag);
    zone.SetTag(tag);
    // The corners become a centre and a size: from (-1.3, 0.7, 29.7) to (-0.7, 1.3, 30.3) gives
    // the centre (-1, 1, 30) and edges of 0.6. Each coordinate of min must be below that of max,
    // or the size turns negative.
    zone.GetTransform().SetPosition((min + max) * 0.5f);
    auto& box = zone.AddComponent<Engine::Physics::BoxCollider>();
    box.SetSize(max - min);
    // As a trigger the box reports what overlaps it but doesn't stop or deflect the ball.
    box.SetTrigger(true);
    return zone;
}

void BallFixture::BallAt(const Engine::Vector3& p) {
    // Goes through the ball's own method rather than the transform. Tests that need a certain
    // speed set the velocity after this call.
    ball->SetPosition(p);
}

} // namespace Halvex::Tests
