#pragma once

#include <cstdint>

namespace Halvex::MatchEngine::Statistics {

/// The per-match statistics. The match driver calls `Update` in every fixed step of play; the
/// collectors (possession, dribbling, running distance and the event counters) plug in here.
class StatisticsManager {
public:
    void Update() { ++playingSteps_; }
    void Dispose() { disposed_ = true; }
    /// Fixed steps of play seen so far.
    std::uint64_t PlayingSteps() const { return playingSteps_; }
    bool IsDisposed() const { return disposed_; }

private:
    std::uint64_t playingSteps_ = 0;
    bool disposed_ = false;
};

} // namespace Halvex::MatchEngine::Statistics
