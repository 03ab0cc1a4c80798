/*
 * Hands a clip's BallHitEvent to the player body above this object: creation registers the handler
 * by name, and start looks the body up.
 */
#include "players/playercontroller/PlayerEventReceiver.h"

#include "engine/animation/AnimationEventHandlers.h"
#include "engine/core/Object.h"
#include "players/playercontroller/IPlayerController.h"

namespace Halvex::MatchEngine::Players::PlayerController {

void PlayerEventReceiver::OnCreate() {
    Engine::AnimationEventHandlers::Register("BallHitEvent", &PlayerEventReceiver::BallHitEvent);
}

void PlayerEventReceiver::OnStart() {
    parentPlayer = Engine::Ref<IPlayerController>(GetObject().GetComponentInParent<IPlayerController>());
}

void PlayerEventReceiver::BallHitEvent() {
    // While no body is known, the event ends here without effect.
    if (IPlayerController* body = parentPlayer.Get()) {
        body->BallHitEvent();
    }
}

} // namespace Halvex::MatchEngine::Players::PlayerController
