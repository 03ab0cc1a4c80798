/*
 * Fills the factory's table with makers for the carrying behaviours, keyed by name; each call of a
 * maker builds a new instance, and a maker already under the same name is replaced.
 */
#include "players/behaviours/BehaviourGroups.h"
#include "players/behaviours/carrying/CriticalSendBallToSafe.h"
#include "players/behaviours/carrying/DribblingBehaviour.h"
#include "players/behaviours/carrying/RunForwardWithBallBehaviour.h"
#include "players/behaviours/carrying/SendBallToSafe.h"

#include <memory>

namespace Halvex::MatchEngine::Players::Behaviours {

void AddCarryingBehaviours(BehaviourFactory::Makers& makers) {
    makers["RunForwardWithBallBehaviour"] = [](const BehaviourEntry& e) {
        return std::make_unique<RunForwardWithBallBehaviour>(std::get<RunForwardArguments>(e.arguments));
    };
    makers["DribblingBehaviour"] = [](const BehaviourEntry& e) {
        // Only the curve is taken from the entry; the dribble sets its other run arguments itself.
        return std::make_unique<DribblingBehaviour>(std::get<RunForwardArguments>(e.arguments).forwardCurve);
    };
    makers["SendBallToSafe"] = [](const BehaviourEntry&) { return std::make_unique<SendBallToSafe>(); };
    makers["CriticalSendBallToSafe"] = [](const BehaviourEntry&) {
        return std::make_unique<CriticalSendBallToSafe>();
    };
}

} // namespace Halvex::MatchEngine::Players::Behaviours
