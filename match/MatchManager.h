#pragma once
/// The manager of one loaded match: pitch size, both sides, the ball, the goals, the referees,
/// the score, the game clock and the match state. Its late update is the heartbeat of the
/// match: scenes, offside lines, clock and final whistle, each side's team behaviour and
/// density, both sides' `Behave`, then the referees.

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"
#include "framework/animation/AnimationQuery.h"
#include "framework/data/Formations.h"
#include "framework/data/Positions.h"
#include "framework/utilities/SceneObjectSingleton.h"
#include "match/FoulType.h"
#include "match/MatchDetails.h"
#include "match/MatchStatus.h"
#include "match/scenes/MatchScenePresentation.h"
#include "match/tactics/TacticEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class FollowCameraRig;
class Material;
namespace Physics {
class BoxCollider;
class PhysicMaterial;
} // namespace Physics
} // namespace Engine
namespace Halvex::Input {
class InputListener;
}

namespace MatchEngine::MatchScenes {
class MatchSceneManager;
}
namespace Halvex::UI::MatchThemes {
class StadiumEntraceCo;
}

namespace Halvex::MatchEngine {

class GameTeam;
class GoalNet;
struct MatchTeam;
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
struct ThrowInEvent;
struct OutEvent;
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
    /// The two goal areas (side 1's at x = 0, side 2's at the far end).
    Engine::Ref<Engine::Physics::BoxCollider> goal1SpotCollider;
    Engine::Ref<Engine::Physics::BoxCollider> goal2SpotCollider;
    /// Shared by every player's collider; may be empty.
    std::shared_ptr<Engine::Physics::PhysicMaterial> PlayerColliderMaterial;
    /// The celebration camera rig's object (switched on while it shows the celebrator) and its
    /// follow camera; either may be empty.
    Engine::Ref<Engine::Object> CelebrationCameraObj;
    Engine::Ref<Engine::FollowCameraRig> celebrationFollowCamera;
    /// The stadium entrance the loader plays before the match is built; may be empty.
    Engine::Ref<Halvex::UI::MatchThemes::StadiumEntraceCo> Entrance;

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
    /// The pause-input listener of this match; none before creation and after clearing.
    std::unique_ptr<Halvex::Input::InputListener> generalInput;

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
    void WaitForMoment(float seconds, Animation::AnimationQuery::Completion callback);
    void SetGoalColliders(bool on);
    void SetOutColliders(bool on);
    /// True when `position` lies inside the goal area of side `teamId` (0: goal1SpotCollider,
    /// any other id: goal2SpotCollider); false without that volume.
    bool IsInGoalSpot(const Engine::Vector3& position, int teamId) const;
    Engine::Vector2 SizeOfField() const {
        return Engine::Vector2(static_cast<float>(fieldEndX), static_cast<float>(fieldEndY));
    }

    /// The offside line of one side: the nearest to the goal line of ball, halfway line and the
    /// side's second-last player (ties: ball, then halfway, player before both), clamped to the
    /// pitch. With one player or none the marker stays.
    void CalculateOffsideLine(float midPointX, float ballPosX, Engine::Object& offsideLine,
                              const GoalNet& goalNet, const std::vector<Players::PlayerBase*>& players) const;

    // Creation, kick-off and clearing (MatchManagerCreation.cpp) ------------------------------
    /// What creation and the kick-off counter ask of parts of the game that live elsewhere
    /// (sound, ads, camera, the pause input, the referee kit). Each may be left unset: its step
    /// is then skipped. Process-wide; the application sets them once at start-up.
    struct CreationHooks {
        /// Takes the ad layer out of its main-menu mode.
        std::function<void()> leaveMainMenuAds;
        /// Makes the pause-input listener on map "MatchEngine" for player 0.
        std::function<std::unique_ptr<Halvex::Input::InputListener>()> generalUserInput;
        /// Loads the referees' kit material (awaited; may complete with none), in place of the
        /// in-game kit asset's referee material coloured apart from both kits (a stand-in for
        /// tests).
        std::function<Engine::Task<std::shared_ptr<Engine::Material>>()> refereeMaterial;
        /// Points the match camera at the ball.
        std::function<void()> focusCameraOnBall;
        /// The final whistle: the match camera stops following anything and stays where it is.
        std::function<void()> clearCameraTarget;
        /// The named-sound player: stop an effect, stop and play a background track.
        std::function<void(const std::string&)> stopSFX;
        std::function<void(const std::string&)> stopBG;
        std::function<void(const std::string&)> playBG;
        /// The camera and screen calls handed to each match's scenes.
        ::MatchEngine::MatchScenes::MatchScenePresentation scenePresentation;
    };
    static CreationHooks Hooks;

    /// Stores the details before the stadium entrance, which reads both sides and their kits.
    static void SetMatchDetailsEarly(MatchDetails details);
    /// Builds the match of `details` on the current manager: both match teams, the user's
    /// side and input, then the second half of the build. Fails (with the exception) when
    /// there is no manager, a team is missing or has fewer than eleven players, or a formation
    /// has no tactics. Ends silently when the manager goes away meanwhile.
    static Engine::Task<void> CreateMatch(MatchDetails details);
    /// Second half of the build: clock, players, referees, line-up, ball, statistics, scenes,
    /// then the opening kick-off placement and counter.
    Engine::Task<void> CreateMatch(std::shared_ptr<MatchTeam> team1, std::shared_ptr<MatchTeam> team2);
    /// Three empty slots, the kit awaited, then linesman, referee and far-side linesman.
    Engine::Task<void> CreateReferees();
    /// Lines everybody up before the first kick-off: the players centred on the halfway line
    /// at a third of the width, 0.75 m apart, the referees after them, all facing −z.
    void OriginateAll();
    /// The home side kicks off: `halfIndex` 1 and `whichTeamStarted` = GameTeam2's id.
    void RandomizeKickOff();
    /// Places the referees and both sides for a kick-off, switches the players' physics on and
    /// starts the kick-off counter.
    void PrePositionTeamsForKickOff();
    /// Not awaited: after `refereeWhistleForKickOffDelay` ms of real time the whistle (with the
    /// music) and the scoreboard, after `kickOffAfterMilliSecs` ms more the first whistle (at
    /// minute 0 only) and KickOffEvent, then the on-screen tutorial. Real time: a pause does
    /// not hold it. `ClearMatch` and the manager's destruction stop it.
    void StartKickoffCounter();
    /// Ends the loaded match: the counter stopped, no input listener left, the referees gone,
    /// then `ResetMatchState`. Safe on a half-built match.
    void ClearMatch();
    /// Both sides cleared (the ball let go of first), the ball on the centre spot, NotPlaying.
    void ResetMatchState();
    /// True when GameTeam1 takes the next kick-off.
    bool IsHomeKickOff() const { return whichTeamStarted == halfIndex % 2; }

    // Restarts (MatchManagerRestarts.cpp) -----------------------------------------------------
    /// What the corner asks of the camera system, which lives elsewhere. Each may be left
    /// unset: its step is then skipped. Process-wide; the application sets them at start-up.
    struct RestartCameraHooks {
        /// The name of the camera in use.
        std::function<std::string()> currentCameraType;
        /// Switches to the named camera; the task ends once the switch is done.
        std::function<Engine::Task<void>(std::string cameraType)> switchCamera;
        /// Points the camera in use at the ball.
        std::function<void()> focusToBall;
    };
    static RestartCameraHooks RestartCamera;
    /// The camera the corner set-up switches to.
    static constexpr const char* CORNER_CAMERA = "Corner";
    /// Seconds of unscaled time from the whistle to the set-up, and from the end of the screen
    /// transition to the restart.
    static constexpr float RESTART_WAIT_SECONDS = 1.0f;

    /// A throw-in for the side that did not touch the ball last, at the event's position with
    /// z on the pitch; never taken by a keeper.
    void OnThrowIn(const Events::ThrowInEvent* e);
    /// The ball over a goal line in out zone `e->Part`: a goal kick when the attacking side
    /// touched it last, else a corner.
    void OnCorner(const Events::OutEvent* e);
    /// A goal kick from goal-kick spot `goalKickIndex` (0..3), taken by whoever of the
    /// defending side stands nearest the spot.
    void GoalKick(int goalKickIndex);
    /// The common restart: freeze and whistle now; after 1 s the screen transition, the ball
    /// still at `position`, both sides placed for it and the taker of `gameTeam` (the nearest
    /// whose position has a flag `excludeKickerPosition` lacks) holding the ball; 1 s after the
    /// transition the match waits for the kick. `onCameraTransition` (may be empty) runs as the
    /// transition starts.
    void Foul(FoulType foulType, Engine::Vector3 position, GameTeam* gameTeam, Data::Positions excludeKickerPosition,
              std::function<void()> onCameraTransition);
    /// A corner from corner spot `cornerIndex` (0..3) for the side attacking that goal line;
    /// the set-up follows 1 s after the whistle, as for `Foul`, with the corner camera.
    void Corner(int cornerIndex);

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

    Engine::Task<void> KickoffCounter(Engine::CancellationToken token);
    /// Owns the referees that `Referees` lists.
    std::vector<std::unique_ptr<Players::Referee::AbstractReferee>> refereeStore_;
    /// Stops the kick-off counters of this match.
    Engine::CancellationSource matchCancellation_;

    void RestartSetUp(FoulType foulType, Engine::Vector3 position, Engine::Ref<GameTeam> gameTeam,
                      Data::Positions excludeKickerPosition, const std::function<void()>& onCameraTransition);
    /// Places one side for a throw-in or goal kick around `position`; the side with the ball
    /// also gets its taker, and `position` becomes the clamped restart point.
    void ReOrderTeam(GameTeam& side, bool hasTheBall, FoulType foulType, Engine::Vector3& position,
                     Data::Positions excludeKickerPosition);
    Engine::Task<void> CornerSetUp(int cornerIndex);
    /// Starts the screen transition (or, when none can run, goes straight on); 1 s after it
    /// ends the match waits for the kick and `onRestart` runs.
    /// What a restart runs once it waits for the kick: small enough to be kept inside the
    /// fade's completion, so a restart in play allocates nothing.
    using RestartCallback = Engine::InlineFunction<void(), 48>;
    void StartRestartTransition(RestartCallback onRestart);
    /// The match still waits, frozen, for the restart under way.
    bool IsFrozenForRestart() const;
    /// The corner camera is being switched to; the switch back waits for it.
    bool cornerCameraPending_ = false;
    /// The camera to go back to once the pending corner switch is done, when it was asked for.
    std::optional<std::string> cameraAfterCorner_;
};

} // namespace Halvex::MatchEngine
