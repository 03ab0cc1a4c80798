/*
 * Sends a player to his waiting spot for the opposing keeper's kick; the protection test comes
 * first, so WaitForTheKeeper moves nobody otherwise.
 */
#include "players/behaviours/positioning/OpponentGKDegageBehaviour.h"

#include "players/behaviours/positioning/PositioningQueries.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool OpponentGKDegageBehaviour::Behave(bool isAlreadyActive) {
    (void)isAlreadyActive;
    return IsOpponentGoalKeeperHasTheBallWithProtection() &&
           WaitForTheKeeper(*this, Tactics::TeamBehaviour::WaitingForOpponentGK, movementCurve);
}

} // namespace Halvex::MatchEngine::Players::Behaviours
