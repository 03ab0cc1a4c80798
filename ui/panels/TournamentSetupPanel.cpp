#include "ui/panels/TournamentSetupPanel.h"

#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "match/tournament/TournamentManager.h"
#include "ui/utilities/TeamSelectionTeam.h"

namespace Halvex::UI::Panels {

void TournamentSetupPanel::OnEventCalled(const Events::TournamentSetupEvent* e) {
    if (e == nullptr) {
        Disappear();
        return;
    }
    Appear();
}

void TournamentSetupPanel::OnStartTournamentClicked() {
    Utilities::TeamSelectionTeam* picker = teamSelector.Get();
    if (picker == nullptr || picker->SelectedTeam() == nullptr) {
        Engine::Log::Warning("No team selected!");
        return;
    }
    // The team is copied before the screen goes: the draw may switch this object off.
    const auto team = picker->SelectedTeam();
    Disappear();
    if (!MatchEngine::TournamentManager::StartNewTournament(team)) {
        // A refused draw (logged by the manager) keeps the selection open.
        Appear();
    }
}

void TournamentSetupPanel::OnBackClicked() {
    Disappear();
    Halvex::Events::EventManager::Trigger(Events::MainMenuEvent{});
}

} // namespace Halvex::UI::Panels
