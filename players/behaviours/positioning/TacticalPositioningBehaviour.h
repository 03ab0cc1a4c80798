#pragma once
/// The last resort of every role: walk to the formation spot and watch the ball. It never
/// refuses while the tick has a ball and both goals, so a player with nothing else to do
/// always ends here.

#include "players/behaviours/positioning/AbstractTacticalPositioning.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class TacticalPositioningBehaviour : public AbstractTacticalPositioning {
public:
    /// Moves toward the smoothed spot (marking the player's `MarkingTarget`), bent around
    /// nearby players within 3 m; flat out while the other keeper holds the ball, otherwise by
    /// the distance, and walking while caught offside. True; false only without a ball or goal.
    bool Behave(bool isAlreadyActive) override;

    /// Metres within which the walk bends around other players.
    static constexpr float AVOIDANCE_DISTANCE = 3.0f;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
