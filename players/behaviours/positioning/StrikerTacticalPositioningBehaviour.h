#pragma once
/// The formation spot of a forward while his side attacks: never behind a point one metre
/// behind the ball, so he stays available ahead of play.

#include "players/behaviours/positioning/AbstractTacticalPositioning.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class StrikerTacticalPositioningBehaviour : public AbstractTacticalPositioning {
public:
    /// Only while the side attacks and the player does not hold the ball. Moves toward the
    /// smoothed spot (marking nobody), moved up to ball x − the own goal's facing x when it lies
    /// behind that, bent around nearby players within 3 m; flat out while the ball is ahead of
    /// him, otherwise by the distance, walking while caught offside.
    bool Behave(bool isAlreadyActive) override;

    /// Metres within which the run bends around other players.
    static constexpr float AVOIDANCE_DISTANCE = 3.0f;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
