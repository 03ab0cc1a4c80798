/*
 * Claims the tick exactly while the player is input-controlled, giving no movement order itself.
 */
#include "players/behaviours/input/InputBlockRestBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool InputBlockRestBehaviour::Behave(bool /*isAlreadyActive*/) {
    return Tick().isInputControlled;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
