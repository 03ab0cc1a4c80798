#include "players/behaviours/setpieces/ThrowInBehaviour.h"

#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "players/PlayerBase.h"
#include "players/behaviours/setpieces/SetPieceChoice.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool ThrowInBehaviour::Behave(bool isAlreadyActive) {
    PlayerBase* thrower = Player();
    if (thrower == nullptr || !thrower->IsThrowHolder) {
        return false;
    }
    if (!isAlreadyActive || target == nullptr) {
        target = RandomNearPlayer(Tick().teammates, *thrower, RECEIVER_CANDIDATES,
                                  [](const PlayerBase& p) { return !p.IsGK; });
    }
    if (target == nullptr) {
        return true;
    }
    thrower->CurrentAct = Enums::Acts::ThrowIn;
    if (!thrower->LookTo(Tick().deltaTime, target->Position() - thrower->Position())) {
        return true;
    }
    // A throw refused by a blocking clip is tried again on a later tick; announcing it now would
    // sound a throw that never happened and leave a stale receiver for the next kick.
    if (thrower->Cross(target->Position())) {
        thrower->PassingTarget = target;
        Halvex::Events::EventManager::Trigger(Events::PlayerThrowInEvent(thrower));
    }
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
