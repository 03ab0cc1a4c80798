#pragma once
/// While his side attacks, one of its deepest players stays goal-side of one of the opponents'
/// most advanced forwards, so a lost ball does not leave that forward free.

#include "players/behaviours/chasing/AbstractTeammatesShouldBeware.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class MarkTheLastGuy : public AbstractTeammatesShouldBeware {
public:
    /// Metres goal-side of the opponent the marker stands.
    static constexpr float TO_GOAL_NET_FACTOR = 5.0f;
    /// The side's ball progress from which its deepest players mark.
    static constexpr float MIN_BALL_PROGRESS = 0.5f;
    /// Metres within which the run bends around other players.
    static constexpr float AVOIDANCE_DISTANCE = 3.0f;

    MarkTheLastGuy() = default;

    /// Refuses while the player holds the ball, his side does not attack or its ball progress
    /// is below 0.5. Fresh scan: takes the opponent `ShouldIBeware` pairs him with (offside
    /// opponents left out), none refuses. Every tick: runs flat out to 5 m from that opponent
    /// toward the own goal (bent around players within 3 m), watching the ball; true.
    bool Behave(bool isAlreadyActive) override;

    bool MayRest() const override { return true; }

    /// The opponent marked since the last fresh scan; none before.
    PlayerBase* TargetPlayer() const { return targetPlayer; }

private:
    PlayerBase* targetPlayer = nullptr;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
