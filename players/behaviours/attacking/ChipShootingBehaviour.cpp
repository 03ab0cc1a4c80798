/*
 * Chooses and plays a lofted shot over the deepest opponent. A fresh call runs the position tests
 * and fixes the goal point and the direction; later calls while active skip those tests and only
 * go on turning the player until he faces that direction, then kick.
 */
#include "players/behaviours/attacking/ChipShootingBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "framework/engineoptions/EngineOptions_ShootingSettings.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/Tuning.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

// The lift shrinks as field progress grows, from 0.8 of the shot's speed at progress 0 to 0.15 at
// progress 1.
ChipShootingBehaviour::ChipShootingBehaviour()
    : POWER_BY_BALL_PROGRESS_CURVE(Engine::KeyframeCurve::FromPoints(
          {{0.0f, 0.8f}, {0.7f, 0.6f}, {0.8f, 0.45f}, {0.9f, 0.25f}, {1.0f, 0.15f}})) {}

// Needs a bound player; Behave makes sure of that through IsBallHolder.
bool ChipShootingBehaviour::IsGoalNetAvailableForChipShoot() const {
    const GoalNet* goal = Tick().targetGoalNet.Get();
    if (goal == nullptr) {
        return false;
    }
    const Engine::Vector3 me = Player()->Position();
    if (Engine::Distance(me, goal->Position()) < MIN_CHIP_SHO0T_DISTANCE) {
        return false;
    }
    const PlayerBase* deepest = nullptr;
    float deepestPower = 0.0f;
    for (const PlayerBase* opponent : Tick().opponents) {
        if (opponent == nullptr) {
            continue;
        }
        // Measured in the opponent's own frame: his distance from the line he defends.
        const float power = opponent->XPower(static_cast<float>(Tick().fieldEndX), opponent->Position());
        if (deepest == nullptr || power < deepestPower) {
            deepest = opponent;
            deepestPower = power;
        }
    }
    if (deepest == nullptr) {
        return false;
    }
    // With the deepest opponent 12 m off the goal the limit is 16.8 m: a shooter in line with him
    // 28 m out is 16 m away and may chip, one 30 m out is 18 m away and may not.
    return Engine::Distance(me, deepest->Position()) <
           Engine::Distance(deepest->Position(), goal->Position()) * CHIP_DISTANCE_MOD;
}

bool ChipShootingBehaviour::Behave(bool isAlreadyActive) {
    if (!IsBallHolder()) {
        return false;
    }
    PlayerBase& player = *Player();
    const GoalNet* goal = Tick().targetGoalNet.Get();
    if (goal == nullptr) {
        return false;
    }
    if (!isAlreadyActive) {
        if (!CanShoot()) {
            return false;
        }
        const GoalNet* ownGoal = Tick().goalNet.Get();
        if (ownGoal == nullptr ||
            Engine::Angle(goal->Position() - player.Position(), ownGoal->Direction()) > MAX_CHIP_ANGLE) {
            return false;
        }
        if (!IsGoalNetAvailableForChipShoot()) {
            return false;
        }
        shootingTarget_ = goal->GetShootingVector(player, Tick().opponents);
        if (shootingTarget_.first.Get() == nullptr) {
            // A goal without aiming points: nothing to chip at.
            return false;
        }
        shootingDir_ = shootingTarget_.first.Get()->GetTransform().Position() - player.Position();
    }
    // Looked up again on every call, because the handle may date from an earlier tick; without a
    // point the chip ends before the player is touched.
    const Engine::Object* point = shootingTarget_.first.Get();
    if (point == nullptr) {
        return false;
    }

    if (player.team != nullptr) {
        player.team->KeepPlayerBehavioursForAShortTime();
    }
    player.CurrentAct = Enums::Acts::Shoot;
    Engine::Log::Info("Chip Shoot => ({0}, {1})", point->Name(), shootingTarget_.second);

    player.Stop(Tick().deltaTime);
    // Answering true while the turn is unfinished keeps the player, so the kick waits for a later
    // tick.
    if (!player.LookTo(Tick().deltaTime, shootingDir_)) {
        return true;
    }
    const float a = Tuning::CurrentOrDefaults<EngineOptions::EngineOptions_ShootingSettings>()
                        .shootPowerModByAngleFree.Evaluate(shootingTarget_.second);
    const Engine::Vector3 v = a * goal->GetShootingVectorFromPoint(player, *point);
    const float lift = POWER_BY_BALL_PROGRESS_CURVE.Evaluate(player.PlayerFieldProgress);
    // The lift is a share of the already scaled shot, and the divider softens both parts. A level
    // v of 27 at progress 0.8 gets 0.45 × 27 = 12.15 upwards, and after dividing by 2.7 leaves at
    // 10 forwards and 4.5 up.
    const Engine::Vector3 shot =
        (v + Engine::Vector3(0.0f, 1.0f, 0.0f) * lift * Engine::Magnitude(v)) / CHIP_SHOT_POWER_DIVIDER;
    // The chip's sound only for a kick that really started.
    if (player.Shoot(shot)) {
        Halvex::Events::EventManager::Trigger(MatchEngine::Events::PlayerChipShootEvent(&player));
    }
    // True even when Shoot refused, so an active chip can try again next tick while he still holds
    // the ball.
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
