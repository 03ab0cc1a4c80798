#pragma once
/// A small pitch for the chasing and carrying behaviours: 100 × 60 m, the home side defending
/// the goal at x = 0 (facing +x) and attacking the one at x = 100, a still ball, bodies that
/// record every move and look their player asks for, and tactic presets whose chaser count
/// the test sets. The tuning has the least content these behaviours read: no chase-distance
/// addition (a still ball's chase distance is the ground distance to it, plus 15 m for a
/// keeper), no lead on moving targets, a 100 m reach cut-off, a linear avoidance curve and
/// constant running curves (EarlyToGoal 0, Wingman 1, MostlyStraight 0.5).

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/Math.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchTeam.h"
#include "match/balls/Ball.h"
#include "match/tactics/BehaviourPreset.h"
#include "match/tactics/ManagerTactics.h"
#include "match/tactics/TacticPreset.h"
#include "match/tactics/TeamTactics.h"
#include "players/TickContext.h"
#include "players/behaviours/BaseBehaviour.h"
#include "tests/players/PlayerTestKit.h"
#include "tests/support/HeadlessWorld.h"

#include <memory>
#include <vector>

namespace Halvex::Tests {

/// A body that also writes down where it was asked to go and to look.
class RecordingBody : public FakeBody {
public:
    struct Move {
        Engine::Vector3 to;
        bool faceTowards = false;
        MovementType movementType = MovementType::Relax;
    };
    std::vector<Move> moves;
    std::vector<Engine::Vector3> looks;
    /// What LookTo answers: whether the body already faces the way.
    bool facing = true;

    bool MoveTo(float deltaTime, const Engine::Vector3& target, bool faceTowards,
                MovementType type) override {
        moves.push_back({target, faceTowards, type});
        return FakeBody::MoveTo(deltaTime, target, faceTowards, type);
    }
    bool LookTo(float, const Engine::Vector3& direction) override {
        looks.push_back(direction);
        return facing;
    }
};

class PitchFixture : public HeadlessWorld {
protected:
    using PlayerBase = Halvex::MatchEngine::Players::PlayerBase;
    using GameTeam = Halvex::MatchEngine::GameTeam;
    using TeamBehaviour = Halvex::MatchEngine::Tactics::TeamBehaviour;
    static constexpr int FIELD_X = 100;
    static constexpr int FIELD_Y = 60;

    PitchFixture() {
        Engine::ObjectTemplates::Register(PlayerAssets::BODY_TEMPLATE, []() -> Engine::Object& {
            Engine::Object& o = Engine::Object::Create("PlayerBody");
            o.AddComponent<RecordingBody>();
            return o;
        });
        assets.root.Write("Singletons/EngineSettings", R"({"$type": "EngineSettings",
            "BestOptionToTargetMaxDistanceByBallProgressCurve": [[0, 100]],
            "AvoidanceCurve": {"linear": [[0, 0], [1, 1]]},
            "RunningForwardCurves": [[[0, 0]], [[0, 1]], [[0, 0.5]]]})");
        PlayerAssets::Forget();

        ball = &Make("Ball").AddComponent<Halvex::MatchEngine::Balls::Ball>();
        ball->SetPosition({50.0f, 0.0f, 30.0f});
        homeGoal = &Goal("HomeGoal", {0.0f, 0.0f, 30.0f}, {1.0f, 0.0f, 0.0f});
        awayGoal = &Goal("AwayGoal", {100.0f, 0.0f, 30.0f}, {-1.0f, 0.0f, 0.0f});
        home = &Side("Home");
        away = &Side("Away");
        SetChasers(*home, 1);
        SetChasers(*away, 1);
    }

    /// The side's presets send `count` players after the ball (whatever the preset and play).
    void SetChasers(GameTeam& side, float count) {
        namespace T = Halvex::MatchEngine::Tactics;
        T::BehaviourPreset preset;
        preset.howManyPlayersWillChaseTheBall = Engine::KeyframeCurve{{0.0f, count}};
        T::TacticPreset tactic;
        tactic.behaviours.Entries.push_back({TeamBehaviour::BallChasing, preset});
        auto manager = std::make_shared<T::ManagerTactics>();
        manager->Presets.Entries.push_back({T::TacticPresetTypes::Balanced, tactic});
        auto tactics = std::make_shared<T::TeamTactics>();
        tactics->managerTactics = manager;
        side.Team->TeamTactics = tactics;
    }

    /// A player of `side` at `at` facing +x, with physics on and every skill at `skills`.
    ListedPlayer& Player(GameTeam& side, const Engine::Vector3& at,
                         Halvex::Data::Positions position = Halvex::Data::Positions::CB, int skills = 50) {
        players_.push_back(std::make_unique<ListedPlayer>(
            side, PlayerAssets::Card(position, static_cast<int>(players_.size()) + 1, skills),
            std::vector<std::unique_ptr<Halvex::MatchEngine::Players::Behaviours::BaseBehaviour>>{}));
        ListedPlayer& p = *players_.back();
        p.Body().physics = true;
        p.SetPosition(at);
        p.Body().SetInstantRotation(Engine::LookRotation({1.0f, 0.0f, 0.0f}));
        const bool homeSide = &side == home;
        p.toGoalXDirection = homeSide ? 1.0f : -1.0f;
        p.PlayerFieldProgress = homeSide ? at.x / FIELD_X : (FIELD_X - at.x) / FIELD_X;
        p.TargetGoalNet = homeSide ? awayGoal->Position() : homeGoal->Position();
        (homeSide ? homePlayers : awayPlayers).push_back(&p);
        return p;
    }
    static RecordingBody& Body(PlayerBase& p) { return *dynamic_cast<RecordingBody*>(p.PlayerController()); }

    /// The tick's context for `player` (his side's players and the other side's).
    Halvex::MatchEngine::Players::TickContext Tick(const PlayerBase& player,
                                                   TeamBehaviour teamBehaviour = TeamBehaviour::BallChasing,
                                                   float deltaTime = 0.1f) const {
        const bool homeSide = player.team == home;
        Halvex::MatchEngine::Players::TickContext tick;
        tick.time = 10.0f;
        tick.deltaTime = deltaTime;
        tick.fieldEndX = FIELD_X;
        tick.fieldEndY = fieldEndY;
        tick.teamBehaviour = teamBehaviour;
        tick.ball = ball;
        tick.goalNet = homeSide ? homeGoal : awayGoal;
        tick.targetGoalNet = homeSide ? awayGoal : homeGoal;
        tick.teammates = homeSide ? homePlayers : awayPlayers;
        tick.opponents = homeSide ? awayPlayers : homePlayers;
        return tick;
    }
    /// `behaviour` with `player`'s tick stored in it.
    template <class B>
    B& Ready(B& behaviour, PlayerBase& player, TeamBehaviour teamBehaviour = TeamBehaviour::BallChasing,
             float deltaTime = 0.1f) {
        behaviour.SetBehaviour(player, Tick(player, teamBehaviour, deltaTime));
        return behaviour;
    }
    /// `player` holds the still ball at his feet.
    void Holds(PlayerBase& player, float height = 0.0f) {
        const Engine::Vector3 at = player.Position();
        ball->SetPosition({at.x, height, at.z});
        ball->HolderPlayer = &player;
        player.IsHoldingBall = true;
    }

    PlayerAssets assets;
    int fieldEndY = FIELD_Y;
    Halvex::MatchEngine::Balls::Ball* ball = nullptr;
    Halvex::MatchEngine::GoalNet* homeGoal = nullptr;
    Halvex::MatchEngine::GoalNet* awayGoal = nullptr;
    GameTeam* home = nullptr;
    GameTeam* away = nullptr;
    std::vector<PlayerBase*> homePlayers;
    std::vector<PlayerBase*> awayPlayers;

private:
    Halvex::MatchEngine::GoalNet& Goal(const char* name, const Engine::Vector3& at,
                                       const Engine::Vector3& facing) {
        Engine::Object& o = Make(name);
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetRotation(Engine::LookRotation(facing));
        return o.AddComponent<Halvex::MatchEngine::GoalNet>();
    }
    GameTeam& Side(const char* name) {
        GameTeam& side = Make(name).AddComponent<GameTeam>();
        side.Team = std::make_shared<Halvex::MatchEngine::MatchTeam>();
        return side;
    }

    std::vector<std::unique_ptr<ListedPlayer>> players_;
};

inline void ExpectNear(const Engine::Vector3& expected, const Engine::Vector3& actual,
                       float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

} // namespace Halvex::Tests
