/*
 * Turns a press into a shot spread over several ticks. The first accepted call picks a goal point
 * and starts the turn; later calls, made while the behaviour is active, go on turning until the
 * player faces the point, then shoot and clear the target. The kept target is what links these
 * calls, so each way of giving up or finishing clears it.
 */
#include "players/behaviours/input/InputShootBehaviour.h"

#include "engine/core/Log.h"
#include "framework/engineoptions/EngineOptions_ShootingSettings.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

void InputShootBehaviour::ClearTarget() {
    shootingTarget = {};
    shootingDir = Engine::Vector3(0.0f);
}

bool InputShootBehaviour::Behave(bool isAlreadyActive) {
    if (!isTriggered_ && !isAlreadyActive) {
        return false;
    }
    PlayerBase* self = Player();
    const Balls::Ball* b = Tick().ball.Get();
    // Throw and corner holders are turned away here although they have the ball: this shot is for
    // open play.
    if (self == nullptr || !Tick().isInputControlled || self->IsThrowHolder || self->IsCornerHolder || b == nullptr ||
        b->HolderPlayer != self) {
        isTriggered_ = false;
        // A target kept from a shot given up is stale: the next press aims afresh.
        ClearTarget();
        return false;
    }
    PlayerBase& player = *self;
    const GoalNet* goal = Tick().targetGoalNet.Get();
    if (goal == nullptr) {
        isTriggered_ = false;
        ClearTarget();
        return false;
    }
    // Aims only once, so opponents who move during the turn do not change the chosen point.
    if (!shootingTarget.first) {
        shootingTarget = goal->GetShootingVector(player, Tick().opponents);
        const Engine::Object* point = shootingTarget.first.Get();
        if (point == nullptr) {
            // A goal without aiming points offers nothing to shoot at.
            isTriggered_ = false;
            ClearTarget();
            return false;
        }
        shootingDir = point->GetTransform().Position() - player.Position();
        Engine::Log::Info("[SHOULD SHOOT] {0}", Engine::Format("({0}, {1})", point->Name(), shootingTarget.second));
    } else if (!isAlreadyActive) {
        return false;
    }
    if (player.team != nullptr) {
        player.team->KeepPlayerBehavioursForAShortTime();
    }
    player.CurrentAct = Enums::Acts::InputShoot;
    // The point is fetched again because on later ticks it comes from the kept handle, which may
    // have become empty since the choice.
    const Engine::Object* point = shootingTarget.first.Get();
    if (point == nullptr) {
        ClearTarget();
        return false;
    }
    Engine::Log::Info("Shooting => {0}", Engine::Format("({0}, {1})", point->Name(), shootingTarget.second));
    player.Stop(Tick().deltaTime);
    // True while still turning keeps the tick claimed, so the shot waits for a later call.
    if (!player.LookTo(Tick().deltaTime, shootingDir)) {
        return true;
    }
    // Power uses the free angle measured at the choice, while the shot vector is computed afresh
    // from where the player stands now.
    const float k = Tuning::CurrentOrDefaults<EngineOptions::EngineOptions_ShootingSettings>()
                        .shootPowerModByAngleFree.Evaluate(shootingTarget.second);
    player.Shoot(k * goal->GetShootingVectorFromPoint(player, *point));
    ClearTarget();
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
