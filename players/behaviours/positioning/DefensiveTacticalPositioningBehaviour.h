#pragma once
/// The formation spot of a defender, kept as a line: while the other side has the ball (or
/// nobody has it) a defender does not stand nearer than 5 m goal-side of the ball, and
/// otherwise he steps up level with the deepest teammate near the ball so that the line moves
/// together and leaves the opponents offside.

#include "players/behaviours/positioning/AbstractTacticalPositioning.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class DefensiveTacticalPositioningBehaviour : public AbstractTacticalPositioning {
public:
    /// A line partner counts when he stands at most this far ahead of the ball (m, as the
    /// threshold of `IsFrontOfMe`, so negative).
    static constexpr float OFFSIDE_LINE_X_DIFF_BETWEEN_BALL = -2.0f;
    /// Metres goal-side of the ball a defender keeps while his side does not have it.
    static constexpr float KEEP_DIST_BETWEEN_BALL_ON_X = 5.0f;
    /// Share of the way toward that line a spot too near the ball is pulled back.
    static constexpr float LEAK_CLOSER_0_1 = 0.5f;

    /// Moves toward the adjusted, smoothed spot (marking the player's `MarkingTarget`); the
    /// pace by the distance, Normal while the own keeper holds the ball, walking while caught
    /// offside. True; false only without a ball or goal.
    bool Behave(bool isAlreadyActive) override;

private:
    /// The x of the spot after keeping the line.
    float LineX(const PlayerBase& player, float spotX) const;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
