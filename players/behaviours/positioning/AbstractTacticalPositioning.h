#pragma once
/// The base of the formation-spot behaviours: the target they walk to follows the tactic's spot
/// smoothly, so a spot that jumps (a new preset, the ball switching sides) turns into a glide
/// instead of a sudden change of run. The first spot after the start is taken at once.

#include "engine/core/MathTypes.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/playercontroller/MovementType.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class AbstractTacticalPositioning : public BaseBehaviour {
public:
    /// Bounds of the random share per second by which the target glides toward a new spot.
    static constexpr float TARGET_POSITION_MIN_LERP_SPEED = 0.5f;
    static constexpr float TARGET_POSITION_MAX_LERP_SPEED = 1.5f;
    /// Metres beyond which a player runs flat out, and beyond which he runs at all.
    static constexpr float BEST_HE_CAN_DO_DISTANCE = 4.0f;
    static constexpr float NORMAL_DISTANCE = 2.0f;

    bool MayRest() const override { return true; }

    /// The smoothed target (zero before the first spot).
    const Engine::Vector3& TargetPosition() const { return m_TargetPosition; }
    /// Takes `value` at once while the stored target is (within 1e-5 m of) zero; otherwise
    /// moves the stored target toward it by `deltaTime` × a random rate in [0.5, 1.5] (one
    /// draw), at most all the way.
    void SetTargetPosition(const Engine::Vector3& value);

    /// BestHeCanDo beyond 4 m, Normal beyond 2 m, else Relax.
    static PlayerController::MovementType RequiredMovementType(const Engine::Vector3& start,
                                                               const Engine::Vector3& end);

protected:
    AbstractTacticalPositioning() = default;

    /// Walks `player` toward the stored target at `movement` (a walk while he is caught
    /// offside), bending the way around teammates within `avoidanceDistance` metres when it is
    /// above 0, with his eyes on the ball.
    void WalkToTarget(PlayerBase& player, PlayerController::MovementType movement, float avoidanceDistance,
                      Balls::Ball& theBall);

private:
    Engine::Vector3 m_TargetPosition{0.0f};
};

} // namespace Halvex::MatchEngine::Players::Behaviours
