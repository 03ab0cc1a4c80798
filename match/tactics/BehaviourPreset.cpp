/*
 * Reads the chase curve at a ball progress and rounds it, so 2.5 gives 2 chasers.
 */
#include "match/tactics/BehaviourPreset.h"

#include "engine/core/Math.h"

namespace Halvex::MatchEngine::Tactics {

int BehaviourPreset::HowManyPlayersWillChaseTheBall(float ballProgress) const {
    return Engine::RoundToIntHalfEven(howManyPlayersWillChaseTheBall.Evaluate(ballProgress));
}

} // namespace Halvex::MatchEngine::Tactics
