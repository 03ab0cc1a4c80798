#pragma once
/// Balls lost per side and per player (to a shoulder duel or a tackle).

#include "match/statistics/AbstractPlayerStatistics.h"

#include <map>
#include <span>

namespace Halvex::MatchEngine::Events {
struct PlayerLossTheBallEvent;
}

namespace Halvex::MatchEngine::Statistics {

class BallLosing : public AbstractPlayerStatistics {
public:
    /// Subscribes to `PlayerLossTheBallEvent` until `Dispose`.
    explicit BallLosing(std::span<const int> ids);
    ~BallLosing() override;
    BallLosing(const BallLosing&) = delete;
    BallLosing& operator=(const BallLosing&) = delete;

    /// Per team id, and per player id.
    TeamValues<int> Losing{};
    std::map<int, int> PlayerBallLosing;

    /// The event's player and his side count one more (an unlisted player only his side).
    void OnLossTheBall(const Events::PlayerLossTheBallEvent* e);
    void Dispose();

private:
    bool subscribed_ = false;
};

} // namespace Halvex::MatchEngine::Statistics
