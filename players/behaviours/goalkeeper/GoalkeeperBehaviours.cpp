/*
 * Registers the keeper's behaviours in the factory's table under their class names. Every maker
 * ignores the entry it is handed and builds a new object on each call, so two players do not share
 * a dive or any other per-object state.
 */
#include "players/behaviours/BehaviourGroups.h"
#include "players/behaviours/goalkeeper/GKBallHoldStay.h"
#include "players/behaviours/goalkeeper/GKDegage.h"
#include "players/behaviours/goalkeeper/GKGoToPenaltyPoint.h"
#include "players/behaviours/goalkeeper/GKGoalKick.h"
#include "players/behaviours/goalkeeper/GKSendAway.h"
#include "players/behaviours/goalkeeper/GKShieldBehaviour.h"

#include <memory>

namespace Halvex::MatchEngine::Players::Behaviours {

// Assigning through the index replaces a maker already stored under the same key, so the last
// registration of a name wins.
void AddGoalkeeperBehaviours(BehaviourFactory::Makers& makers) {
    makers["GKGoalKick"] = [](const BehaviourEntry&) { return std::make_unique<GKGoalKick>(); };
    makers["GKBallHoldStay"] = [](const BehaviourEntry&) { return std::make_unique<GKBallHoldStay>(); };
    makers["GKGoToPenaltyPoint"] = [](const BehaviourEntry&) {
        return std::make_unique<GKGoToPenaltyPoint>();
    };
    makers["GKDegage"] = [](const BehaviourEntry&) { return std::make_unique<GKDegage>(); };
    makers["GKSendAway"] = [](const BehaviourEntry&) { return std::make_unique<GKSendAway>(); };
    makers["GKShieldBehaviour"] = [](const BehaviourEntry&) { return std::make_unique<GKShieldBehaviour>(); };
}

} // namespace Halvex::MatchEngine::Players::Behaviours
