/*
 * Reads a team's possession share from the match statistics, checking for missing statistics and
 * checking the id's range before the cast, since a negative id would become a huge index.
 */
#include "match/MatchManager.h"
#include "match/aimanager/AIManagerHandler.h"
#include "match/statistics/StatisticsManager.h"

namespace Halvex::MatchEngine::AIManager {

std::optional<int> MatchPossessionPercent(int teamId) {
    const Statistics::StatisticsManager* statistics = MatchManager::Statistics.get();
    if (statistics == nullptr || teamId < 0 || teamId >= static_cast<int>(Statistics::TEAM_COUNT)) {
        return std::nullopt;
    }
    return statistics->possesioning.TeamPositioning[static_cast<std::size_t>(teamId)];
}

} // namespace Halvex::MatchEngine::AIManager
