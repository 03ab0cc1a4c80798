/*
 * Resolves a player to the keys of the statistics tables, giving an empty result when a link from
 * player to card or side is missing.
 */
#include "match/statistics/AbstractPlayerStatistics.h"

#include "framework/database/PlayerEntry.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/MatchPlayer.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Statistics {

Players::PlayerBase* AbstractPlayerStatistics::GetPlayer(int id) {
    // A linear search on every call; players without a card are passed over.
    for (Players::PlayerBase* p : MatchManager::AllPlayers) {
        std::optional<int> pid = IdOf(p);
        if (pid && *pid == id) {
            return p;
        }
    }
    return nullptr;
}

std::optional<int> AbstractPlayerStatistics::IdOf(const Players::PlayerBase* player) {
    if (player == nullptr || player->matchPlayer == nullptr || player->matchPlayer->Player == nullptr) {
        return std::nullopt;
    }
    return player->matchPlayer->Player->id;
}

std::optional<int> AbstractPlayerStatistics::TeamOf(const Players::PlayerBase* player) {
    if (player == nullptr || player->team == nullptr) {
        return std::nullopt;
    }
    const int teamId = player->team->TeamId;
    // Callers index two-entry arrays with the result, so a TeamId of 2 or -1 must end here.
    if (teamId < 0 || teamId >= TEAM_COUNT) {
        return std::nullopt;
    }
    return teamId;
}

} // namespace Halvex::MatchEngine::Statistics
