#pragma once
/// Dresses one showcase player model of the stadium entrance in the kit one side wears in the
/// current match: the home side's, or the away side's when `IsOppopent` is set.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Halvex::MatchEngine::Players::PlayerController {
class PlayerGraphic;
}

namespace Halvex::UI::MatchThemes {

class DynamicTeamApplier : public Engine::Component {
public:
    /// The showcase model's graphic; taken from its own object when left unset.
    Engine::Ref<MatchEngine::Players::PlayerController::PlayerGraphic> playerGraphic;
    bool IsOppopent = false;

    /// Shirt number 7 and the default look, in that side's kit; nothing without match details.
    void ApplyKitNow();

protected:
    void OnCreate() override;
};

} // namespace Halvex::UI::MatchThemes
