#pragma once
/// The corner taker's decision: a cross into a random spot of a box in front of the goal,
/// pulled toward the nearest teammate and pushed past him. The attackers up the pitch chase
/// the ball once it has left the foot.

#include "engine/core/MathTypes.h"
#include "players/behaviours/BaseBehaviour.h"

#include <span>

namespace Halvex::MatchEngine::Players::Behaviours {

class CornerBehaviour : public BaseBehaviour {
public:
    /// Metres in front of the goal centre where the aiming box is centred.
    static constexpr float TO_PENALTY_BOX = 9.15f;
    /// Share (0..1) of the way from the random aim to the nearest teammate.
    static constexpr float TO_TARGET = 0.8f;
    /// Metres the aim is pushed past that teammate, away from the taker.
    static constexpr float DIRECTION_MULTIPLIER = 7.0f;
    /// Field progress above which a teammate chases the corner.
    static constexpr float CHASE_FIELD_PROGRESS = 0.8f;

    /// Half extents (m) of the random aiming box: along the pitch (x) and across it (z).
    Engine::Vector2 cornerBox{8.0f, 16.0f};
    /// The point the current corner is aimed at.
    Engine::Vector3 target{0.0f};

    /// False unless this player is the corner holder. Otherwise true: on a fresh scan picks
    /// the aim; then orders the cross without turning first. When the cross is accepted, every
    /// teammate above 0.8 field progress is set to chase the ball as it leaves the foot.
    bool Behave(bool isAlreadyActive) override;

    /// The aim for a taker at `takerPosition` attacking the goal at `targetGoal` along
    /// `toGoalXDirection` (±1), with `draw` the random offset inside the box (x along, z
    /// across): the box point, 80 % of the way to the nearest of `teammates` (empty slots
    /// skipped), then 7 m further along the line from the taker to that teammate. The box point
    /// itself when no teammate is left.
    static Engine::Vector3 AimPoint(const Engine::Vector3& targetGoal, float toGoalXDirection,
                                    const Engine::Vector2& draw, const Engine::Vector3& takerPosition,
                                    std::span<PlayerBase* const> teammates);
};

} // namespace Halvex::MatchEngine::Players::Behaviours
