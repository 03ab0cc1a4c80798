/*
 * Registers the makers for the throw-in, corner and kick-off behaviours under their class names;
 * the entry passed to a maker is ignored, since these behaviours are built without arguments, and
 * each call builds a new object.
 */
#include "players/behaviours/BehaviourGroups.h"
#include "players/behaviours/setpieces/CornerBehaviour.h"
#include "players/behaviours/setpieces/KickOffBehaviour.h"
#include "players/behaviours/setpieces/ThrowInBehaviour.h"

#include <memory>

namespace Halvex::MatchEngine::Players::Behaviours {

void AddSetPieceBehaviours(BehaviourFactory::Makers& makers) {
    makers["ThrowInBehaviour"] = [](const BehaviourEntry&) { return std::make_unique<ThrowInBehaviour>(); };
    makers["CornerBehaviour"] = [](const BehaviourEntry&) { return std::make_unique<CornerBehaviour>(); };
    makers["KickOffBehaviour"] = [](const BehaviourEntry&) { return std::make_unique<KickOffBehaviour>(); };
}

} // namespace Halvex::MatchEngine::Players::Behaviours
