#pragma once
/// A small pitch for the positioning behaviours: 100 x 60, the home side defending the goal at
/// x = 0 (facing +x) and the away side the goal at x = 100, a ball with a rigid body whose
/// velocity the test sets, and players whose formation spot is whatever the test says (a stub
/// tactic) and whose bodies (physics on) record every move order. They carry a capsule on the "Player"
/// layer, so the free-space box of the pass-option run sees them.
///
/// The settings make path bending inert (a zero avoidance curve) unless a test writes its own,
/// and give constant running and join curves whose values the tests reason with.

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchTeam.h"
#include "match/Tags.h"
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
#include <optional>
#include <string>
#include <vector>

namespace Halvex::Tests {

/// One move order a body got.
struct MoveOrder {
    Engine::Vector3 target{0.0f};
    bool faceTowards = false;
    Halvex::MatchEngine::Players::PlayerController::MovementType movement =
        Halvex::MatchEngine::Players::PlayerController::MovementType::Relax;
};

/// The kit's body that also keeps the move orders and has a capsule on the "Player" layer.
class RecordingBody : public FakeBody {
public:
    std::vector<MoveOrder> moves;
    Engine::Ref<Engine::Physics::CapsuleCollider> capsule;

    bool MoveTo(float deltaTime, const Engine::Vector3& target, bool faceTowards,
                MovementType movement) override {
        moves.push_back({target, faceTowards, movement});
        return FakeBody::MoveTo(deltaTime, target, faceTowards, movement);
    }
    Engine::Physics::CapsuleCollider* BodyCollider() const override { return capsule.Get(); }
    /// The last move order; fails the test when there was none.
    const MoveOrder& LastMove() const;
};

/// A player whose formation spot is `spot` (no finishing), and who notes what he was asked.
class SpotPlayer : public ListedPlayer {
public:
    using ListedPlayer::ListedPlayer;

    Engine::Vector3 spot{0.0f};
    int spotCalls = 0;
    bool askedTeammateHasTheBall = false;
    Halvex::MatchEngine::Tactics::TeamBehaviour askedBehaviour =
        Halvex::MatchEngine::Tactics::TeamBehaviour::ParameterCount;
    const Halvex::MatchEngine::Players::PlayerBase* askedMarking = nullptr;

    Engine::Vector3 GetFieldPosition(bool teammateHasTheBall,
                                     Halvex::MatchEngine::Tactics::TeamBehaviour behaviour, int, int,
                                     const Engine::Vector3&,
                                     const Halvex::MatchEngine::Players::PlayerBase* markingTarget, float,
                                     const Halvex::MatchEngine::GoalNet&,
                                     const Halvex::MatchEngine::GoalNet&) override {
        ++spotCalls;
        askedTeammateHasTheBall = teammateHasTheBall;
        askedBehaviour = behaviour;
        askedMarking = markingTarget;
        return spot;
    }

    RecordingBody& Recorder() const { return dynamic_cast<RecordingBody&>(Body()); }
};

class PositioningFixture : public HeadlessWorld {
protected:
    static constexpr const char* BODY_TEMPLATE = "Test/PositioningBody";
    static constexpr int FIELD_X = 100;
    static constexpr int FIELD_Y = 60;
    /// The running curves' third entry ("MostlyStraight") and the two join curves.
    static constexpr float MOSTLY_STRAIGHT = 0.5f;
    static constexpr float GOAL_FOCUSED = 0.25f;
    static constexpr float KEEP_X = 0.0f;
    /// An avoidance curve that never bends a path, and the running curves the fixture writes.
    static constexpr const char* NO_AVOIDANCE = R"({"linear": [[0, 0], [1, 0]]})";
    static constexpr const char* RUNNING_CURVES = "[[[0, 0]], [[0, 1]], [[0, 0.5]]]";
    /// The tactic's join power at any ball progress.
    static constexpr float TACTIC_JOIN_POWER = 0.5f;

    PositioningFixture();
    ~PositioningFixture() override;

    /// Writes the settings with this avoidance curve and these running and join curves (JSON;
    /// an empty `joinCurves` keeps the constant GOAL_FOCUSED and KEEP_X pair).
    void WriteSettings(const std::string& avoidanceCurve, const std::string& runningCurves,
                       const std::string& joinCurves = "");

    /// A player of the home or away side at `at`, facing his attack, with field progress
    /// measured from his own goal line.
    SpotPlayer& Home(const Engine::Vector3& at, Data::Positions position = Data::Positions::CB);
    SpotPlayer& Away(const Engine::Vector3& at, Data::Positions position = Data::Positions::CB);
    /// Moves a player and updates his field progress.
    void Place(SpotPlayer& player, const Engine::Vector3& at);

    /// `holder` takes the ball (none: the ball is loose, and `holder` stays the last holder).
    void Holds(Halvex::MatchEngine::Players::PlayerBase* holder);
    void BallAt(const Engine::Vector3& at) { ball->SetPosition(at); }
    void BallVelocity(const Engine::Vector3& v) { ballBody->SetVelocity(v); }

    /// Gives a side tactics with one preset: the chaser count and the join power as given.
    void GiveTactics(Halvex::MatchEngine::GameTeam& side, float chasers);

    /// `player`'s tick context from the values below.
    Halvex::MatchEngine::Players::TickContext TickOf(SpotPlayer& player);
    /// Hands the behaviour `player`'s tick context and asks it.
    bool Ask(Halvex::MatchEngine::Players::Behaviours::BaseBehaviour& behaviour, SpotPlayer& player,
             bool isAlreadyActive);

    /// The tick's values the next `Ask` hands over.
    float time = 10.0f;
    float deltaTime = 0.1f;
    int fieldEndY = FIELD_Y;
    Halvex::MatchEngine::Tactics::TeamBehaviour teamBehaviour =
        Halvex::MatchEngine::Tactics::TeamBehaviour::Attacking;
    /// The opponents' offside line for each side (home attacks toward +x).
    float homeOffsideLine = 90.0f;
    float awayOffsideLine = 10.0f;

    PlayerAssets assets;
    Halvex::MatchEngine::GameTeam* home = nullptr;
    Halvex::MatchEngine::GameTeam* away = nullptr;
    Halvex::MatchEngine::GoalNet* homeGoal = nullptr;
    Halvex::MatchEngine::GoalNet* awayGoal = nullptr;
    Halvex::MatchEngine::Balls::Ball* ball = nullptr;
    Engine::Physics::RigidBody* ballBody = nullptr;
    std::vector<std::unique_ptr<SpotPlayer>> players;
    std::vector<Halvex::MatchEngine::Players::PlayerBase*> homePlayers;
    std::vector<Halvex::MatchEngine::Players::PlayerBase*> awayPlayers;

private:
    SpotPlayer& MakePlayer(Halvex::MatchEngine::GameTeam& side, const Engine::Vector3& at,
                           Data::Positions position);
};

void ExpectNear(const Engine::Vector3& expected, const Engine::Vector3& actual, float tolerance = 1e-4f);

} // namespace Halvex::Tests
