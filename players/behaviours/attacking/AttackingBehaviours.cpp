#include "players/behaviours/BehaviourGroups.h"

namespace Halvex::MatchEngine::Players::Behaviours {

void AddAttackingBehaviours(BehaviourFactory::Makers& makers) {
    (void)makers;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
