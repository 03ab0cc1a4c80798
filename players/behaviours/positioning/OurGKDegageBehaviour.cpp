/*
 * Sends a player to his waiting spot while his own keeper has the ball under protection, at a pace
 * read from movementCurve.
 */
#include "players/behaviours/positioning/OurGKDegageBehaviour.h"

#include "players/behaviours/positioning/PositioningQueries.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool OurGKDegageBehaviour::Behave(bool isAlreadyActive) {
    (void)isAlreadyActive;
    return IsOurGoalKeeperHasTheBallWithProtection() &&
           WaitForTheKeeper(*this, Tactics::TeamBehaviour::WaitingForTeamGK, movementCurve);
}

} // namespace Halvex::MatchEngine::Players::Behaviours
