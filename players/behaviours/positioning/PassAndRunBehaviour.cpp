/*
 * Carries a passer forward for a limited time after his pass. It never starts by itself: a call
 * that is not already active ends in End, so something else has to activate it first. The first
 * active tick sets the claim and the deadline, and each way out that returns false goes through
 * End, which clears both flags together.
 */
#include "players/behaviours/positioning/PassAndRunBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "framework/engineoptions/EngineSettings.h"
#include "match/GoalNet.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/behaviours/positioning/PositioningQueries.h"
#include "players/roles/BehaviourEntry.h"

namespace Halvex::MatchEngine::Players::Behaviours {

PassAndRunBehaviour::PassAndRunBehaviour() {
    const auto& curves = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>().RunningForwardCurves;
    const auto index = static_cast<std::size_t>(RunForwardCurve::MostlyStraight);
    if (index < curves.size()) {
        joinCurveByFieldProgress = curves[index];
    } else {
        Engine::Log::ErrorOnce(
            "PassAndRunBehaviour.RunningForwardCurves",
            "[PassAndRunBehaviour] Singletons/EngineSettings: RunningForwardCurves needs "
            "three entries (EarlyToGoal, Wingman, MostlyStraight); the run after a pass goes "
            "straight ahead");
    }
}

// runUntil may keep its old value, because the next activation overwrites it before it is read.
void PassAndRunBehaviour::Reset() {
    ForceBehaviour = false;
    isActivated = false;
}

bool PassAndRunBehaviour::End() {
    Reset();
    return false;
}

bool PassAndRunBehaviour::Behave(bool isAlreadyActive) {
    PlayerBase* player = Player();
    const GoalNet* ownGoal = Tick().goalNet.Get();
    const GoalNet* target = Tick().targetGoalNet.Get();
    if (!isAlreadyActive || player == nullptr || ownGoal == nullptr || target == nullptr ||
        !ShouldIAttackWhenNotHoldingTheBall()) {
        return End();
    }
    // Done once per run, so later changes in ball progress do not move the deadline. A run begun
    // at 100 s with progress 0.5 lasts until 107 s.
    if (!isActivated) {
        isActivated = true;
        ForceBehaviour = true;
        runUntil = Tick().time + timeCurveByBallProgress.Evaluate(SideBallProgress(*this));
    }
    if (Tick().time > runUntil || AmITheChaser().first != BallChasingResult::None) {
        return End();
    }

    player->CurrentAct = Enums::Acts::PassAndRun;
    const Engine::Vector3 ahead = player->Position() + ownGoal->Direction() * FORWARD_STEP;
    const float towardGoal = Engine::Clamp01(joinCurveByFieldProgress.Evaluate(player->PlayerFieldProgress));
    // From x 50 facing larger x, with the goal at x 100 and a share of 0.2, the step ahead is 55
    // and the run aims at 64.
    Engine::Vector3 runTo = Engine::Lerp(ahead, target->Position(), towardGoal);
    // Returns true without moving, so the claim stays while he waits; the deadline above still
    // ends the wait.
    if (player->IsInOffside) {
        return true;
    }
    player->AvoidMarkers(Tick().teammates, runTo, AVOIDANCE_DISTANCE);
    // Comes after AvoidMarkers, since the bend can push the point off the pitch.
    KeepInField(runTo);
    if (!player->MoveTo(Tick().deltaTime, runTo, true, PlayerController::MovementType::BestHeCanDo)) {
        return true;
    }
    return End();
}

} // namespace Halvex::MatchEngine::Players::Behaviours
