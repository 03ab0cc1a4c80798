/*
 * Registers the makers of the chasing behaviours by name; each ignores its entry and builds a new
 * default-constructed object, so no two players share state through a maker.
 */
#include "players/behaviours/BehaviourGroups.h"
#include "players/behaviours/chasing/BallChasingBehaviour.h"
#include "players/behaviours/chasing/BallChasingWithoutCondition.h"
#include "players/behaviours/chasing/TryToTackleBehaviour.h"

#include <memory>

namespace Halvex::MatchEngine::Players::Behaviours {

// Assignment replaces a maker already held under the same name, so the last registration wins.
void AddChasingBehaviours(BehaviourFactory::Makers& makers) {
    makers["BallChasingBehaviour"] = [](const BehaviourEntry&) {
        return std::make_unique<BallChasingBehaviour>();
    };
    makers["BallChasingWithoutCondition"] = [](const BehaviourEntry&) {
        return std::make_unique<BallChasingWithoutCondition>();
    };
    makers["TryToTackleBehaviour"] = [](const BehaviourEntry&) {
        return std::make_unique<TryToTackleBehaviour>();
    };
}

} // namespace Halvex::MatchEngine::Players::Behaviours
