#include "players/behaviours/BehaviourGroups.h"

namespace Halvex::MatchEngine::Players::Behaviours {

void AddPositioningBehaviours(BehaviourFactory::Makers& makers) {
    (void)makers;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
