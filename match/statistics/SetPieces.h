#pragma once
/// Throw-ins and goal kicks awarded per side, read off the same events and the same rule by
/// which the match manager awards them: a throw-in goes to the side that did not touch the
/// ball last; a ball over a goal line last touched by the attacking side is a goal kick for
/// the defending side (parts 0 and 1 lie at the first side's goal line, 2 and 3 at the
/// second's).

#include "engine/core/Handle.h"
#include "match/statistics/AbstractPlayerStatistics.h"

namespace Halvex::MatchEngine::Balls {
class Ball;
}
namespace Halvex::MatchEngine::Events {
struct ThrowInEvent;
struct OutEvent;
} // namespace Halvex::MatchEngine::Events

namespace Halvex::MatchEngine::Statistics {

class SetPieces {
public:
    explicit SetPieces(Balls::Ball* matchBall);
    ~SetPieces();
    SetPieces(const SetPieces&) = delete;
    SetPieces& operator=(const SetPieces&) = delete;

    Engine::Ref<Balls::Ball> ball;
    TeamValues<int> ThrowIns{};
    TeamValues<int> GoalKicks{};

    void OnThrowIn(const Events::ThrowInEvent* e);
    void OnOut(const Events::OutEvent* e);
    void Dispose();

private:
    /// Team id of the ball's last toucher; none without a ball, a toucher or his side.
    std::optional<int> LastTouchingSide() const;
    bool subscribed_ = false;
};

} // namespace Halvex::MatchEngine::Statistics
