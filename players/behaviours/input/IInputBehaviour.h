#pragma once

#include "engine/core/MathTypes.h"

namespace Halvex::MatchEngine::Players::Behaviours {

/// A behaviour that carries out an order of the user's controls. The team input listener
/// triggers it and hands it the stick's last valid direction in world space every frame.
class IInputBehaviour {
public:
    virtual ~IInputBehaviour() = default;
    /// The listener's order to act.
    virtual void SetIsTriggered(bool triggered) = 0;
    virtual bool IsTriggered() const = 0;
    /// The last stick direction longer than 0.2, in world space.
    virtual void SetInputDirection(const Engine::Vector3& direction) = 0;

protected:
    IInputBehaviour() = default;
    IInputBehaviour(const IInputBehaviour&) = default;
    IInputBehaviour& operator=(const IInputBehaviour&) = default;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
