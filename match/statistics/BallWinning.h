#pragma once
/// Balls won per side and per player (a shoulder duel or a tackle that takes the ball).

#include "match/statistics/AbstractPlayerStatistics.h"

#include <map>
#include <span>

namespace Halvex::MatchEngine::Events {
struct PlayerWinTheBallEvent;
}

namespace Halvex::MatchEngine::Statistics {

class BallWinning : public AbstractPlayerStatistics {
public:
    /// Subscribes to `PlayerWinTheBallEvent` until `Dispose`.
    explicit BallWinning(std::span<const int> ids);
    ~BallWinning() override;
    BallWinning(const BallWinning&) = delete;
    BallWinning& operator=(const BallWinning&) = delete;

    /// Per team id, and per player id.
    TeamValues<int> Winnings{};
    std::map<int, int> PlayerBallWinning;

    /// The event's player and his side count one more (an unlisted player only his side).
    void OnWinTheBall(const Events::PlayerWinTheBallEvent* e);
    void Dispose();

private:
    bool subscribed_ = false;
};

} // namespace Halvex::MatchEngine::Statistics
