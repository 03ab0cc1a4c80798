#pragma once
/// Distance each player covers while he carries the ball, sampled every fixed step of play.

#include "engine/core/MathTypes.h"
#include "match/statistics/AbstractPlayerStatistics.h"

#include <map>
#include <optional>
#include <span>
#include <vector>

namespace Halvex::MatchEngine::Statistics {

class Dribbling : public AbstractPlayerStatistics {
public:
    /// Stores the ids and takes the current position of every player found at once.
    explicit Dribbling(std::span<const int> ids);

    /// The player ids in match order.
    std::vector<int> players;
    /// The position of each id at the last sample; empty for a player not found yet, whose
    /// first sample then measures from where he stands.
    std::vector<std::optional<Engine::Vector3>> lastPositions;
    int length = 0;
    /// World units carried, per player id.
    std::map<int, float> PlayerDribbling;

    /// One sample: the carrier's step since the last sample is added, unless he is a keeper
    /// with the ball in his hands.
    void Update();
    /// The next sample measures from the current positions.
    void ResetPositions();
    void Dispose() {}
};

} // namespace Halvex::MatchEngine::Statistics
