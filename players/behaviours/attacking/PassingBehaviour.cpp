/*
 * Plays a pass in two stages. A fresh call checks the progress window, filters the teammates of
 * the tick, has FindPassTarget pick one and keeps the answer in target_; the same call then goes
 * on to the execution that active calls enter directly. Active calls neither search nor test the
 * window again, so the pass stays the same while the player turns. Losing the ball ends it, since
 * the holder is tested on every call.
 */
#include "players/behaviours/attacking/PassingBehaviour.h"

#include "engine/core/InlineVector.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "framework/data/TeamFormation.h"
#include "framework/engineoptions/EngineSettings.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"

#include <vector>

namespace Halvex::MatchEngine::Players::Behaviours {

PassingBehaviour::PassingBehaviour(const PassingArguments& arguments)
    : onlyIfFrontOfUs_(arguments.onlyIfFrontOfUs), minBallProgress_(arguments.minBallProgress),
      maxBallProgress_(arguments.maxBallProgress), frontXThreshold_(arguments.frontXThreshold),
      onlyIfCloserToGoalNet_(arguments.onlyIfCloserToGoalNet) {}

bool PassingBehaviour::Behave(bool isAlreadyActive) {
    const Balls::Ball* b = Tick().ball.Get();
    if (b == nullptr || Player() == nullptr || b->HolderPlayer != Player()) {
        return false;
    }
    PlayerBase& player = *Player();
    if (!isAlreadyActive) {
        // Without a team the progress counts as 0, so a window that starts above 0 refuses. Both
        // bounds are inclusive.
        const float ballProgress = player.team != nullptr ? player.team->BallProgress : 0.0f;
        if (ballProgress < minBallProgress_ || ballProgress > maxBallProgress_) {
            return false;
        }
        const GoalNet* goal = Tick().targetGoalNet.Get();
        const Engine::Vector3 goalPosition = goal != nullptr ? goal->Position() : player.TargetGoalNet;
        const float myGoalDistance = Engine::Distance(player.Position(), goalPosition);
        Engine::InlineVector<PlayerBase*, Data::TeamFormation::PLAYER_COUNT> candidates;
        for (PlayerBase* teammate : Tick().teammates) {
            if (teammate == nullptr) {
                continue;
            }
            // A teammate exactly as far from the goal as the holder is left out; he must be
            // strictly nearer.
            if (onlyIfCloserToGoalNet_ &&
                !(Engine::Distance(teammate->Position(), goalPosition) < myGoalDistance)) {
                continue;
            }
            if (onlyIfFrontOfUs_ && !player.IsFrontOfMe(teammate->Position(), frontXThreshold_)) {
                continue;
            }
            candidates.push_back(teammate);
        }
        target_ = player.FindPassTarget(candidates, goalPosition, false);
        if (!target_.IsValid()) {
            return false;
        }
        Engine::Log::Info("[PassingBehaviour] OptionName: {0}", target_.optionName);
    }
    if (!target_.IsValid() || target_.actualTarget == nullptr) {
        return false;
    }

    player.CurrentAct = Enums::Acts::PassingToBetterOpportunity;
    if (player.team != nullptr) {
        player.team->KeepPlayerBehavioursForAShortTime();
    }
    player.Stop(Tick().deltaTime);
    // Still turning: true keeps the pass pending, and the kick waits for a call on which he faces
    // the point.
    if (!player.LookTo(Tick().deltaTime, target_.position - player.Position())) {
        return true;
    }
    player.PassingTarget = target_.actualTarget;
    const float speedMod = player.SpeedModForPassing();
    if (target_.passType != PassType::LongPass) {
        player.Pass(target_.position, speedMod * target_.passPower);
    } else {
        // The curve gives extra length by distance, scaled by the pass power: for a point 30 m
        // off, an extra of 2 and a power of 1.5 aim the cross 33 m away.
        const Engine::Vector3 d = target_.position - player.Position();
        const float extra = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>()
                                .CrossTargetAdditionNormalByDistance.Evaluate(Engine::Magnitude(d));
        player.Cross(target_.position + Engine::Normalized(d) * extra * target_.passPower);
    }
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
