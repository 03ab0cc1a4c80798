#pragma once
/// Corners awarded per side. Corner parts 0 and 1 lie at the end below length 0, which the
/// first side (team id 0) defends, so they count for the second side (index 1), and parts 2
/// and 3 for the first.

#include "match/statistics/AbstractPlayerStatistics.h"

namespace Halvex::MatchEngine::Events {
struct CornerEvent;
}

namespace Halvex::MatchEngine::Statistics {

class Corners {
public:
    Corners();
    ~Corners();
    Corners(const Corners&) = delete;
    Corners& operator=(const Corners&) = delete;

    TeamValues<int> CornerCount{};

    void OnCorner(const Events::CornerEvent* e);
    void Dispose();

private:
    bool subscribed_ = false;
};

} // namespace Halvex::MatchEngine::Statistics
