#pragma once
/// The match statistics of both sides as text lines, for the headless match runner's report
/// after the final score.

#include <string>
#include <string_view>
#include <vector>

namespace Halvex::MatchEngine::Statistics {

class StatisticsManager;

/// One world unit counts as 10 m: below 100 units whole metres ("420 m"), else kilometres with
/// two decimals ("2.5 km"), rounded half to even as on the statistics screen.
std::string FormatDistance(float worldUnits);

/// A header line naming both sides, one "STATS" line per statistic (possession, shots and shots
/// on target, passes and accuracy, corners, throw-ins, goal kicks, saves, tackles, distance
/// run), home value first, then a "BEST" line with the best-rated player, his side and his
/// rating (left out when no player is listed).
std::vector<std::string> FormatMatchStatistics(const StatisticsManager& statistics, std::string_view homeName,
                                               std::string_view awayName);

} // namespace Halvex::MatchEngine::Statistics
