/*
 * Takes the player's formation spot, hands it to the shared base as target and walks him there at
 * a pace that depends on the team behaviour.
 */
#include "players/behaviours/positioning/TacticalPositioningBehaviour.h"

#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/behaviours/positioning/PositioningQueries.h"

namespace Halvex::MatchEngine::Players::Behaviours {

using PlayerController::MovementType;

bool TacticalPositioningBehaviour::Behave(bool isAlreadyActive) {
    (void)isAlreadyActive;
    PlayerBase* player = Player();
    const auto spot = FormationSpot(*this, TeammateHasTheBall(*this), Tick().teamBehaviour,
                                    player != nullptr ? player->MarkingTarget : nullptr);
    // An empty spot also covers a missing player, ball or goal, which is why the pointers are used
    // unchecked below.
    if (!spot) {
        return false;
    }
    player->CurrentAct = Enums::Acts::TacticalPositioning;
    SetTargetPosition(*spot);

    // The pace is worked out from TargetPosition, so the target must be set first.
    MovementType movement = Tick().teamBehaviour == Tactics::TeamBehaviour::WaitingForOpponentGK
                                ? MovementType::BestHeCanDo
                                : RequiredMovementType(player->Position(), TargetPosition());
    WalkToTarget(*player, movement, AVOIDANCE_DISTANCE, *Tick().ball.Get());
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
