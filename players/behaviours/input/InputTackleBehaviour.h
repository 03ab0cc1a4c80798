#pragma once
/// The user's tackle, held on its button: without the ball and while the side does not
/// attack, the player runs at the meeting point with the opponent on the ball (or at the loose
/// ball) and slides in once the holder comes at him within reach.

#include "engine/core/MathTypes.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/behaviours/input/IInputBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class InputTackleBehaviour : public BaseBehaviour, public IInputBehaviour {
public:
    /// The holder must come at the player at least this much (dot of his direction with the
    /// way from the player to him) ...
    static constexpr float TACKLE_FACING_DOT = -0.25f;
    /// ... and their meeting point lie nearer than this (m).
    static constexpr float TACKLE_RANGE = 4.0f / 3.0f;
    /// Metres kept from teammates on the run.
    static constexpr float AVOIDANCE_DISTANCE = 3.0f;

    bool Behave(bool isAlreadyActive) override;

    void SetIsTriggered(bool triggered) override { isTriggered_ = triggered; }
    bool IsTriggered() const override { return isTriggered_; }
    void SetInputDirection(const Engine::Vector3& direction) override { InputDirection = direction; }

    Engine::Vector3 InputDirection{0.0f};

private:
    bool isTriggered_ = false;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
