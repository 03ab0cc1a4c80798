#include "match/MatchManager.h"
#include "match/aimanager/AIManagerHandler.h"
#include "match/statistics/StatisticsManager.h"

namespace Halvex::MatchEngine::AIManager {

namespace {
// Reads the possession collector once the statistics have one; an even share until then.
template <class S> int ShareOf(const S& statistics, int teamId) {
    if constexpr (requires { statistics.possesioning.TeamPositioning[0]; }) {
        return statistics.possesioning.TeamPositioning[teamId];
    } else {
        (void)statistics;
        (void)teamId;
        return 50;
    }
}
} // namespace

std::optional<int> MatchPossessionPercent(int teamId) {
    const Statistics::StatisticsManager* statistics = MatchManager::Statistics.get();
    if (statistics == nullptr || teamId < 0 || teamId > 1) {
        return std::nullopt;
    }
    return ShareOf(*statistics, teamId);
}

} // namespace Halvex::MatchEngine::AIManager
