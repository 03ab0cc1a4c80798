#pragma once
/// The user's shot: at the goal point with the best clearance, chosen once when the press is
/// taken; the player stops, turns to it over the next ticks and shoots, the harder the freer
/// the point.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/behaviours/input/IInputBehaviour.h"

#include <utility>

namespace Halvex::MatchEngine::Players::Behaviours {

class InputShootBehaviour : public BaseBehaviour, public IInputBehaviour {
public:
    bool Behave(bool isAlreadyActive) override;

    void SetIsTriggered(bool triggered) override { isTriggered_ = triggered; }
    bool IsTriggered() const override { return isTriggered_; }
    void SetInputDirection(const Engine::Vector3& direction) override { InputDirection = direction; }

    /// The kept goal point and its free angle; an empty point while none is chosen.
    std::pair<Engine::Ref<Engine::Object>, float> shootingTarget{};
    /// From the player to that point, as it was when chosen.
    Engine::Vector3 shootingDir{0.0f};
    Engine::Vector3 InputDirection{0.0f};

private:
    void ClearTarget();

    bool isTriggered_ = false;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
