#include "players/behaviours/BehaviourGroups.h"

namespace Halvex::MatchEngine::Players::Behaviours {

void AddSetPieceBehaviours(BehaviourFactory::Makers& makers) {
    (void)makers;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
