/*
 * Counts restarts per side; `IsSide` runs before the indexing, so an id such as -1 never reaches
 * the arrays.
 */
#include "match/statistics/SetPieces.h"

namespace Halvex::MatchEngine::Statistics {

namespace {
bool IsSide(int side) {
    return side >= 0 && side < TEAM_COUNT;
}
} // namespace

void SetPieces::CountThrowIn(int side) {
    if (IsSide(side)) {
        ThrowIns[side] += 1;
    }
}

void SetPieces::CountGoalKick(int side) {
    if (IsSide(side)) {
        GoalKicks[side] += 1;
    }
}

} // namespace Halvex::MatchEngine::Statistics
