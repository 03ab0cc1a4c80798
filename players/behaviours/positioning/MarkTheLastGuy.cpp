/*
 * Places a deep player between an opposing forward and the own goal while his side attacks. The
 * opponent is chosen on a fresh scan and then kept, but the point to stand on is worked out again
 * each tick, so the marker follows him.
 */
#include "players/behaviours/positioning/MarkTheLastGuy.h"

#include "engine/core/Math.h"
#include "match/GoalNet.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/behaviours/positioning/PositioningQueries.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool MarkTheLastGuy::Behave(bool isAlreadyActive) {
    PlayerBase* player = Player();
    Balls::Ball* theBall = Tick().ball.Get();
    const GoalNet* ownGoal = Tick().goalNet.Get();
    if (player == nullptr || theBall == nullptr || ownGoal == nullptr || player->IsHoldingBall ||
        !ShouldIAttackWhenNotHoldingTheBall() || SideBallProgress(*this) < MIN_BALL_PROGRESS) {
        return false;
    }
    if (!isAlreadyActive) {
        const auto [paired, opponent] = ShouldIBeware(false);
        if (!paired) {
            return false;
        }
        targetPlayer = opponent;
    }
    // Stops an active call that has no earlier pairing to rely on.
    if (targetPlayer == nullptr) {
        return false;
    }

    player->CurrentAct = Enums::Acts::MarkTheLastGuy;
    const Engine::Vector3 opponent = targetPlayer->Position();
    // For an opponent at (60, 0, 30) and a goal at (0, 0, 30) the point is (55, 0, 30).
    Engine::Vector3 point =
        opponent + Engine::Normalized(ownGoal->Position() - opponent) * TO_GOAL_NET_FACTOR;
    player->AvoidMarkers(Tick().teammates, point, AVOIDANCE_DISTANCE);
    player->FocusToBall(Tick().deltaTime, *theBall);
    // The arrival result is ignored: marking goes on after the point is reached.
    player->MoveTo(Tick().deltaTime, point, false, PlayerController::MovementType::BestHeCanDo);
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
