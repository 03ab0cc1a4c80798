#pragma once
/// The manager of one loaded match: pitch size, both sides, the ball, the goals, the referees,
/// the score, the game clock and the match state. Its late update is the heartbeat of the
/// match: scenes, offside lines, clock and final whistle, each side's team behaviour and
/// density, both sides' `Behave`, then the referees.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "framework/utilities/SceneObjectSingleton.h"
#include "match/MatchDetails.h"
#include "match/MatchStatus.h"
#include "match/tactics/TacticEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace MatchEngine::MatchScenes {
class MatchSceneManager;
}

namespace Halvex::MatchEngine {

class GameTeam;
class GoalNet;
namespace Balls {
class Ball;
}
namespace Players {
class PlayerBase;
namespace Referee {
class AbstractReferee;
}
} // namespace Players
namespace Statistics {
class StatisticsManager;
}
namespace Events {
struct KickOffEvent;
}

class MatchManager : public Halvex::Utilities::SceneObjectSingleton<MatchManager> {
public:
    MatchManager();
    ~MatchManager() override;

    static constexpr float FULL_TIME_MINUTES = 90.0f;

    // Editor values ---------------------------------------------------------------------------
    int fieldEndX = 100;
    int fieldEndY = 60;
    int refereeWhistleForKickOffDelay = 1000;
    int kickOffAfterMilliSecs = 1000;
    float matchSpeed = 0.5f;
    int halfIndex = 1;

    Engine::Ref<Engine::Object> offsideLine1;
    Engine::Ref<Engine::Object> offsideLine2;
    Engine::Ref<Engine::Object> densityPoint1;
    Engine::Ref<Engine::Object> densityPoint2;
    std::vector<Engine::Ref<Engine::Object>> cornerSpots;
    std::vector<Engine::Ref<Engine::Object>> goalKickSpots;
    std::vector<Engine::Ref<Engine::Object>> celebrationPoints;

    Engine::Ref<GoalNet> goalNet1;
    Engine::Ref<GoalNet> goalNet2;
    Engine::Ref<GameTeam> GameTeam1;
    Engine::Ref<GameTeam> GameTeam2;
    Engine::Ref<GameTeam> UserTeam;
    Engine::Ref<Balls::Ball> ball;

    // Match state ------------------------------------------------------------------------------
    static MatchDetails CurrentMatchDetails;
    static std::unique_ptr<Statistics::StatisticsManager> Statistics;
    /// GameTeam1's players followed by GameTeam2's, fixed when the match is created.
    static std::vector<Players::PlayerBase*> AllPlayers;

    int homeTeamScore = 0;
    int awayTeamScore = 0;
    std::uint32_t MatchFlags = 0;
    int whichTeamStarted = 0;
    /// The three referees once created; empty slots while they are being made.
    std::vector<Players::Referee::AbstractReferee*> Referees;
    std::unique_ptr<::MatchEngine::MatchScenes::MatchSceneManager> matchSceneManager;

    float minutes() const { return m_minutes; }
    /// Stores the clock and triggers GameTimeEvent with it.
    void SetMinutes(float value);

    // Operations -------------------------------------------------------------------------------
    void KickOff(const Events::KickOffEvent* e);
    Tactics::TeamBehaviour GetTeamEvent(const GameTeam& side) const;
    bool CanIMove(Tactics::TeamBehaviour behaviour) const;
    Players::PlayerBase* GoalScorer(int scorerTeamId) const;
    void AssignOffsides(GameTeam& side, const Players::PlayerBase* except);
    void ResetOffsides();
    void DelayBehaviourSelectionByReactionSkill();
    void ResetBehaviours();
    /// Calls `callback` after `seconds` of unscaled time, on a tween timer hosted here (so it
    /// ends, uncalled, with this component's object).
    void WaitForMoment(float seconds, std::function<void()> callback);
    void SetGoalColliders(bool on);
    void SetOutColliders(bool on);
    Engine::Vector2 SizeOfField() const {
        return Engine::Vector2(static_cast<float>(fieldEndX), static_cast<float>(fieldEndY));
    }

    /// The offside line of one side: the nearest to the goal line of ball, halfway line and the
    /// side's second-last player (ties: ball, then halfway, player before both), clamped to the
    /// pitch. With one player or none the marker stays.
    void CalculateOffsideLine(float midPointX, float ballPosX, Engine::Object& offsideLine,
                              const GoalNet& goalNet, const std::vector<Players::PlayerBase*>& players) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;
    void OnFixedUpdate() override;

private:
    /// Runs the clock; true when the final whistle blew (the frame ends).
    bool RunClock(float deltaTime);
    void FinalWhistle();
    float UpdateDensity(const GameTeam& side, Engine::Object* point) const;

    float m_minutes = 0.0f;
};

} // namespace Halvex::MatchEngine
