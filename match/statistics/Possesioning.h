#pragma once
/// Possession: seconds of play credited to the side of the ball's holder (or, while the ball
/// is loose, of its last holder), and each side's share in whole percent.

#include "engine/core/Handle.h"
#include "match/statistics/AbstractPlayerStatistics.h"

namespace Halvex::MatchEngine::Balls {
class Ball;
}

namespace Halvex::MatchEngine::Statistics {

class Possesioning {
public:
    explicit Possesioning(Balls::Ball* matchBall);

    /// Seconds of possession per team id.
    TeamValues<float> teams{};
    /// The match ball; empty when none was given or it is gone.
    Engine::Ref<Balls::Ball> ball;
    /// Each side's share of the possession time, 0..100, each rounded on its own (ties to even),
    /// so the two may add up to 99 or 101.
    TeamValues<int> TeamPositioning{};

    /// One fixed step: its length goes to the holder's side. Nothing is counted while nobody
    /// has held the ball yet, or for a holder without a side.
    void Update();
    void Dispose() {}
};

} // namespace Halvex::MatchEngine::Statistics
