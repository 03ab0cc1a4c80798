/*
 * Builds the small match that the positioning tests run in and turns its fields into the context a
 * behaviour receives. The constructor registers the body template and writes the settings before
 * making goals, teams and ball, so players made later find both in place. Tests then change
 * players, holder, time or offside lines, and `Ask` gathers the current values into a tick.
 * Players are owned in one vector, while the home and away lists only point to them and serve as
 * teammates or opponents depending on who is asked.
 */
#include "tests/players/behaviours/positioning/PositioningFixture.h"

#include "engine/assets/ResourceStore.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {

using namespace Halvex::MatchEngine;
using Engine::Vector3;

// With no order recorded, the test is marked as failed but goes on, so a static default gives
// callers a valid reference. Otherwise the reference points into the vector and holds until the
// next order is added.
const MoveOrder& RecordingBody::LastMove() const {
    static const MoveOrder none;
    EXPECT_FALSE(moves.empty()) << "the body got no move order";
    return moves.empty() ? none : moves.back();
}

void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

PositioningFixture::PositioningFixture() {
    // The factory runs for each body made from the template. A centre at 0.9 is half the height of
    // 1.8, so the capsule stands on the ground at the player's position.
    Engine::ObjectTemplates::Register(BODY_TEMPLATE, []() -> Engine::Object& {
        Engine::Object& o = Engine::Object::Create("PositioningBody");
        o.SetLayer(Engine::Physics::LayerIndex(Tags::PLAYER_LAYER));
        auto& capsule = o.AddComponent<Engine::Physics::CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
        o.AddComponent<RecordingBody>().capsule = Engine::Ref<Engine::Physics::CapsuleCollider>(&capsule);
        return o;
    });
    assets.root.Write("Singletons/PlayerBodyTemplate",
                      std::string(R"({"$type": "PlayerBodyTemplate", "PlayerController": {"$asset": ")") +
                          BODY_TEMPLATE + "\"}}");
    WriteSettings(NO_AVOIDANCE, RUNNING_CURVES);

    // The rotation matters as well as the place: each goal faces into the pitch, the home one
    // along +x and the away one along -x.
    auto goal = [&](const char* name, const Vector3& at, const Vector3& facing) {
        Engine::Object& o = HeadlessWorld::Make(name);
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetRotation(Engine::LookRotation(facing));
        return &o.AddComponent<GoalNet>();
    };
    homeGoal = goal("HomeGoal", {0.0f, 0.0f, 30.0f}, {1.0f, 0.0f, 0.0f});
    awayGoal = goal("AwayGoal", {100.0f, 0.0f, 30.0f}, {-1.0f, 0.0f, 0.0f});

    home = &HeadlessWorld::Make("Home").AddComponent<GameTeam>();
    home->Team = std::make_shared<MatchTeam>();
    home->Team->AILevel = Data::AILevel::Legendary;
    away = &HeadlessWorld::Make("Away").AddComponent<GameTeam>();
    away->TeamId = 1;
    away->Team = std::make_shared<MatchTeam>();
    away->Team->AILevel = Data::AILevel::Legendary;

    Engine::Object& b = HeadlessWorld::Make("Ball");
    ballBody = &b.AddComponent<Engine::Physics::RigidBody>();
    // Without gravity the ball keeps the height and velocity a test gives it.
    ballBody->SetUseGravity(false);
    ball = &b.AddComponent<Balls::Ball>();
    ball->rigidbody = Engine::Ref<Engine::Physics::RigidBody>(ballBody);
    BallAt({50.0f, 0.11f, 30.0f});
}

PositioningFixture::~PositioningFixture() = default;

void PositioningFixture::WriteSettings(const std::string& avoidanceCurve, const std::string& runningCurves,
                                       const std::string& joinCurves) {
    // Each default curve has a single point and so is constant: 0.25 for the first and 0 for the
    // second, in the order the settings list them.
    const std::string join = joinCurves.empty() ? "[[[0, " + std::to_string(GOAL_FOCUSED) + "]], [[0, " +
                                                      std::to_string(KEEP_X) + "]]]"
                                                : joinCurves;
    assets.root.Write("Singletons/EngineSettings",
                      R"({"$type": "EngineSettings", "PositioningMistakeModifier": 0.1,
                          "PositioningMistakeUpdateInPerSeconds": 3, "AvoidanceCurve": )" +
                          avoidanceCurve + R"(, "RunningForwardCurves": )" + runningCurves +
                          R"(, "JoinTheAttackCurves": )" + join + "}");
    // The store keeps what it loaded; pointing it at the root again makes it read the new file.
    Engine::ResourceStore::SetRoot(assets.root.Path());
    PlayerAssets::Forget();
}

// The side is recognised by address: a team other than `home` is treated as away. The card number
// is the count of players so far plus one, so it differs for each player made here.
SpotPlayer& PositioningFixture::MakePlayer(GameTeam& side, const Vector3& at, Data::Positions position) {
    auto& list = &side == home ? homePlayers : awayPlayers;
    players.push_back(
        std::make_unique<SpotPlayer>(side, PlayerAssets::Card(position, static_cast<int>(players.size()) + 1),
                                     std::vector<std::unique_ptr<Players::Behaviours::BaseBehaviour>>{}));
    SpotPlayer& p = *players.back();
    p.Body().physics = true;
    // The direction has to be set before `Place`, which uses its sign to measure field progress.
    p.toGoalXDirection = &side == home ? 1.0f : -1.0f;
    p.TargetGoalNet = (&side == home ? awayGoal : homeGoal)->Position();
    Place(p, at);
    list.push_back(&p);
    return p;
}

SpotPlayer& PositioningFixture::Home(const Vector3& at, Data::Positions position) {
    return MakePlayer(*home, at, position);
}

SpotPlayer& PositioningFixture::Away(const Vector3& at, Data::Positions position) {
    return MakePlayer(*away, at, position);
}

// Progress runs from the player's own goal line as a share of 100 m: x = 62 gives 0.62 for a home
// player and 0.38 for an away one.
void PositioningFixture::Place(SpotPlayer& player, const Vector3& at) {
    player.SetPosition(at);
    player.PlayerFieldProgress =
        (player.toGoalXDirection > 0.0f ? at.x : static_cast<float>(FIELD_X) - at.x) /
        static_cast<float>(FIELD_X);
}

void PositioningFixture::Holds(Players::PlayerBase* holder) {
    // The old holder is released before the new one is set, so at most one player handled here
    // keeps the flag. If the same player takes the ball again, his flag ends up true and he is
    // also the last holder. With a loose ball the last holder stays unchanged.
    if (ball->HolderPlayer != nullptr) {
        ball->HolderPlayer->IsHoldingBall = false;
        ball->LastHolder = ball->HolderPlayer;
    }
    ball->HolderPlayer = holder;
    if (holder != nullptr) {
        holder->IsHoldingBall = true;
    }
}

// Replaces the side's tactics as a whole. The preset is stored for Attacking under Balanced and no
// other pair. The chaser count and the join power are one-point curves, so they do not vary along
// the curve.
void PositioningFixture::GiveTactics(GameTeam& side, float chasers) {
    Tactics::BehaviourPreset preset;
    preset.howManyPlayersWillChaseTheBall = Engine::KeyframeCurve::FromPoints({{0.0f, chasers}});
    Tactics::TacticPreset presets;
    presets.behaviours.Entries.push_back({Tactics::TeamBehaviour::Attacking, preset});
    auto tactics = std::make_shared<Tactics::TeamTactics>();
    tactics->managerTactics = std::make_shared<Tactics::ManagerTactics>();
    tactics->managerTactics->Presets.Entries.push_back({Tactics::TacticPresetTypes::Balanced, presets});
    tactics->JoinAttackPowerByFieldProgressCurve =
        Engine::KeyframeCurve::FromPoints({{0.0f, TACTIC_JOIN_POWER}});
    side.Team->TeamTactics = tactics;
}

Players::TickContext PositioningFixture::TickOf(SpotPlayer& player) {
    const bool isHome = player.team == home;
    Players::TickContext tick;
    tick.time = time;
    tick.deltaTime = deltaTime;
    tick.fieldEndX = FIELD_X;
    tick.fieldEndY = fieldEndY;
    tick.teamBehaviour = teamBehaviour;
    // The two lines swap with the side: by default a home player gets 90 as the line he attacks
    // and 10 as his own side's, an away player the reverse.
    tick.offsideLine = isHome ? homeOffsideLine : awayOffsideLine;
    tick.ourOffsideLine = isHome ? awayOffsideLine : homeOffsideLine;
    tick.ball = ball;
    tick.goalNet = isHome ? homeGoal : awayGoal;
    tick.targetGoalNet = isHome ? awayGoal : homeGoal;
    // The list includes the player himself, so a behaviour that looks at teammates has to expect
    // him there.
    tick.teammates = isHome ? homePlayers : awayPlayers;
    tick.opponents = isHome ? awayPlayers : homePlayers;
    return tick;
}

// The context is handed over before the question, so the answer reflects the fixture's values at
// this call. Only this behaviour runs, and `isAlreadyActive` is the test's own claim, not
// something read from the player.
bool PositioningFixture::Ask(Players::Behaviours::BaseBehaviour& behaviour, SpotPlayer& player,
                             bool isAlreadyActive) {
    behaviour.SetBehaviour(player, TickOf(player));
    return behaviour.Behave(isAlreadyActive);
}

} // namespace Halvex::Tests
