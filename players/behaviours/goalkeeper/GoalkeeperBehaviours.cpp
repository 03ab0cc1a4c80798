#include "players/behaviours/BehaviourGroups.h"

namespace Halvex::MatchEngine::Players::Behaviours {

void AddGoalkeeperBehaviours(BehaviourFactory::Makers& makers) {
    (void)makers;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
