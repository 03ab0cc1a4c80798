/*
 * Listens for the final whistle while enabled and passes the score on to the tournament manager.
 * The event supplies only the team names, which decide whether this is the awaited bracket match.
 * The goals are read from the current match manager, so that must still exist when the event is
 * handled.
 */
#include "ui/tournament/TournamentMatchReporter.h"

#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/MatchManager.h"
#include "match/tournament/TournamentManager.h"

namespace Halvex::UI::Tournament {

using EventManager = Halvex::Events::EventManager;
using MatchEngine::TournamentManager;

void TournamentMatchReporter::OnEnable() { EventManager::Subscribe(this, &TournamentMatchReporter::OnMatchEnd); }

void TournamentMatchReporter::OnDisable() { EventManager::UnSubscribe(this, &TournamentMatchReporter::OnMatchEnd); }

void TournamentMatchReporter::OnMatchEnd(const MatchEngine::Events::FinalWhistleEvent* e) {
    if (TournamentManager::Current() == nullptr || TournamentManager::ActiveTournament() == nullptr) {
        return;
    }
    // A missing event or team becomes an empty name, so the check below still gets two strings.
    const std::string home = e != nullptr && e->HomeTeam != nullptr ? e->HomeTeam->TeamName : std::string();
    const std::string away = e != nullptr && e->AwayTeam != nullptr ? e->AwayTeam->TeamName : std::string();
    if (!TournamentManager::IsPendingBracketMatch(home, away)) {
        return;
    }
    MatchEngine::MatchManager* match = MatchEngine::MatchManager::Current();
    // Only the awaited bracket match gets this far, so the warning means that a bracket result
    // went unreported.
    if (match == nullptr) {
        Engine::Log::Warning("[TournamentMatchReporter] MatchManager.Current is null!");
        return;
    }
    Engine::Log::Info("[Tournament] Match ended: {0} - {1}", match->homeTeamScore, match->awayTeamScore);
    TournamentManager::ReportMatchResult(match->homeTeamScore, match->awayTeamScore);
}

} // namespace Halvex::UI::Tournament
