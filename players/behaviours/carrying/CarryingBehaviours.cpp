#include "players/behaviours/BehaviourGroups.h"

namespace Halvex::MatchEngine::Players::Behaviours {

void AddCarryingBehaviours(BehaviourFactory::Makers& makers) {
    (void)makers;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
