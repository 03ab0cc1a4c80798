#pragma once
/// A player caught offside walks out of play's way: across the line the ball travels along,
/// toward the middle of the pitch, never off it.

#include "players/behaviours/BaseBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class IsInOffsideBehaviour : public BaseBehaviour {
public:
    /// Metres of the step the walk aims at.
    static constexpr float STEP = 10.0f;

    /// True exactly while the player is caught offside (`CaughtInOffside`): walks, facing the
    /// walk, to a point 10 m from him at right angles to the ball's flight (turned clockwise
    /// seen from above in the half of larger z, anticlockwise otherwise), kept on the pitch. A
    /// ball at rest leaves him where he is.
    bool Behave(bool isAlreadyActive) override;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
