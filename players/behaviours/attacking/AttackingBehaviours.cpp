#include "players/behaviours/BehaviourGroups.h"
#include "players/behaviours/attacking/ChipShootingBehaviour.h"
#include "players/behaviours/attacking/CrossingBehaviour.h"
#include "players/behaviours/attacking/PassingBehaviour.h"
#include "players/behaviours/attacking/ShootingBehaviour.h"

#include <memory>
#include <variant>

namespace Halvex::MatchEngine::Players::Behaviours {

namespace {

/// A maker for a class built from arguments `A`; an entry carrying other arguments builds
/// nothing (the factory leaves it out) rather than throwing in the middle of a list.
template <class B, class A> BehaviourFactory::Maker MakerOf() {
    return [](const BehaviourEntry& e) -> std::unique_ptr<BaseBehaviour> {
        const A* arguments = std::get_if<A>(&e.arguments);
        if (arguments == nullptr) {
            return nullptr;
        }
        return std::make_unique<B>(*arguments);
    };
}

} // namespace

void AddAttackingBehaviours(BehaviourFactory::Makers& makers) {
    makers["ShootingBehaviour"] = MakerOf<ShootingBehaviour, ShootingArguments>();
    makers["ChipShootingBehaviour"] = [](const BehaviourEntry&) -> std::unique_ptr<BaseBehaviour> {
        return std::make_unique<ChipShootingBehaviour>();
    };
    makers["PassingBehaviour"] = MakerOf<PassingBehaviour, PassingArguments>();
    makers["CrossingBehaviour"] = MakerOf<CrossingBehaviour, CrossingArguments>();
}

} // namespace Halvex::MatchEngine::Players::Behaviours
