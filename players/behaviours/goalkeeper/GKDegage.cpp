#include "players/behaviours/goalkeeper/GKDegage.h"

#include "engine/core/Math.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool GKDegage::Abandon() {
    // The ball is out of his hands for good, so nothing of his is protected any more.
    if (PlayerBase* keeper = Player(); keeper != nullptr && !keeper->IsHoldingBall) {
        keeper->IsGKUntouchable = false;
    }
    hitter = false;
    timer = 0.0f;
    ForceBehaviour = false;
    target = nullptr;
    return false;
}

bool GKDegage::Behave(bool isAlreadyActive) {
    PlayerBase* keeper = Player();
    Balls::Ball* theBall = Tick().ball.Get();
    if (keeper == nullptr || theBall == nullptr || keeper->IsGoalKickHolder ||
        (!keeper->IsHoldingBall && !hitter) || (!isAlreadyActive && !keeper->IsGKUntouchable)) {
        if (hitter) {
            return Abandon();
        }
        return false;
    }
    // Taking the ball back from whoever picked up the dropped ball would steal it from him.
    if (hitter && theBall->HolderPlayer != nullptr && theBall->HolderPlayer != keeper) {
        return Abandon();
    }
    if (keeper->MoveSpeed() > STANDING_SPEED) {
        keeper->Stop(Tick().deltaTime);
        return true;
    }
    if (!hitter) {
        timer = Tick().time + BALL_HIT_DELAYER;
        theBall->Release();
        ForceBehaviour = true;
        hitter = true;
    }
    if (timer > Tick().time) {
        return true;
    }
    if (target == nullptr) {
        target = FindAOpponentToPass();
        if (target == nullptr) {
            // Nobody to kick to: let the keeper go instead of holding him over a loose ball.
            return Abandon();
        }
    }
    const Engine::Vector3 toTarget = Engine::Normalized(target->Position() - keeper->Position());
    if (keeper->LookTo(Tick().deltaTime, toTarget)) {
        const Engine::Vector3 aim = target->Position() + toTarget * DEGAGE_SPEED_MOD;
        hitter = false;
        timer = 0.0f;
        ForceBehaviour = false;
        target = nullptr;
        theBall->Hold(keeper);
        keeper->Cross(aim);
    }
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
