/*
 * Opens and closes the main menu on its event and leads from it into a quick match or the
 * tournament. The event handler shows the panel, then sets up music, focus and input; the
 * tournament button is bound while the panel is enabled. `Play` checks both pickers before it
 * spawns the coroutine that requests the match, while `OpenTournamentPanel` hands over its two
 * screens and then hides the main one.
 */
#include "ui/panels/MainMenuPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/input/GameInput.h"
#include "match/MatchEngineLoader.h"
#include "match/tournament/TournamentManager.h"
#include "shell/MainManager.h"
#include "shell/NewAudioManager.h"
#include "ui/gamepadinput/SnapManager.h"

#include <exception>

namespace Halvex::UI::Panels {

namespace {
constexpr int MENU_FRAME_RATE = 60;
}

void MainMenuPanel::OnEnable() {
    EventPanel::OnEnable();
    if (InteractiveUIElement* button = TournamentBtn.Get()) {
        // Cleared first so that enabling the panel again does not stack a second listener; this
        // drops the button's other run-time listeners too.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(
            Engine::CallbackList<>::Listener(this, &MainMenuPanel::OpenTournamentPanel));
    }
}

void MainMenuPanel::OnDisable() {
    EventPanel::OnDisable();
    if (InteractiveUIElement* button = TournamentBtn.Get()) {
        button->onClick.RemoveAllListeners();
    }
}

void MainMenuPanel::OnEventCalled(const Events::MainMenuEvent* e) {
    // A null event is the request to close.
    if (e == nullptr) {
        Disappear();
        return;
    }
    Engine::Time::SetTargetFrameRate(MENU_FRAME_RATE);
    Appear();
    // The map is tested before `SwitchToUI` below changes it: while the match map is active, the
    // background music is left as it is.
    if (Input::GameInput::ActiveMap() != Input::GameInput::MATCH_ENGINE_MAP) {
        if (Shell::NewAudioManager* audio = Shell::NewAudioManager::instance()) {
            audio->StopBG("GamePlay");
            audio->PlayBG("MainBg");
        }
    }
    GamepadInput::SnapManager::Enable();
    Input::GameInput::SwitchToUI();
}

void MainMenuPanel::OpenTournamentPanel() {
    istournament = true;
    if (MatchEngine::TournamentManager* tournament = MatchEngine::TournamentManager::Current()) {
        // Both screens are handed over before `OpenTournament`, so that they are in place when it
        // runs.
        tournament->tournamentPanel = tournamentPanel;
        tournament->tournamentSetupPanel = tournamentSetupPanel;
        MatchEngine::TournamentManager::OpenTournament();
    } else {
        Engine::Log::Warning("[MainMenuPanel] No tournament manager: the tournament cannot open.");
    }
    Shell::MainManager* manager = Shell::MainManager::instance();
    if (manager == nullptr) {
        Engine::Log::Warning("[MainMenuPanel] No menu controller: the main screen stays as it is.");
        return;
    }
    if (Engine::Object* mainScreen = manager->MainScreen.Get()) {
        mainScreen->SetActive(false);
    }
    manager->HideQuickPanel();
}

void MainMenuPanel::Play() {
    const Utilities::TeamSelectionTeam* home = homeTeam.Get();
    const Utilities::TeamSelectionTeam* away = awayTeam.Get();
    // A missing picker is treated like one without a chosen team: no match is requested.
    if (home == nullptr || away == nullptr || !home->SelectedTeam() || !away->SelectedTeam()) {
        Engine::Log::Warning("[MainMenuPanel] A quick match needs two teams.");
        return;
    }
    Engine::Spawn(StartQuickMatch(home->SelectedTeam(), away->SelectedTeam()));
}

// The teams are taken by value, so the coroutine frame holds its own copies while it waits.
Engine::Task<void> MainMenuPanel::StartQuickMatch(Utilities::TeamSelectionTeam::Team home,
                                                  Utilities::TeamSelectionTeam::Team away) {
    // The time of day, the level and the side are the pre-match start's to fill in.
    Shared::Responses::MatchCreateRequest request(home, away);
    co_await MatchEngine::MatchEngineLoader::CreateMatch(std::move(request));
}

} // namespace Halvex::UI::Panels
