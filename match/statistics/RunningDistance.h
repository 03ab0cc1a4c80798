#pragma once
/// Distance each player and each side covers, sampled every fixed step of play. Teleports by
/// a placement are left out by the `ResetPositions` that follows every placement.

#include "engine/core/MathTypes.h"
#include "match/statistics/AbstractPlayerStatistics.h"

#include <map>
#include <optional>
#include <span>
#include <vector>

namespace Halvex::MatchEngine::Statistics {

class RunningDistance : public AbstractPlayerStatistics {
public:
    /// Stores the ids and takes the current position of every player found at once.
    explicit RunningDistance(std::span<const int> ids);

    std::vector<int> players;
    /// The position of each id at the last sample; empty for a player not found yet.
    std::vector<std::optional<Engine::Vector3>> lastPositions;
    int length = 0;
    /// World units covered per side (by team id) and per player id.
    TeamValues<float> TeamDistances{};
    std::map<int, float> PlayerDistances;

    void Update();
    /// The next sample measures from the current positions.
    void ResetPositions();
    void Dispose() {}
};

} // namespace Halvex::MatchEngine::Statistics
