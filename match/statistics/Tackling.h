#pragma once
/// Sliding tackles started per side and per player, won or not (the ball wins are `BallWinning`'s).

#include "match/statistics/AbstractPlayerStatistics.h"

#include <map>
#include <span>

namespace Halvex::MatchEngine::Events {
struct PlayerSlideTackleEvent;
}

namespace Halvex::MatchEngine::Statistics {

class Tackling : public AbstractPlayerStatistics {
public:
    /// Subscribes to `PlayerSlideTackleEvent` until `Dispose`.
    explicit Tackling(std::span<const int> ids);
    ~Tackling() override;
    Tackling(const Tackling&) = delete;
    Tackling& operator=(const Tackling&) = delete;

    /// Per team id, and per player id.
    TeamValues<int> Tackles{};
    std::map<int, int> PlayerTackles;

    /// The event's player and his side count one more (an unlisted player only his side).
    void OnSlideTackle(const Events::PlayerSlideTackleEvent* e);
    void Dispose();

private:
    bool subscribed_ = false;
};

} // namespace Halvex::MatchEngine::Statistics
