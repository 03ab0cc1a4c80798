/*
 * Fills and runs the post-match screen. A non-null MatchStatisticsEvent rewrites both team headers
 * from MatchManager and opens the panel, and the opening hook then writes the per-side figures
 * once and switches input to the UI. A null event closes the panel, and the end of that closing
 * raises MatchCompleteEvent. Quitting takes a separate path: a static task unloads the match and
 * then drives the menus purely through the event bus.
 */
#include "ui/matchui/MatchStatistics.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "framework/input/GameInput.h"
#include "match/MatchEngineLoader.h"
#include "match/MatchManager.h"
#include "match/statistics/StatisticsManager.h"
#include "ui/gamepadinput/SnapLayer.h"

#include <cmath>

namespace Halvex::MatchEngine::UI {

using Halvex::Events::EventManager;
namespace UIEvents = Halvex::UI::Events;

// The branch is chosen on the unrounded distance, so 99.96 still takes the metres path: it becomes
// 999.6 and reads "1000 METERS". In the other branch 123.4 becomes 1.234, is scaled to 123.4,
// rounded to 123 and divided back to 1.23, which reads "1.23 KM".
std::string MatchStatistics::DistanceText(float distance) {
    if (distance < 100.0f) {
        const float metres = distance * 1000.0f / 100.0f;
        return Engine::Format("{0} METERS", static_cast<long long>(std::nearbyint(metres)));
    }
    const double km = std::nearbyint(static_cast<double>(distance / 100.0f) * 100.0) / 100.0;
    return Engine::Format("{0} KM", km);
}

// The whistle is handled from enabling to disabling, not from opening to closing, so the quit
// button can be activated before the screen has appeared.
void MatchStatistics::OnEnable() {
    EventPanel::OnEnable();
    EventManager::Subscribe<Events::FinalWhistleEvent>(this, &MatchStatistics::OnFinalWhistle);
}

void MatchStatistics::OnDisable() {
    EventPanel::OnDisable();
    EventManager::UnSubscribe<Events::FinalWhistleEvent>(this, &MatchStatistics::OnFinalWhistle);
}

void MatchStatistics::OnFinalWhistle(const Events::FinalWhistleEvent* /*eventObject*/) {
    if (Engine::Object* button = quitMatchButton.Get()) {
        // The button is activated before the layer is updated, so that the update runs with the
        // button already active.
        button->SetActive(true);
    }
    if (auto* layer = GetObject().GetComponentInParent<Halvex::UI::GamepadInput::SnapLayer>()) {
        layer->UpdateLayer();
    }
}

void MatchStatistics::OnEventCalled(const MatchStatisticsEvent* eventObject) {
    if (eventObject == nullptr) {
        Disappear();
        return;
    }
    // The headers are rewritten at each opening, unlike the figures. Without a match manager both
    // scores show 0.
    const MatchDetails& details = MatchManager::CurrentMatchDetails;
    MatchManager* manager = MatchManager::Current();
    if (MatchStatisticsTeam* home = homeTeam.Get()) {
        home->SetTeam(details.homeTeam, manager != nullptr ? manager->homeTeamScore : 0);
    }
    if (MatchStatisticsTeam* away = awayTeam.Get()) {
        away->SetTeam(details.awayTeam, manager != nullptr ? manager->awayTeamScore : 0);
    }
    Appear();
}

void MatchStatistics::OnAppearing() {
    EventPanel::OnAppearing();
    Initialize();
    Input::GameInput::SwitchToUI();
}

namespace {

void Write(const MatchStatistics::SideTexts& texts, size_t side, const std::string& value) {
    if (Engine::Gui::Text* text = texts[side].Get()) {
        text->SetText(value);
    }
}

} // namespace

// The figures are a snapshot: once isInitialized is set, later openings keep the texts of the
// first one.
void MatchStatistics::Initialize() {
    if (isInitialized) {
        return;
    }
    EventManager::Trigger(UIEvents::LoadingEvent{});
    if (const Statistics::StatisticsManager* stats = MatchManager::Statistics.get()) {
        for (size_t s = 0; s < 2; ++s) {
            // Index s is the side, 0 for home and 1 for away, in the statistics arrays as in the
            // text arrays. The percent sign comes before the number, so 55 reads "%55".
            Write(possessionText, s, Engine::Format("%{0}", stats->possesioning.TeamPositioning[s]));
            Write(passingCount, s, Engine::Format("{0}", stats->passing.Passes[s]));
            Write(succesfulPassingCountText, s, Engine::Format("{0}", stats->passing.SuccesfulPasses[s]));
            Write(passingPercentageText, s, Engine::Format("%{0}", stats->passing.PassingPercentage[s]));
            Write(attemptCountText, s, Engine::Format("{0}", stats->shooting.Attempts[s]));
            Write(succesfulAttemptCountText, s, Engine::Format("{0}", stats->shooting.AttemptsOnTarget[s]));
            Write(totalDistanceText, s, DistanceText(stats->runningDistance.TeamDistances[s]));
            Write(cornersCountText, s, Engine::Format("{0}", stats->corners.CornerCount[s]));
            Write(ballWinningCountText, s, Engine::Format("{0}", stats->ballWinning.Winnings[s]));
        }
    } else {
        Engine::Log::Error("Statistics is null");
    }
    // The null record ends the loading state raised above, and it is sent on both branches, so
    // absent statistics do not leave it open.
    EventManager::Trigger<UIEvents::LoadingEvent>(nullptr);
    isInitialized = true;
}

// GoToMatchRewards only calls Disappear; the next screen is asked for here, once this one has
// finished closing.
void MatchStatistics::OnDisappeared() {
    EventPanel::OnDisappeared();
    EventManager::Trigger(UIEvents::MatchCompleteEvent{});
}

void MatchStatistics::QuitMatch() {
    Engine::Spawn(QuitMatchSequence());
}

Engine::Task<> MatchStatistics::QuitMatchSequence() {
    MatchEngineLoader* loader = MatchEngineLoader::Current();
    // Checked before anything is raised, so without a loader the screen stays as it is.
    if (loader == nullptr) {
        co_return;
    }
    co_await loader->UnloadMatch();
    // The match interface, and this panel with it, is gone by now: only the bus from here on.
    EventManager::Trigger<UIEvents::InfoboardEvent>(nullptr);
    EventManager::Trigger<UIEvents::MatchCompleteEvent>(nullptr);
    // The big loading record is raised before the main menu is requested and withdrawn after it,
    // so the menu opens behind the loading screen.
    EventManager::Trigger(UIEvents::BigLoadingEvent{});
    EventManager::Trigger(UIEvents::MainMenuEvent{});
    EventManager::Trigger<UIEvents::BigLoadingEvent>(nullptr);
}

} // namespace Halvex::MatchEngine::UI
