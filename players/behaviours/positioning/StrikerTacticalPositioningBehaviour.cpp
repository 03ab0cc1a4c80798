/*
 * Places an attacking player without the ball at his formation spot, but shifts the spot forward
 * when it lies too far behind the ball. The shared base then stores the target and walks him
 * there.
 */
#include "players/behaviours/positioning/StrikerTacticalPositioningBehaviour.h"

#include "match/GoalNet.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/behaviours/positioning/PositioningQueries.h"

namespace Halvex::MatchEngine::Players::Behaviours {

using PlayerController::MovementType;

bool StrikerTacticalPositioningBehaviour::Behave(bool isAlreadyActive) {
    (void)isAlreadyActive;
    PlayerBase* player = Player();
    Balls::Ball* theBall = Tick().ball.Get();
    if (player == nullptr || theBall == nullptr || Tick().teamBehaviour != Tactics::TeamBehaviour::Attacking ||
        theBall->HolderPlayer == player) {
        return false;
    }
    const auto spot = FormationSpot(*this, TeammateHasTheBall(*this), Tick().teamBehaviour, nullptr);
    if (!spot) {
        return false;
    }
    player->CurrentAct = Enums::Acts::StrikerTacticalBehaviour;

    const Engine::Vector3 ballPosition = theBall->Position();
    // FormationSpot gave a spot, so the goal net exists and needs no check here.
    const float ownGoalFacingX = Tick().goalNet->Direction().x;
    const float limit = ballPosition.x - ownGoalFacingX;
    // With the ball at x 10 and a facing x of 1 the limit is 9, so a spot at x 4 moves to 9. With
    // a facing x of -1 the limit is 11, and a spot at x 15 moves to 11.
    const bool behindTheLimit = ownGoalFacingX >= 0.0f ? spot->x < limit : spot->x > limit;
    SetTargetPosition(Engine::Vector3(behindTheLimit ? limit : spot->x, spot->y, spot->z));

    MovementType movement = player->IsFrontOfMe(ballPosition, 0.0f)
                                ? MovementType::BestHeCanDo
                                : RequiredMovementType(player->Position(), TargetPosition());
    WalkToTarget(*player, movement, AVOIDANCE_DISTANCE, *theBall);
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
