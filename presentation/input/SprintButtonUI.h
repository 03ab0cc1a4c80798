#pragma once

#include "engine/core/Component.h"

namespace Halvex::MatchEngine::UserInput {

/// The on-screen sprint buttons' flag: set while one is held. The team input listener ORs it
/// with the held "Sprint" action into the controlled player's sprint each frame.
class SprintButtonUI : public Engine::Component {
public:
    static inline bool isSprinting = false;

    /// Bound to the button's press and release.
    void OnSprintButtonPressed() { isSprinting = true; }
    void OnSprintButtonReleased() { isSprinting = false; }

protected:
    void OnStart() override { isSprinting = false; }
    /// A button hidden while held never sees its release: hiding it lets go.
    void OnDisable() override { isSprinting = false; }
};

} // namespace Halvex::MatchEngine::UserInput
