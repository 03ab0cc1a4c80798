#pragma once
/// The team selection that starts a new tournament: one team picker, and the start button
/// that draws the bracket for the picked team.

#include "engine/core/Handle.h"
#include "ui/EventPanel.h"
#include "ui/panels/SwitchedPanel.h"

namespace Halvex::UI::Utilities {
class TeamSelectionTeam;
}

namespace Halvex::UI::Panels {

class TournamentSetupPanel : public SwitchedPanel<EventPanel<Events::TournamentSetupEvent>> {
public:
    Engine::Ref<Utilities::TeamSelectionTeam> teamSelector;

    /// Draws a new tournament for the picked team and leaves for its bracket; without a picked
    /// team (or when the draw is refused) the screen stays.
    void OnStartTournamentClicked();
    /// Back to the main menu: the screen goes and the main menu is asked for. The menu binds
    /// its own way back from the team selection to the same button.
    void OnBackClicked();

protected:
    void OnEventCalled(const Events::TournamentSetupEvent* e) override;
};

} // namespace Halvex::UI::Panels
