/*
 * Registers the behaviours that answer the user's controls, each under its class name. They need
 * nothing from their entry, so one template supplies all the makers, and each call yields a
 * separate object with its own trigger.
 */
#include "players/behaviours/BehaviourGroups.h"
#include "players/behaviours/input/InputBlockRestBehaviour.h"
#include "players/behaviours/input/InputCrossBehaviour.h"
#include "players/behaviours/input/InputShootBehaviour.h"
#include "players/behaviours/input/InputShortPassBehaviour.h"
#include "players/behaviours/input/InputTackleBehaviour.h"
#include "players/behaviours/input/InputThroughtPassBehaviour.h"

#include <memory>

namespace Halvex::MatchEngine::Players::Behaviours {

namespace {

// The lambda names its return type so that the derived pointer becomes a base pointer inside it; B
// must therefore derive from BaseBehaviour and be default constructible.
template <class B> BehaviourFactory::Maker PlainMaker() {
    return [](const BehaviourEntry&) -> std::unique_ptr<BaseBehaviour> { return std::make_unique<B>(); };
}

} // namespace

void AddInputBehaviours(BehaviourFactory::Makers& makers) {
    makers["InputTackleBehaviour"] = PlainMaker<InputTackleBehaviour>();
    makers["InputCrossBehaviour"] = PlainMaker<InputCrossBehaviour>();
    makers["InputShortPassBehaviour"] = PlainMaker<InputShortPassBehaviour>();
    // The key is spelled exactly like the class; a lookup under another spelling would miss it.
    makers["InputThroughtPassBehaviour"] = PlainMaker<InputThroughtPassBehaviour>();
    makers["InputShootBehaviour"] = PlainMaker<InputShootBehaviour>();
    makers["InputBlockRestBehaviour"] = PlainMaker<InputBlockRestBehaviour>();
}

} // namespace Halvex::MatchEngine::Players::Behaviours
