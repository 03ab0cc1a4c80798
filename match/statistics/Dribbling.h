#pragma once
/// Distance each player covers while he carries the ball, sampled every fixed step of play.

#include "match/statistics/AbstractPlayerStatistics.h"
#include "match/statistics/PlayerSteps.h"

#include <map>
#include <span>

namespace Halvex::MatchEngine::Statistics {

class Dribbling : public AbstractPlayerStatistics {
public:
    /// Stores the ids and takes the current position of every player found at once.
    explicit Dribbling(std::span<const int> ids);

    /// The players' steps between samples, in match order.
    PlayerSteps steps;
    /// World units carried, per player id.
    std::map<int, float> PlayerDribbling;

    /// One sample: the carrier's step since the last sample is added, unless he is a keeper
    /// with the ball in his hands.
    void Update();
    /// True when a step of `p` counts: he carries the ball and is no keeper holding it in his
    /// hands.
    static bool Counts(const Players::PlayerBase& p);
    /// The next sample measures from the current positions.
    void ResetPositions();
    void Dispose() {}
};

} // namespace Halvex::MatchEngine::Statistics
