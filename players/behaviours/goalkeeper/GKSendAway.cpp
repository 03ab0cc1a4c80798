/*
 * Turns an unprotected keeper to a receiver and kicks to him. The receiver is drawn on activation
 * and kept while the turn lasts, but his position is read on each tick, so the turn follows him as
 * he runs.
 */
#include "players/behaviours/goalkeeper/GKSendAway.h"

#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool GKSendAway::Behave(bool isAlreadyActive) {
    PlayerBase* keeper = Player();
    if (keeper == nullptr || keeper->IsGoalKickHolder || keeper->IsGKUntouchable || !keeper->IsHoldingBall) {
        return false;
    }
    // A kick the animator refused leaves no target: choose again rather than turn to nobody.
    if (!isAlreadyActive || target == nullptr) {
        target = FindAOpponentToPass();
        if (target == nullptr) {
            return false;
        }
    }
    if (!keeper->LookTo(Tick().deltaTime, target->Position() - keeper->Position())) {
        return true;
    }
    // Copied first because target is cleared before the kick; if the ball is still in his hands on
    // the next tick, a new receiver is drawn.
    const Engine::Vector3 aim = target->Position();
    target = nullptr;
    if (Balls::Ball* theBall = Tick().ball.Get()) {
        theBall->Hold(keeper);
    }
    keeper->Cross(aim);
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
