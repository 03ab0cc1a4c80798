/*
 * Sends a player on a straight run toward the attacked goal while a teammate holds the ball. The
 * conditions checked first apply on every tick; the distance limits apply only at the start. The
 * direction is fixed at that moment and reused until a refusal, which also drops the claim on the
 * player.
 */
#include "players/behaviours/positioning/RunBehindDefenseLineBehaviour.h"

#include "engine/core/Math.h"
#include "match/GoalNet.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

#include <cmath>

namespace Halvex::MatchEngine::Players::Behaviours {

bool RunBehindDefenseLineBehaviour::Refuse() {
    ForceBehaviour = false;
    return false;
}

bool RunBehindDefenseLineBehaviour::Behave(bool isAlreadyActive) {
    PlayerBase* player = Player();
    const Balls::Ball* theBall = Tick().ball.Get();
    const GoalNet* target = Tick().targetGoalNet.Get();
    if (player == nullptr || theBall == nullptr || target == nullptr) {
        return Refuse();
    }
    const PlayerBase* holder = theBall->HolderPlayer;
    if (holder == nullptr || holder == player || holder->team != player->team) {
        return Refuse();
    }
    if (player->IsInOffside) {
        return Refuse();
    }

    const Engine::Vector3 me = player->Position();
    if (!isAlreadyActive) {
        // With the line at x 40, a player at x 33 is 7 m away and may start; at x 36 he is only 4
        // m away and is refused.
        const float toLine = std::fabs(me.x - Tick().offsideLine);
        if (Engine::Distance(me, holder->Position()) >= MIN_DISTANCE_TO_HOLDER ||
            toLine <= MIN_DISTANCE_TO_OFFSIDELINE_TO_RUN || toLine >= MAX_DISTANCE_TO_OFFSIDELINE_TO_RUN) {
            return Refuse();
        }
        // Stored as an offset from the player, so the target keeps moving ahead with him.
        runDirection = Engine::Normalized(target->Position() - me) * RUN_STEP;
        ForceBehaviour = true;
    }

    player->CurrentAct = Enums::Acts::RunningBehindTheDefenseLine;
    Engine::Vector3 step = me + runDirection;
    player->AvoidMarkers(Tick().teammates, step, AVOIDANCE_DISTANCE);
    player->MoveTo(Tick().deltaTime, step, true, PlayerController::MovementType::BestHeCanDo);
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
