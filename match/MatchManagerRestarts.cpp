// Throw-ins, goal kicks and corners. Each restart freezes the match at the whistle, sets itself
// up a second later behind the screen transition (ball, both sides and the taker placed in one
// frame), and lets the taker play one second after the transition has ended.
//
// The timers are hosted on this component and the corner's set-up is a task bound to it, so a
// match cleared in the meantime stops them. The transition outlives the match, so its
// completion checks that the manager is still there. A transition that cannot run completes at
// once, and without a transition the restart goes straight on: a restart never strands the
// match in Freeze.

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "framework/CameraTransition.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/fieldpositions/FieldPositionTables.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchManager.h"
#include "match/MatchPlayer.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "match/statistics/StatisticsManager.h"
#include "players/PlayerAnimatorVariable.h"
#include "players/PlayerBase.h"
#include "players/playercontroller/PlayerAnimator.h"

#include <utility>

namespace Halvex::MatchEngine {

using Engine::Vector3;
using Halvex::Events::EventManager;
using Players::PlayerBase;
using Tactics::TeamBehaviour;

MatchManager::RestartCameraHooks MatchManager::RestartCamera;

namespace {

/// Margin (m) kept from the lines when the players are placed for a restart.
constexpr float PLACEMENT_MARGIN = 2.0f;
/// Margin (m) inside the lines where a throw-in or goal kick is taken at most.
constexpr float RESTART_MARGIN = 0.25f;
/// Metres between the goal-kick taker and the ball, and the corner taker and his corner spot.
constexpr float TAKER_OFFSET = 1.0f;

Vector3 MarkerPosition(const std::vector<Engine::Ref<Engine::Object>>& markers, int index) {
    if (index < 0 || static_cast<size_t>(index) >= markers.size()) {
        return Vector3(0.0f);
    }
    const Engine::Object* marker = markers[static_cast<size_t>(index)].Get();
    return marker != nullptr ? marker->GetTransform().Position() : Vector3(0.0f);
}

float MarkerX(const Engine::Ref<Engine::Object>& marker) {
    const Engine::Object* m = marker.Get();
    return m != nullptr ? m->GetTransform().Position().x : 0.0f;
}

void SetInstantRotation(PlayerBase& player, const Engine::Quaternion& rotation) {
    if (auto* controller = player.PlayerController()) {
        controller->SetInstantRotation(rotation);
    } else if (Engine::Object* body = player.body.Get()) {
        body->GetTransform().SetRotation(rotation);
    }
}

/// Players stand on the ground wherever the restart point lies (a throw-in point carries the
/// ball's height as it crossed the line).
Vector3 OnGround(Vector3 p) {
    p.y = 0.0f;
    return p;
}

void SetThrowInIdle(PlayerBase& player) {
    if (Engine::Object* body = player.body.Get()) {
        if (auto* animator = body->GetComponentInChildren<Players::PlayerController::PlayerAnimator>(true)) {
            animator->SetBool(Players::PlayerAnimatorVariable::ThrowInIdle, true);
        }
    }
}

/// Whether the player's position has a flag that `exclude` lacks. A player without a card only
/// knows whether he is the keeper.
bool MayTake(const PlayerBase& player, Data::Positions exclude) {
    const auto lacking = [exclude](Data::Positions own) {
        return (static_cast<std::uint32_t>(own) & ~static_cast<std::uint32_t>(exclude)) != 0;
    };
    if (player.matchPlayer) {
        return lacking(player.matchPlayer->Position);
    }
    return !player.IsGK || lacking(Data::Positions::GK);
}

void ResetStatisticsPositions() {
    // The placement teleports everybody; the running distance must not count it.
    if (MatchManager::Statistics) {
        MatchManager::Statistics->ResetPositions();
    }
}

} // namespace

bool MatchManager::IsFrozenForRestart() const {
    // A match cleared or reset meanwhile has left Freeze: its pending restart is dropped.
    return IsExactly(MatchFlags, MatchStatus::Freeze);
}

// Routing ----------------------------------------------------------------------------------------

void MatchManager::OnThrowIn(const Events::ThrowInEvent* e) {
    if (e == nullptr) {
        return;
    }
    Vector3 position = e->Position;
    position.z = Engine::Clamp(position.z, 0.0f, static_cast<float>(fieldEndY));
    const Balls::Ball* theBall = ball.Get();
    const PlayerBase* lastToucher = theBall != nullptr ? theBall->LastTouchedPlayer : nullptr;
    GameTeam* side =
        lastToucher != nullptr && lastToucher->team == GameTeam1.Get() ? GameTeam2.Get() : GameTeam1.Get();
    Foul(FoulType::ThrowIn, position, side, Data::Positions::GK, {});
}

void MatchManager::OnCorner(const Events::OutEvent* e) {
    if (e == nullptr) {
        return;
    }
    const int index = e->Part;
    const GameTeam* attacking = index < 2 ? GameTeam2.Get() : GameTeam1.Get();
    const Balls::Ball* theBall = ball.Get();
    const PlayerBase* lastToucher = theBall != nullptr ? theBall->LastTouchedPlayer : nullptr;
    if (lastToucher != nullptr && attacking != nullptr && lastToucher->team == attacking) {
        GoalKick(index);
    } else {
        Corner(index);
    }
}

// Throw-ins and goal kicks ------------------------------------------------------------------------

void MatchManager::GoalKick(int goalKickIndex) {
    const Balls::Ball* theBall = ball.Get();
    EventManager::Trigger(
        Events::ShootWentOutEvent(theBall != nullptr ? Engine::Magnitude(theBall->Velocity()) : 0.0f));
    // No position has the ParametersCount flag alone, so anybody may take it.
    Foul(FoulType::GoalKick, MarkerPosition(goalKickSpots, goalKickIndex),
         goalKickIndex < 2 ? GameTeam1.Get() : GameTeam2.Get(), Data::Positions::ParametersCount, {});
}

void MatchManager::Foul(FoulType foulType, Vector3 position, GameTeam* gameTeam,
                        Data::Positions excludeKickerPosition, std::function<void()> onCameraTransition) {
    Engine::Log::Info("[Foul] {0}", Engine::EnumNameOf{foulType});
    // The statistics count the restarts awarded here, not their own reading of the events.
    if (Statistics && gameTeam != nullptr) {
        if (foulType == FoulType::ThrowIn) {
            Statistics->setPieces.CountThrowIn(gameTeam->TeamId);
        } else if (foulType == FoulType::GoalKick) {
            Statistics->setPieces.CountGoalKick(gameTeam->TeamId);
        }
    }
    MatchFlags = static_cast<std::uint32_t>(MatchStatus::Freeze);
    if (foulType == FoulType::GoalKick) {
        SetOutColliders(true);
    }
    EventManager::Trigger(Events::RefereeShortWhistleEvent{});
    ResetOffsides();
    Engine::Ref<GameTeam> side(gameTeam);
    WaitForMoment(RESTART_WAIT_SECONDS, [this, foulType, position, side, excludeKickerPosition,
                                         onCameraTransition = std::move(onCameraTransition)]() {
        if (IsFrozenForRestart()) {
            RestartSetUp(foulType, position, side, excludeKickerPosition, onCameraTransition);
        }
    });
}

void MatchManager::StartRestartTransition(RestartCallback onRestart) {
    Engine::Ref<MatchManager> self(this);
    // Run once (the fade's completion is taken out as it runs), so it hands its callable on.
    Animation::AnimationQuery::Completion completed = [self, onRestart = std::move(onRestart)]() mutable {
        MatchManager* manager = self.Get();
        if (manager == nullptr) {
            return; // the match was cleared during the fade
        }
        manager->WaitForMoment(RESTART_WAIT_SECONDS, [self, onRestart = std::move(onRestart)]() {
            if (MatchManager* m = self.Get(); m != nullptr && m->IsFrozenForRestart()) {
                m->MatchFlags = static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff);
                if (onRestart) {
                    onRestart();
                }
            }
        });
    };
    if (CameraTransition* transition = CameraTransition::Current()) {
        transition->StartTransition(std::move(completed));
    } else {
        Engine::Log::WarningOnce("MatchManager.NoTransition",
                                 "[MatchManager] No screen transition; restarts go on without the fade");
        completed();
    }
}

void MatchManager::RestartSetUp(FoulType foulType, Vector3 position, Engine::Ref<GameTeam> gameTeam,
                                Data::Positions excludeKickerPosition,
                                const std::function<void()>& onCameraTransition) {
    StartRestartTransition({});
    if (onCameraTransition) {
        onCameraTransition();
    }
    if (foulType == FoulType::GoalKick) {
        SetOutColliders(false);
    }
    if (Balls::Ball* theBall = ball.Get()) {
        theBall->ResetBall(position);
    }
    GameTeam* withBall = gameTeam.Get();
    GameTeam* team1 = GameTeam1.Get();
    GameTeam* team2 = GameTeam2.Get();
    GameTeam* other = withBall == team1 ? team2 : team1;
    if (withBall != nullptr) {
        ReOrderTeam(*withBall, true, foulType, position, excludeKickerPosition);
    }
    if (other != nullptr && other != withBall) {
        ReOrderTeam(*other, false, foulType, position, excludeKickerPosition);
    }
    ResetStatisticsPositions();
}

void MatchManager::ReOrderTeam(GameTeam& side, bool hasTheBall, FoulType foulType, Vector3& position,
                               Data::Positions excludeKickerPosition) {
    const bool isSide1 = &side == GameTeam1.Get();
    const GoalNet* goal = (isSide1 ? goalNet1 : goalNet2).Get();
    const GoalNet* targetGoal = (isSide1 ? goalNet2 : goalNet1).Get();
    if (goal == nullptr || targetGoal == nullptr) {
        Engine::Log::Error("[MatchManager] A goal is missing; the side is not placed for the restart");
        return;
    }
    const float offsideLine = MarkerX(isSide1 ? offsideLine2 : offsideLine1);
    const TeamBehaviour behaviour =
        foulType == FoulType::GoalKick
            ? (hasTheBall ? TeamBehaviour::WaitingForTeamGK : TeamBehaviour::WaitingForOpponentGK)
            : (hasTheBall ? TeamBehaviour::TeamThrowIn : TeamBehaviour::OpponentThrowIn);
    Engine::Log::Info("Reorder team with behaviour: {0}", Engine::EnumNameOf{behaviour});

    const Balls::Ball* theBall = ball.Get();
    const GameTeam* holderSide = theBall != nullptr ? theBall->HolderTeam() : nullptr;
    const float maxX = static_cast<float>(fieldEndX);
    const float maxZ = static_cast<float>(fieldEndY);
    for (PlayerBase* player : side.GamePlayers()) {
        Vector3 target = player->GetFieldPosition(holderSide == &side, behaviour, fieldEndX, fieldEndY,
                                                  position, nullptr, offsideLine, *goal, *targetGoal);
        target.x = Engine::Clamp(target.x, PLACEMENT_MARGIN, maxX - PLACEMENT_MARGIN);
        target.z = Engine::Clamp(target.z, PLACEMENT_MARGIN, maxZ - PLACEMENT_MARGIN);
        // Turned toward the restart from where he stood, then moved there.
        GameTeam::lookToBall(position, *player);
        player->SetPosition(target);
        player->InstantStop();
    }
    if (!hasTheBall) {
        return;
    }

    PlayerBase* taker = nullptr;
    float takerDistance = 0.0f;
    for (PlayerBase* player : side.GamePlayers()) {
        if (!MayTake(*player, excludeKickerPosition)) {
            continue;
        }
        const float d = Engine::Distance(player->Position(), position);
        if (taker == nullptr || d < takerDistance) {
            taker = player;
            takerDistance = d;
        }
    }

    position.x = Engine::Clamp(position.x, RESTART_MARGIN, maxX - RESTART_MARGIN);
    position.z = Engine::Clamp(position.z, RESTART_MARGIN, maxZ - RESTART_MARGIN);
    if (taker == nullptr) {
        Engine::Log::Error("[MatchManager] Nobody of the side can take the {0}", Engine::EnumName(foulType));
        return;
    }
    const Vector3 goalMiddle = targetGoal->Position();
    if (foulType == FoulType::GoalKick) {
        taker->IsGoalKickHolder = true;
        taker->SetPosition(OnGround(position - Engine::Normalized(goalMiddle - position) * TAKER_OFFSET));
    } else {
        taker->IsThrowHolder = true;
        SetThrowInIdle(*taker);
        taker->SetPosition(OnGround(position));
    }
    SetInstantRotation(*taker, Engine::LookRotation(goalMiddle - taker->Position()));
    if (Balls::Ball* b = ball.Get()) {
        b->Hold(taker);
    }
}

// Corners ----------------------------------------------------------------------------------------

void MatchManager::Corner(int cornerIndex) {
    EventManager::Trigger(Events::CornerEvent(cornerIndex));
    Engine::Log::Info("[Corner] {0}", cornerIndex);
    MatchFlags = static_cast<std::uint32_t>(MatchStatus::Freeze);
    ResetOffsides();
    SetOutColliders(true);
    WaitForMoment(RESTART_WAIT_SECONDS, [this, cornerIndex]() {
        if (IsFrozenForRestart()) {
            Engine::Spawn(CornerSetUp(cornerIndex));
        }
    });
}

Engine::Task<void> MatchManager::CornerSetUp(int cornerIndex) {
    EventManager::Trigger(Events::RefereeShortWhistleEvent{});
    std::string remembered =
        RestartCamera.currentCameraType ? RestartCamera.currentCameraType() : std::string();
    Engine::Ref<MatchManager> self(this);
    StartRestartTransition([self, remembered]() {
        MatchManager* manager = self.Get();
        if (manager == nullptr || remembered.empty() || !RestartCamera.switchCamera) {
            return;
        }
        if (manager->cornerCameraPending_) {
            // The corner camera is still loading; switching back now would be undone by it.
            manager->cameraAfterCorner_ = remembered;
            return;
        }
        Engine::Spawn(RestartCamera.switchCamera(remembered));
    });

    const Vector3 p = MarkerPosition(cornerSpots, cornerIndex);
    SetOutColliders(false);
    Balls::Ball* theBall = ball.Get();
    if (theBall != nullptr) {
        theBall->ResetBall(p);
    }

    GameTeam* team1 = GameTeam1.Get();
    GameTeam* team2 = GameTeam2.Get();
    const bool side1Attacks = cornerIndex > 1;
    GameTeam* attacking = side1Attacks ? team1 : team2;
    PlayerBase* taker = nullptr;
    if (attacking != nullptr) {
        float best = 0.0f;
        for (PlayerBase* player : attacking->GamePlayers()) {
            if (player->IsGK) {
                continue;
            }
            const float longBall = player->matchPlayer ? player->matchPlayer->GetLongBall() : 0.0f;
            if (taker == nullptr || longBall > best) {
                taker = player;
                best = longBall;
            }
        }
    }
    if (taker != nullptr && theBall != nullptr) {
        const float side = cornerIndex % 2 == 1 ? TAKER_OFFSET : -TAKER_OFFSET;
        taker->SetPosition(OnGround(p + Vector3(0.0f, 0.0f, side)));
        GameTeam::lookToBall(theBall->Position(), *taker);
        taker->IsCornerHolder = true;
        theBall->Hold(taker);
    } else {
        Engine::Log::Error("[MatchManager] Nobody of the attacking side can take the corner");
    }

    const auto& attackerSetUp = Tuning::CurrentOrDefaults<FieldPositions::AttackerCornerPositioning>();
    const auto& defenderSetUp = Tuning::CurrentOrDefaults<FieldPositions::DefenderCornerPositioning>();
    const GoalNet* net1 = goalNet1.Get();
    const GoalNet* net2 = goalNet2.Get();
    if (theBall != nullptr && team1 != nullptr && net1 != nullptr) {
        team1->CornerPrePosition(side1Attacks ? taker : nullptr,
                                 side1Attacks
                                     ? static_cast<const FieldPositions::IFieldPositioning&>(attackerSetUp)
                                     : defenderSetUp,
                                 fieldEndX, fieldEndY, *net1, *theBall);
    }
    if (theBall != nullptr && team2 != nullptr && net2 != nullptr) {
        team2->CornerPrePosition(side1Attacks ? nullptr : taker,
                                 side1Attacks
                                     ? static_cast<const FieldPositions::IFieldPositioning&>(defenderSetUp)
                                     : attackerSetUp,
                                 fieldEndX, fieldEndY, *net2, *theBall);
    }
    ResetStatisticsPositions();

    if (!RestartCamera.switchCamera) {
        co_return;
    }
    cornerCameraPending_ = true;
    co_await RestartCamera.switchCamera(CORNER_CAMERA);
    // Bound to this component: a match cleared during the switch never gets here.
    cornerCameraPending_ = false;
    if (RestartCamera.focusToBall) {
        RestartCamera.focusToBall();
    }
    if (cameraAfterCorner_) {
        std::string back = std::move(*cameraAfterCorner_);
        cameraAfterCorner_.reset();
        Engine::Spawn(RestartCamera.switchCamera(std::move(back)));
    }
}

} // namespace Halvex::MatchEngine
