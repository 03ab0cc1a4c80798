#pragma once
/// The goal celebration. It keeps the score (the only writer of both sides' goals), freezes
/// play, sends the scorer running to the nearest celebration marker with a few team-mates
/// after him, zooms the camera and hands it to the celebration rig; when he arrives, or after
/// six seconds of game time, it restores the pitch and starts the next kick-off, which the
/// side that conceded takes.
///
/// Every timer of a celebration belongs to that celebration: once its restore has begun (or
/// the scene is gone) the pending zoom and rig timers do nothing, so they can never switch the
/// rig or the zoom back on during play. A goal for which no scorer is found still counts once
/// and freezes play; the celebration then goes straight to its restore.

#include "engine/core/Handle.h"
#include "engine/core/InlineVector.h"
#include "engine/core/MathTypes.h"
#include "framework/data/TeamFormation.h"
#include "match/scenes/IMatchScene.h"
#include "match/scenes/MatchScenePresentation.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Halvex::MatchEngine {
class GameTeam;
class MatchManager;
namespace Events {
struct GoalEvent;
}
namespace Players {
class PlayerBase;
}
} // namespace Halvex::MatchEngine

namespace MatchEngine::MatchScenes {

class GoalCelebrationScene : public IMatchScene {
public:
    using GameTeam = Halvex::MatchEngine::GameTeam;
    using PlayerBase = Halvex::MatchEngine::Players::PlayerBase;

    static constexpr float CELEBRATION_ZOOM_MULTIPLIER = 0.1f;
    /// Seconds of game time after which the celebration ends even without arrival.
    static constexpr float CELEBRATION_TIME = 6.0f;
    /// Unscaled seconds from the goal to the celebration zoom, and to the rig taking over.
    static constexpr float ZOOM_DELAY_SECONDS = 1.0f;
    static constexpr float RIG_DELAY_SECONDS = 2.0f;
    /// Unscaled seconds from the end of the celebration to the restore, and from the end of
    /// the restore's screen transition to the whistle and the big scoreboard.
    static constexpr float RESTORE_DELAY_SECONDS = 1.0f;
    static constexpr float WHISTLE_DELAY_SECONDS = 1.0f;
    /// Real milliseconds the big scoreboard stays up.
    static constexpr int INFOBOARD_MILLISECONDS = 4000;
    /// Team-mates who join the celebrator: a random count in [MIN, MAX).
    static constexpr int MIN_CELEBRATORS = 3;
    static constexpr int MAX_CELEBRATORS_EXCLUSIVE = 6;
    /// The animation layer of the happy and dejected poses.
    static constexpr int CELEBRATION_LAYER = 1;

    /// Subscribes to `GoalEvent` until `Dispose`.
    explicit GoalCelebrationScene(MatchScenePresentation presentation = {});
    ~GoalCelebrationScene() override;
    GoalCelebrationScene(const GoalCelebrationScene&) = delete;
    GoalCelebrationScene& operator=(const GoalCelebrationScene&) = delete;

    /// Failed while not celebrating; otherwise the celebration's step and FreeLogic.
    ESceneResult Update() override;
    /// Unsubscribes and ends every pending timer of the celebration.
    void Dispose() override;

    /// Counts the goal, freezes play and starts the celebration.
    void OnGoal(const Halvex::MatchEngine::Events::GoalEvent* goal);
    /// One frame of the run to the marker; ends the celebration on arrival or after its time.
    void UpdateCelebration();
    /// The run is over; the restore follows after `RESTORE_DELAY_SECONDS`.
    void EndCelebration();

    // State (read by tests and tools) -------------------------------------------------------------
    bool IsCelebrating() const { return isCelebrating_; }
    bool IsTaskDone() const { return taskDone_; }
    /// None when the goal had no scorer.
    PlayerBase* Celebrator() const { return celebrator_; }
    const std::vector<PlayerBase*>& Celebrators() const { return celebrators_; }
    Engine::Vector3 CelebrationPoint() const { return celebrationPoint_; }
    bool GoalSide() const { return goalSide_; }
    int Minute() const { return minute_; }
    float CelebrationStartTime() const { return celebrationStartTime_; }
    bool CameraSwitch() const { return cameraSwitch_; }
    MatchScenePresentation& Presentation() { return *presentation_; }

private:
    /// Runs `action` after `seconds` of unscaled time on the manager's timer, but only while
    /// this celebration has not begun its restore.
    void AfterSeconds(Halvex::MatchEngine::MatchManager& manager, float seconds,
                      void (GoalCelebrationScene::*action)());
    void ZoomIn();
    void RigOnCelebrator();
    void Restore();
    /// Chooses the celebrator's marker, his followers, and who stands still.
    void StageCelebration(Halvex::MatchEngine::MatchManager& manager, PlayerBase& scorer);
    /// `player` is still one of the match's players (the sides' lists drop cleared players).
    bool IsOnPitch(const PlayerBase* player) const;

    std::shared_ptr<MatchScenePresentation> presentation_;
    std::vector<PlayerBase*> celebrators_ = Engine::Reserved<PlayerBase*>(Halvex::Data::TeamFormation::PLAYER_COUNT);
    Engine::Vector3 celebrationPoint_{0.0f};
    Engine::Ref<GameTeam> scorerTeam_;
    Engine::Ref<GameTeam> concedeTeam_;
    PlayerBase* celebrator_ = nullptr;
    bool cameraSwitch_ = false;
    bool isCelebrating_ = false;
    bool taskDone_ = false;
    bool goalSide_ = false;
    int minute_ = 0;
    float celebrationStartTime_ = 0.0f;
    bool subscribed_ = false;
    /// The celebration under way (0: none, from its restore on), behind a pointer made once
    /// with the scene: the celebration's timers hold it weakly with the celebration they were set
    /// for, so a timer of a celebration that has begun its restore, or of a scene that is gone,
    /// does nothing. A goal in play thus makes no token of its own.
    std::shared_ptr<std::uint64_t> celebration_ = std::make_shared<std::uint64_t>(0);
    std::uint64_t celebrationsSeen_ = 0;
};

} // namespace MatchEngine::MatchScenes
