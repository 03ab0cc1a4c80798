#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Halvex::MatchEngine::Players::PlayerController {

class IPlayerController;

/// Sits on the animated model beside the animator and takes its clip events: the contact frame
/// "BallHitEvent" of every kick clip goes to the body found among the model's parents.
class PlayerEventReceiver : public Engine::Component {
public:
    /// The body, found when the component starts; empty before or without one.
    Engine::Ref<IPlayerController> parentPlayer;

    void BallHitEvent();

protected:
    void OnCreate() override;
    void OnStart() override;
};

} // namespace Halvex::MatchEngine::Players::PlayerController
