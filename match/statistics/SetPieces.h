#pragma once
/// Throw-ins and goal kicks awarded per side. The match manager reports each one as it awards
/// it, so the figures are the restarts the match actually had, whatever rule decided them.

#include "match/statistics/AbstractPlayerStatistics.h"

namespace Halvex::MatchEngine::Statistics {

class SetPieces {
public:
    TeamValues<int> ThrowIns{};
    TeamValues<int> GoalKicks{};

    /// A throw-in the manager gave to the side of team id `side`; ids outside the two sides
    /// are not counted.
    void CountThrowIn(int side);
    /// A goal kick the manager gave to the side of team id `side`.
    void CountGoalKick(int side);
};

} // namespace Halvex::MatchEngine::Statistics
