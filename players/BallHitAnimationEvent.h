#pragma once

namespace Halvex::MatchEngine::Players {

/// The kick a player has started and that leaves the foot at the animation's contact frame.
enum class BallHitAnimationEvent : int {
    None = 0,
    Pass = 1,
    LongBall = 2,
    Shoot = 3,
};

} // namespace Halvex::MatchEngine::Players
