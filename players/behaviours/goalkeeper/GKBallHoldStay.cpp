/*
 * Holds a protected keeper still until a game-time deadline kept in timer. Losing the protection
 * or the ball resets both fields, which readies them for the next catch.
 */
#include "players/behaviours/goalkeeper/GKBallHoldStay.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "match/GoalNet.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool GKBallHoldStay::Behave(bool) {
    PlayerBase* keeper = Player();
    if (keeper == nullptr || !keeper->IsGKUntouchable || !keeper->IsHoldingBall) {
        timer = 0.0f;
        expired = false;
        return false;
    }
    // Latched, so that an opponent who comes near after the wait is over cannot start it again
    // during the same catch.
    if (expired) {
        return false;
    }
    if (timer == 0.0f) {
        timer = Tick().time + Engine::Random::Range(BALL_HOLD_TIME_MIN, BALL_HOLD_TIME_MAX);
    }
    const Engine::Vector3 at = keeper->Position();
    for (const PlayerBase* opponent : Tick().opponents) {
        if (opponent == nullptr) {
            continue;
        }
        if (Engine::Distance(opponent->Position(), at) < CLOSER_OPPONENT_RADIUS ||
            !keeper->IsFrontOfMe(opponent->Position(), 0.0f)) {
            // Sets the end anew instead of adding to it, so ticks do not pile up: the wait ends
            // one second after the last tick with an opponent near or behind.
            timer = Tick().time + CLOSER_OPPONENT_EXTENSION;
            break;
        }
    }
    keeper->Stop(Tick().deltaTime);
    if (const GoalNet* ownGoal = Tick().goalNet.Get()) {
        keeper->LookTo(Tick().deltaTime, ownGoal->Direction());
    }
    expired = Tick().time >= timer;
    return !expired;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
