/*
 * Stages the pause between a goal and the next kick-off. OnGoal raises the score, freezes the
 * match and chooses who celebrates; Update then moves them each frame until the celebrator arrives
 * or time runs out, and EndCelebration schedules Restore, which puts cameras, physics, ball and
 * teams back. Delayed steps wait on the manager's timers and are tied to the shared counter
 * celebration_, which is zero when no celebration is live. Player pointers kept between frames are
 * checked with IsOnPitch before they are used again.
 */
#include "match/scenes/GoalCelebrationScene.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/InlineVector.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/StableSort.h"
#include "engine/core/Time.h"
#include "engine/render/FollowCameraRig.h"
#include "framework/CameraTransition.h"
#include "framework/data/TeamFormation.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/events/UIEvents.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/MatchPlayer.h"
#include "match/MatchStatus.h"
#include "match/balls/Ball.h"
#include "match/statistics/StatisticsManager.h"
#include "players/PlayerBase.h"
#include "players/playercontroller/PlayerAnimator.h"

#include <algorithm>
#include <cmath>

namespace MatchEngine::MatchScenes {

using Halvex::Events::EventManager;
using Halvex::MatchEngine::MatchManager;
using Halvex::MatchEngine::MatchStatus;
using Halvex::MatchEngine::Players::PlayerAnimatorVariable;
using Halvex::MatchEngine::Players::PlayerController::MovementType;
using Halvex::MatchEngine::Players::PlayerController::PlayerAnimator;
namespace Ev = Halvex::MatchEngine::Events;

namespace {

// Null when the player has no body or the body has no animator, so callers test the result.
PlayerAnimator* AnimatorOf(GoalCelebrationScene::PlayerBase& player) {
    Engine::Object* body = player.body.Get();
    return body != nullptr ? body->GetComponent<PlayerAnimator>() : nullptr;
}

void SetPhysics(GoalCelebrationScene::PlayerBase& player, bool on) {
    if (auto* controller = player.PlayerController()) {
        controller->SetPhysicsEnabled(on);
    }
}

// A null side gives an empty span, which lets callers loop without a check of their own. The span
// is a view of the side's list, so that list must not change while it is being walked.
std::span<GoalCelebrationScene::PlayerBase* const> PlayersOf(const GoalCelebrationScene::GameTeam* side) {
    return side != nullptr ? std::span<GoalCelebrationScene::PlayerBase* const>(side->GamePlayers())
                           : std::span<GoalCelebrationScene::PlayerBase* const>();
}

/// Closes the big scoreboard after its time. Bound to the manager: a match unloaded meanwhile
/// ends it silently.
Engine::Task<void> CloseInfoboardLater([[maybe_unused]] MatchManager& host) {
    co_await Engine::Delay(GoalCelebrationScene::INFOBOARD_MILLISECONDS);
    EventManager::TriggerEmpty<Halvex::UI::Events::InfoboardEvent>();
}

/// The whistle and the big scoreboard, a moment after the restore's screen transition ends.
void AnnounceKickOff(Engine::Ref<MatchManager> managerRef) {
    MatchManager* manager = managerRef.Get();
    if (manager == nullptr) {
        return;
    }
    manager->WaitForMoment(GoalCelebrationScene::WHISTLE_DELAY_SECONDS, [managerRef] {
        // Resolved again after the wait, since the match may have been unloaded in the meantime.
        MatchManager* host = managerRef.Get();
        if (host == nullptr) {
            return;
        }
        EventManager::Trigger(Ev::RefereeShortWhistleEvent{});
        EventManager::Trigger(Halvex::UI::Events::InfoboardEvent{});
        Engine::Spawn(CloseInfoboardLater(*host));
    });
}

} // namespace

// The presentation's callbacks are optional: each one is tested before it is called.
GoalCelebrationScene::GoalCelebrationScene(MatchScenePresentation presentation)
    : presentation_(std::make_shared<MatchScenePresentation>(std::move(presentation))) {
    EventManager::Subscribe(this, &GoalCelebrationScene::OnGoal);
    subscribed_ = true;
}

GoalCelebrationScene::~GoalCelebrationScene() {
    Dispose();
}

// Besides unsubscribing, this zeroes the shared counter, so timers already waiting on the manager
// find no match and do nothing. It can run twice, because the destructor calls it as well.
void GoalCelebrationScene::Dispose() {
    if (subscribed_) {
        EventManager::UnSubscribe(this, &GoalCelebrationScene::OnGoal);
        subscribed_ = false;
    }
    *celebration_ = 0;
    isCelebrating_ = false;
    celebrator_ = nullptr;
    celebrators_.clear();
}

ESceneResult GoalCelebrationScene::Update() {
    if (!isCelebrating_) {
        return ESceneResult::Failed;
    }
    // Once the run is over the scene still returns FreeLogic through the restore delay; only
    // Restore or Dispose, by clearing isCelebrating_, makes it return Failed again.
    if (!taskDone_) {
        UpdateCelebration();
    }
    return ESceneResult::FreeLogic;
}

// Searches both sides' current lists for the address and never reads through the pointer, so it
// can be asked about a player who may no longer exist.
bool GoalCelebrationScene::IsOnPitch(const PlayerBase* player) const {
    if (player == nullptr) {
        return false;
    }
    MatchManager* manager = MatchManager::Current();
    if (manager == nullptr) {
        return false;
    }
    for (const GameTeam* side : {manager->GameTeam1.Get(), manager->GameTeam2.Get()}) {
        if (side != nullptr) {
            const auto& players = side->GamePlayers();
            if (std::find(players.begin(), players.end(), player) != players.end()) {
                return true;
            }
        }
    }
    return false;
}

void GoalCelebrationScene::AfterSeconds(MatchManager& manager, float seconds,
                                        void (GoalCelebrationScene::*action)()) {
    // The timer keeps a weak reference to the counter and a copy of its present value. If goal 3
    // starts a timer, the copy is 3; after Restore the counter is 0, and after the next goal it is
    // 4, so the old timer matches neither. The lock has to succeed before the scene pointer is
    // used, because it shows that the scene still holds the counter.
    const std::weak_ptr<std::uint64_t> current = celebration_;
    const std::uint64_t celebration = *celebration_;
    manager.WaitForMoment(seconds, [this, current, celebration, action] {
        // The scene may be gone, or this celebration restored (or followed by another).
        if (const std::shared_ptr<std::uint64_t> now = current.lock();
            now != nullptr && celebration != 0 && *now == celebration) {
            (this->*action)();
        }
    });
}

void GoalCelebrationScene::OnGoal(const Ev::GoalEvent* goal) {
    MatchManager* manager = MatchManager::Current();
    if (goal == nullptr || manager == nullptr) {
        return;
    }
    isCelebrating_ = true;
    taskDone_ = false;
    *celebration_ = ++celebrationsSeen_;

    // True credits GameTeam2 and the away score, false GameTeam1 and the home score. The side
    // comes from the event, not from the scorer's team, which differ for an own goal.
    GameTeam* scorerTeam = goal->HomeOrAway ? manager->GameTeam2.Get() : manager->GameTeam1.Get();
    GameTeam* concedeTeam = goal->HomeOrAway ? manager->GameTeam1.Get() : manager->GameTeam2.Get();
    scorerTeam_ = Engine::Ref<GameTeam>(scorerTeam);
    concedeTeam_ = Engine::Ref<GameTeam>(concedeTeam);
    if (goal->HomeOrAway) {
        ++manager->awayTeamScore;
    } else {
        ++manager->homeTeamScore;
    }

    PlayerBase* scorer = scorerTeam != nullptr ? manager->GoalScorer(scorerTeam->TeamId) : nullptr;
    if (scorer == nullptr) {
        Engine::Log::Error("[GoalCelebration] No scorer.");
        celebrator_ = nullptr;
        celebrators_.clear();
    } else {
        manager->SetGoalColliders(true);
        if (cameraSwitch_ && IsOnPitch(celebrator_) && presentation_->setCameraTarget) {
            presentation_->setCameraTarget(celebrator_->body.Get());
        }
        celebrator_ = scorer;
        // For an own goal the scorer does not celebrate: the credited side's player nearest the
        // ball does. While celebrator_ still equals the scorer nobody has been picked, so the
        // first player is taken whatever his distance. Distances of 12, 7 and 9 pick the first,
        // then the second, and keep the second. An empty side leaves the scorer as celebrator.
        if (scorer->team != scorerTeam) {
            const Engine::Vector3 ballPosition =
                manager->ball ? manager->ball->Position() : scorer->Position();
            float best = 0.0f;
            for (PlayerBase* p : PlayersOf(scorerTeam)) {
                const float d = Engine::Distance(p->Position(), ballPosition);
                if (celebrator_ == scorer || d < best) {
                    celebrator_ = p;
                    best = d;
                }
            }
        }
    }
    // Frozen whether or not a scorer was found: the ball lies in the goal, and play must not go
    // on counting it.
    manager->MatchFlags = MatchStatus::Freeze | MatchStatus::Special;
    Engine::Log::Info("Match freezed.");
    if (scorer != nullptr) {
        StageCelebration(*manager, *celebrator_);
        // Timers copy the celebration number, so it has to be raised, as above, before the first
        // AfterSeconds call.
        AfterSeconds(*manager, ZOOM_DELAY_SECONDS, &GoalCelebrationScene::ZoomIn);
    }

    Engine::Log::Info("[MatchManager] OnGoal {0}", goal->HomeOrAway);
    goalSide_ = goal->HomeOrAway;
    Engine::Log::Info("GoalSide: {0}", goalSide_);
    // Rounds up to the minute in progress: 12.3 is reported as 13, exactly 45.0 as 45.
    minute_ = static_cast<int>(std::ceil(manager->minutes()));
    celebrationStartTime_ = Engine::Time::GameTime();
    std::shared_ptr<Halvex::Database::PlayerEntry> scorerEntry;
    // Taken from the scorer and not the celebrator, so an own goal is reported under the player
    // who put it in. Without a scorer the event still goes out, with a null entry.
    if (scorer != nullptr && scorer->matchPlayer != nullptr) {
        scorerEntry = scorer->matchPlayer->Player;
    }
    EventManager::Trigger(Ev::GoalScoredEvent(goalSide_, scorerEntry, minute_));

    if (scorer == nullptr) {
        EndCelebration(); // nobody to celebrate: straight on to the restore and the kick-off
        return;
    }
    AfterSeconds(*manager, RIG_DELAY_SECONDS, &GoalCelebrationScene::RigOnCelebrator);
}

// Sets the scene in one go: the marker to run to, the mates who follow, physics off for the rest,
// and the animation layers. It reads scorerTeam_ and concedeTeam_, so OnGoal must have stored them
// first.
void GoalCelebrationScene::StageCelebration(MatchManager& manager, PlayerBase& celebrator) {
    const Engine::Vector3 from = celebrator.Position();
    bool found = false;
    float best = 0.0f;
    for (const Engine::Ref<Engine::Object>& marker : manager.celebrationPoints) {
        const Engine::Object* m = marker.Get();
        if (m == nullptr) {
            continue;
        }
        const Engine::Vector3 at = m->GetTransform().Position();
        const float d = Engine::Distance(at, from);
        // The found flag, not the zero in best, lets the first marker in; after that only a
        // strictly nearer one replaces it, so the earlier marker wins a tie.
        if (!found || d < best) {
            celebrationPoint_ = at;
            best = d;
            found = true;
        }
    }
    if (!found) {
        // Authoring fault of the match template; the celebrator then arrives where he stands.
        Engine::Log::ErrorOnce("GoalCelebration.NoMarker",
                               "[GoalCelebration] No celebration point in the match.");
        celebrationPoint_ = from;
    }

    GameTeam* scorerTeam = scorerTeam_.Get();
    Engine::InlineVector<PlayerBase*, Halvex::Data::TeamFormation::PLAYER_COUNT> mates;
    for (PlayerBase* p : PlayersOf(scorerTeam)) {
        if (p != &celebrator) {
            mates.push_back(p);
        }
    }
    const Engine::Vector3 point = celebrationPoint_;
    // Nearest to the marker first, so the cut below keeps the closest mates. The stable sort
    // leaves equal distances in list order.
    Engine::StableSort(mates.begin(), mates.end(), [&point](const PlayerBase* a, const PlayerBase* b) {
        return Engine::Distance(a->Position(), point) < Engine::Distance(b->Position(), point);
    });
    const int count = Engine::Random::Range(MIN_CELEBRATORS, MAX_CELEBRATORS_EXCLUSIVE);
    // The minimum stops the resize from growing the list beyond real players: with 2 mates and a
    // draw of 4, both stay and nothing is added.
    mates.resize(std::min(mates.size(), static_cast<std::size_t>(count)));
    celebrators_.assign(mates.begin(), mates.end());

    // Only the celebrator and the chosen mates keep physics, since they are the ones
    // UpdateCelebration moves. Restore switches it back on for both sides.
    for (PlayerBase* p : PlayersOf(scorerTeam)) {
        if (p != &celebrator &&
            std::find(celebrators_.begin(), celebrators_.end(), p) == celebrators_.end()) {
            SetPhysics(*p, false);
        }
    }
    for (PlayerBase* p : PlayersOf(concedeTeam_.Get())) {
        SetPhysics(*p, false);
    }

    // Both sides use the same layer, and IsHappy tells joy from dejection. The chosen mates get
    // neither setting.
    if (PlayerAnimator* animator = AnimatorOf(celebrator)) {
        animator->SetBool(PlayerAnimatorVariable::IsHappy, true);
        animator->SetLayerWeight(CELEBRATION_LAYER, 1.0f);
    }
    for (PlayerBase* p : PlayersOf(concedeTeam_.Get())) {
        if (PlayerAnimator* animator = AnimatorOf(*p)) {
            animator->SetLayerWeight(CELEBRATION_LAYER, 1.0f);
            animator->SetBool(PlayerAnimatorVariable::IsHappy, false);
        }
    }
}

void GoalCelebrationScene::ZoomIn() {
    if (presentation_->setCameraZoomMultiplier) {
        presentation_->setCameraZoomMultiplier(CELEBRATION_ZOOM_MULTIPLIER);
    }
    cameraSwitch_ = true;
}

void GoalCelebrationScene::RigOnCelebrator() {
    MatchManager* manager = MatchManager::Current();
    // This runs after a delay, so the celebrator may have left the lists. Checking before the rig
    // is activated avoids switching to a camera with nobody to follow.
    if (manager == nullptr || !IsOnPitch(celebrator_)) {
        return;
    }
    if (Engine::Object* rig = manager->CelebrationCameraObj.Get()) {
        rig->SetActive(true);
    }
    if (Engine::FollowCameraRig* follow = manager->celebrationFollowCamera.Get()) {
        follow->SetFollowTarget(celebrator_->body.Get());
        follow->SetLookAtTarget(celebrator_->body.Get());
    }
}

// Ends in one of three ways: the celebrator is no longer on the pitch, he arrives, or
// CELEBRATION_TIME has passed. The time limit covers a celebrator who cannot reach the marker.
void GoalCelebrationScene::UpdateCelebration() {
    if (taskDone_) {
        return;
    }
    if (!IsOnPitch(celebrator_)) {
        EndCelebration();
        return;
    }
    const float deltaTime = Engine::Time::DeltaTime();
    const bool arrived = celebrator_->MoveTo(deltaTime, celebrationPoint_, true, MovementType::BestHeCanDo);
    if (arrived || Engine::Time::GameTime() > celebrationStartTime_ + CELEBRATION_TIME) {
        EndCelebration();
        return;
    }
    // Read after his own step, so the mates chase where the celebrator is now and not the marker.
    const Engine::Vector3 target = celebrator_->Position();
    for (PlayerBase* mate : celebrators_) {
        if (IsOnPitch(mate)) {
            mate->MoveTo(deltaTime, target, true, MovementType::BestHeCanDo);
        }
    }
}

void GoalCelebrationScene::EndCelebration() {
    // Set before the delay starts, so Update stops moving players and cannot end the celebration a
    // second time while the restore is pending.
    taskDone_ = true;
    MatchManager* manager = MatchManager::Current();
    // Without a manager there is no timer to wait on, so the restore runs at once and only clears
    // the scene's own state.
    if (manager == nullptr) {
        Restore();
        return;
    }
    AfterSeconds(*manager, RESTORE_DELAY_SECONDS, &GoalCelebrationScene::Restore);
}

void GoalCelebrationScene::Restore() {
    // From here on the celebration's zoom and rig timers do nothing.
    *celebration_ = 0;
    MatchManager* manager = MatchManager::Current();
    if (manager == nullptr) {
        isCelebrating_ = false;
        return;
    }

    if (Engine::Object* rig = manager->CelebrationCameraObj.Get()) {
        rig->SetActive(false);
    }
    if (Engine::FollowCameraRig* follow = manager->celebrationFollowCamera.Get()) {
        follow->SetFollowTarget(nullptr);
        follow->SetLookAtTarget(nullptr);
    }
    if (presentation_->cameraFocusToBall) {
        presentation_->cameraFocusToBall();
    }

    // The placement below happens behind the transition's still, in this same frame.
    Engine::Ref<MatchManager> managerRef(manager);
    // Captures the manager reference and not the scene, so the announcement does not depend on the
    // scene still being there when the transition ends. With no transition it is called directly,
    // and the whistle still waits its own delay.
    auto onTransitionEnd = [managerRef] { AnnounceKickOff(managerRef); };
    if (Halvex::CameraTransition* transition = Halvex::CameraTransition::Current()) {
        transition->StartTransition(onTransitionEnd);
    } else {
        onTransitionEnd();
    }

    // Clears the Special bit alone: Freeze | Special becomes Freeze, so this line does not release
    // play.
    manager->MatchFlags &= ~static_cast<std::uint32_t>(MatchStatus::Special);
    // The conceding side kicks off. After a home goal concedeTeam_ is GameTeam2, which gives 2.
    manager->whichTeamStarted = concedeTeam_.Get() == manager->GameTeam1.Get() ? 1 : 2;

    if (presentation_->setCameraZoomMultiplier) {
        presentation_->setCameraZoomMultiplier(0.0f);
    }
    cameraSwitch_ = false;
    // The layer is lowered for exactly those who had it raised: the celebrator, if he is still
    // listed, and the conceding side.
    if (IsOnPitch(celebrator_)) {
        if (PlayerAnimator* animator = AnimatorOf(*celebrator_)) {
            animator->SetLayerWeight(CELEBRATION_LAYER, 0.0f);
        }
    }
    for (PlayerBase* p : PlayersOf(concedeTeam_.Get())) {
        if (PlayerAnimator* animator = AnimatorOf(*p)) {
            animator->SetLayerWeight(CELEBRATION_LAYER, 0.0f);
        }
    }

    manager->SetGoalColliders(false);
    // Covers both sides in full, so there is no need to remember who had physics switched off.
    for (const GameTeam* side : {manager->GameTeam1.Get(), manager->GameTeam2.Get()}) {
        for (PlayerBase* p : PlayersOf(side)) {
            SetPhysics(*p, true);
        }
    }

    if (Halvex::MatchEngine::Balls::Ball* ball = manager->ball.Get()) {
        // The middle of the pitch: ends of 100 and 60 put the ball at (50, 0, 30).
        ball->ResetBall(Engine::Vector3(static_cast<float>(manager->fieldEndX) * 0.5f, 0.0f,
                                        static_cast<float>(manager->fieldEndY) * 0.5f));
    }
    manager->PrePositionTeamsForKickOff();
    if (MatchManager::Statistics) {
        MatchManager::Statistics->ResetPositions();
    }
    // Left until the placement is done; from here Update returns Failed until the next goal.
    isCelebrating_ = false;
    celebrators_.clear();
}

} // namespace MatchEngine::MatchScenes
