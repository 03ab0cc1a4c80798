#pragma once
/// Distance each player and each side covers, sampled every fixed step of play. Teleports by
/// a placement are left out by the `ResetPositions` that follows every placement.

#include "match/statistics/AbstractPlayerStatistics.h"
#include "match/statistics/PlayerSteps.h"

#include <map>
#include <span>

namespace Halvex::MatchEngine::Statistics {

class RunningDistance : public AbstractPlayerStatistics {
public:
    /// Stores the ids and takes the current position of every player found at once.
    explicit RunningDistance(std::span<const int> ids);

    /// The players' steps between samples, in match order.
    PlayerSteps steps;
    /// World units covered per side (by team id) and per player id.
    TeamValues<float> TeamDistances{};
    std::map<int, float> PlayerDistances;

    void Update();
    /// Adds one sampled step of `p` (card `id`) to his and his side's distance; `players` walks
    /// PlayerDistances for the sample.
    void AddStep(const Players::PlayerBase& p, int id, float d, Cursor<float>& players);
    /// The next sample measures from the current positions.
    void ResetPositions();
    void Dispose() {}
};

} // namespace Halvex::MatchEngine::Statistics
