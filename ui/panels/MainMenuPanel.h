#pragma once
/// The main menu: it opens on `MainMenuEvent` (the menu music, the focus system and the "UI"
/// input map with it), starts a quick match from its two team pickers, and hands the
/// tournament's two screens to the tournament manager when the tournament button is pressed.

#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "ui/EventPanel.h"
#include "ui/InteractiveUIElement.h"
#include "ui/utilities/TeamSelectionTeam.h"

namespace Halvex::UI::Panels {

class MainMenuPanel : public EventPanel<Events::MainMenuEvent> {
public:
    Engine::Ref<Utilities::TeamSelectionTeam> homeTeam;
    Engine::Ref<Utilities::TeamSelectionTeam> awayTeam;
    Engine::Ref<InteractiveUIElement> TournamentBtn;
    Engine::Ref<Engine::Object> tournamentPanel;
    Engine::Ref<Engine::Object> tournamentSetupPanel;

    /// The menu is on the tournament path (set by the tournament button, cleared by the
    /// menu controller's tournament back buttons).
    static inline bool istournament = false;

    /// Starts the quick match of the two pickers' teams: the pre-match screen opens.
    void Play();
    void OpenTournamentPanel();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnEventCalled(const Events::MainMenuEvent* e) override;

private:
    static Engine::Task<void> StartQuickMatch(Utilities::TeamSelectionTeam::Team home,
                                              Utilities::TeamSelectionTeam::Team away);
};

} // namespace Halvex::UI::Panels
