/*
 * Registers the makers of the positioning behaviours in the factory's table, each under its class
 * name as a string. A behaviour is found by that string, so a key and its class have to be changed
 * together. Nothing is constructed here: a maker runs only when it is called, and each call gives
 * a new object owned by the caller.
 */
#include "players/behaviours/BehaviourGroups.h"
#include "players/behaviours/positioning/BecomeAPassOptionBehaviour.h"
#include "players/behaviours/positioning/DefensiveTacticalPositioningBehaviour.h"
#include "players/behaviours/positioning/IsInOffsideBehaviour.h"
#include "players/behaviours/positioning/JoinTheAttackBehaviour.h"
#include "players/behaviours/positioning/MarkTheLastGuy.h"
#include "players/behaviours/positioning/OpponentGKDegageBehaviour.h"
#include "players/behaviours/positioning/OurGKDegageBehaviour.h"
#include "players/behaviours/positioning/PassAndRunBehaviour.h"
#include "players/behaviours/positioning/RunBehindDefenseLineBehaviour.h"
#include "players/behaviours/positioning/StrikerTacticalPositioningBehaviour.h"
#include "players/behaviours/positioning/TacticalPositioningBehaviour.h"

#include <memory>

namespace Halvex::MatchEngine::Players::Behaviours {

namespace {

/// The maker of a behaviour whose constructor takes nothing.
template <class T> BehaviourFactory::Maker Plain() {
    // The entry is ignored, so arguments given for such a behaviour have no effect.
    return [](const BehaviourEntry&) { return std::make_unique<T>(); };
}

} // namespace

// Assigning through the index operator replaces a maker already stored under the same key.
void AddPositioningBehaviours(BehaviourFactory::Makers& makers) {
    makers["TacticalPositioningBehaviour"] = Plain<TacticalPositioningBehaviour>();
    makers["DefensiveTacticalPositioningBehaviour"] = Plain<DefensiveTacticalPositioningBehaviour>();
    makers["StrikerTacticalPositioningBehaviour"] = Plain<StrikerTacticalPositioningBehaviour>();
    makers["BecomeAPassOptionBehaviour"] = Plain<BecomeAPassOptionBehaviour>();
    // Not a Plain maker, because the constructor needs values from the entry. The entry's
    // arguments have to hold JoinTheAttackArguments when the maker is called.
    makers["JoinTheAttackBehaviour"] = [](const BehaviourEntry& e) {
        return std::make_unique<JoinTheAttackBehaviour>(std::get<JoinTheAttackArguments>(e.arguments));
    };
    makers["PassAndRunBehaviour"] = Plain<PassAndRunBehaviour>();
    makers["RunBehindDefenseLineBehaviour"] = Plain<RunBehindDefenseLineBehaviour>();
    makers["MarkTheLastGuy"] = Plain<MarkTheLastGuy>();
    makers["IsInOffsideBehaviour"] = Plain<IsInOffsideBehaviour>();
    makers["OurGKDegageBehaviour"] = Plain<OurGKDegageBehaviour>();
    makers["OpponentGKDegageBehaviour"] = Plain<OpponentGKDegageBehaviour>();
}

} // namespace Halvex::MatchEngine::Players::Behaviours
