#pragma once

#include "players/behaviours/BaseBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

/// A keeper with the ball safe in his hands stands still for a moment, facing up the pitch; the
/// wait goes on while an opponent is near him or behind him.
class GKBallHoldStay : public BaseBehaviour {
public:
    /// Seconds of the first wait, drawn in this range.
    static constexpr float BALL_HOLD_TIME_MIN = 1.25f;
    static constexpr float BALL_HOLD_TIME_MAX = 3.0f;
    /// Metres: an opponent this near keeps the keeper waiting.
    static constexpr float CLOSER_OPPONENT_RADIUS = 10.0f;
    /// Seconds the wait is pushed out to while an opponent is too near or behind.
    static constexpr float CLOSER_OPPONENT_EXTENSION = 1.0f;

    bool Behave(bool isAlreadyActive) override;

    /// Game time the wait ends; 0 when no wait has started.
    float timer = 0.0f;
    /// The wait for this catch is over.
    bool expired = false;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
