#include "ui/matchthemes/UpcomingMatchPanel.h"

#include "engine/core/Log.h"
#include "framework/database/KitEntry.h"
#include "framework/database/TeamEntry.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "match/MatchEngineLoader.h"
#include "match/MatchManager.h"
#include "match/tournament/TournamentManager.h"
#include "presentation/graphics/KitColors.h"
#include "ui/kitrenderer/KitSolver.h"
#include "ui/matchthemes/TeamVisual.h"
#include "ui/panels/MatchSettingsPanel.h"

#include <exception>
#include <string>

namespace Halvex::UI::MatchThemes {

using Halvex::Events::EventManager;
using MatchEvents::UpcomingMatchEvent;

void UpcomingMatchPanel::OnEventCalled(const UpcomingMatchEvent* e) {
    if (e == nullptr) {
        eventObject.reset();
        Disappear();
        return;
    }
    Engine::Spawn(Prepare(std::make_shared<UpcomingMatchEvent>(*e)));
}

Engine::Task<> UpcomingMatchPanel::Prepare(std::shared_ptr<UpcomingMatchEvent> e) {
    eventObject = e;
    const int closes = closes_;
    Engine::Log::Info("Upcoming match");
    EventManager::Trigger(Events::LoadingEvent(PREPARING_MESSAGE));
    std::string failure;
    try {
        const Shared::Responses::MatchCreateRequest& request = e->details;
        for (int side = 0; side < 2; ++side) {
            const std::shared_ptr<Database::TeamEntry>& team = request.GetTeam(side == 1);
            if (team == nullptr) {
                throw std::invalid_argument(side == 0 ? "the match has no home team" : "the match has no away team");
            }
            if (TeamVisual* visual = teams[static_cast<std::size_t>(side)].Get()) {
                co_await visual->SetTeam(team, team->Formation, team->Players);
            }
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) {
        // The screen cannot show this match: nothing is left hanging behind the loading panel.
        Engine::Log::Error("[UpcomingMatchPanel] The match could not be shown: {0}", failure);
        EventManager::TriggerEmpty<Events::LoadingEvent>();
        EventManager::Trigger(Events::ErrorEvent(failure));
        co_return;
    }
    // A newer record (or a close) arrived while the teams were set: it has the screen now. And
    // the screen comes before the stadium: once a match is on the pitch it has nothing to offer.
    if (eventObject != e || closes_ != closes || MatchEngine::MatchManager::Current() != nullptr) {
        EventManager::TriggerEmpty<Events::LoadingEvent>();
        co_return;
    }
    // The home side in its home kit; the away side in its away kit unless the two would clash.
    kits = {false, Graphics::AwaySideWearsAwayKit(e->details.homeTeam.get(), false, e->details.awayTeam.get())};
    UpdateKitPreviews();
    Appear();
    EventManager::TriggerEmpty<Events::LoadingEvent>();
}

void UpcomingMatchPanel::OnEnable() {
    EventPanel<UpcomingMatchEvent>::OnEnable();
    EventManager::Subscribe<Events::CloseAllPanelsEvent>(this, &UpcomingMatchPanel::OnCloseAll);
}

void UpcomingMatchPanel::OnDisable() {
    EventManager::UnSubscribe<Events::CloseAllPanelsEvent>(this, &UpcomingMatchPanel::OnCloseAll);
    EventPanel<UpcomingMatchEvent>::OnDisable();
}

void UpcomingMatchPanel::OnCloseAll(const Events::CloseAllPanelsEvent*) {
    ++closes_;
}

void UpcomingMatchPanel::UpdateKitPreviews() {
    if (eventObject == nullptr) {
        return;
    }
    for (int side = 0; side < 2; ++side) {
        const std::shared_ptr<Database::TeamEntry>& team = eventObject->details.GetTeam(side == 1);
        TeamVisual* visual = teams[static_cast<std::size_t>(side)].Get();
        if (team == nullptr || visual == nullptr || visual->KitSolver.Get() == nullptr) {
            continue;
        }
        const std::shared_ptr<Database::KitEntry>& kit =
            kits[static_cast<std::size_t>(side)] ? team->AwayKit : team->HomeKit;
        if (kit != nullptr) {
            visual->KitSolver->SetKit(KitRenderer::KitSolver::KitPicture(*kit));
        }
    }
}

void UpcomingMatchPanel::SwitchKit(int index) {
    if (index < 0 || index > 1) {
        return;
    }
    kits[static_cast<std::size_t>(index)] = !kits[static_cast<std::size_t>(index)];
    UpdateKitPreviews();
}

void UpcomingMatchPanel::StartMatch() {
    const std::shared_ptr<UpcomingMatchEvent> record = eventObject;
    if (record == nullptr) {
        return;
    }
    Disappear();
    Shared::Responses::MatchCreateRequest& details = record->details;
    details.dayTime = Panels::MatchSettingsPanel::DAYTIMES;
    // The level stored at this moment, whatever the settings panel last mirrored.
    details.aiLevel = Panels::MatchSettingsPanel::StoredAILevel();
    details.userTeam = Panels::MatchSettingsPanel::SIDE;
    // A bracket match's result counts for the home side: the user plays it.
    if (details.homeTeam != nullptr && details.awayTeam != nullptr &&
        MatchEngine::TournamentManager::IsPendingBracketMatch(details.homeTeam->TeamName,
                                                              details.awayTeam->TeamName)) {
        details.userTeam = Shared::Responses::MatchCreateRequest::UserTeam::Home;
    }
    MatchEngine::MatchEngineLoader* loader = MatchEngine::MatchEngineLoader::Current();
    if (loader == nullptr) {
        Engine::Log::Error("[UpcomingMatchPanel] No match loader to start the match");
        return;
    }
    // The load outlives this screen (a start while a match is loaded releases it), so it runs on
    // the loader's own account.
    Engine::Spawn(loader->StartMatchEngine(record, kits[0], kits[1]));
}

} // namespace Halvex::UI::MatchThemes
