#pragma once

#include "engine/core/MathTypes.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/playercontroller/MovementType.h"

#include <optional>

namespace Halvex::MatchEngine::Players::Behaviours {

/// After the wait, a keeper with the ball safe in his hands walks out toward the penalty spot
/// (a little to one side) before he kicks. He never walks backwards: a spot behind him cancels
/// the walk until his next catch, and so does arriving.
class GKGoToPenaltyPoint : public BaseBehaviour {
public:
    /// Metres added across the pitch (z) to the spot, drawn in this range.
    static constexpr float PENALTY_BOX_RANDOM_MIN = 4.0f;
    static constexpr float PENALTY_BOX_RANDOM_MAX = 4.0f;
    /// Metres out from the middle of the goal.
    static constexpr float PENALTY_POINT_FROM_GOALNET = 8.0f;
    /// Chance in percent that the walk is at full speed.
    static constexpr int FULL_SPEED_CHANCE = 50;

    bool Behave(bool isAlreadyActive) override;

    /// The walk is done (or refused) for this catch.
    bool skipGointToPenaltyPoint = false;
    PlayerController::MovementType movementType = PlayerController::MovementType::Normal;
    /// Where this walk goes; none before the walk is planned.
    std::optional<Engine::Vector3> targetPoint;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
