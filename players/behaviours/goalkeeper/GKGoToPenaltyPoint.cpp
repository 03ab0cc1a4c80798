/*
 * Walks a protected keeper out from his goal once per catch. The first eligible tick plans the
 * spot and the pace, later ticks keep moving to the stored spot, and arrival or refusal sets the
 * skip flag. That flag holds until a tick finds the keeper unprotected.
 */
#include "players/behaviours/goalkeeper/GKGoToPenaltyPoint.h"

#include "engine/core/Random.h"
#include "match/GoalNet.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool GKGoToPenaltyPoint::Behave(bool) {
    PlayerBase* keeper = Player();
    const GoalNet* ownGoal = Tick().goalNet.Get();
    if (keeper == nullptr || !keeper->IsGKUntouchable) {
        skipGointToPenaltyPoint = false;
        targetPoint.reset();
        return false;
    }
    if (skipGointToPenaltyPoint) {
        targetPoint.reset();
        return false;
    }
    if (keeper->IsGoalKickHolder || ownGoal == nullptr) {
        skipGointToPenaltyPoint = false;
        targetPoint.reset();
        return false;
    }
    // Planned once and kept, because drawing again on each tick would make the spot and the pace
    // jump about during the walk.
    if (!targetPoint) {
        Engine::Vector3 point = ownGoal->Position() + ownGoal->Direction() * PENALTY_POINT_FROM_GOALNET;
        point.z += Engine::Random::Range(PENALTY_BOX_RANDOM_MIN, PENALTY_BOX_RANDOM_MAX);
        movementType = Engine::Random::Range(0, 100) < FULL_SPEED_CHANCE
                           ? PlayerController::MovementType::BestHeCanDo
                           : PlayerController::MovementType::Normal;
        // Tested before the spot is stored, so a refused walk leaves targetPoint empty.
        if (!keeper->IsFrontOfMe(point, 0.0f)) {
            skipGointToPenaltyPoint = true;
            return false;
        }
        targetPoint = point;
    }
    if (!keeper->MoveTo(Tick().deltaTime, *targetPoint, true, movementType)) {
        return true;
    }
    skipGointToPenaltyPoint = true;
    return false;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
