/*
 * Supplies the steps shared by the formation behaviours: smooth the target, pick a pace from the
 * distance, walk there watching the ball. The stored target is the only state, and it starts at
 * zero, so a spot must be set before walking or the player heads for the origin.
 */
#include "players/behaviours/positioning/AbstractTacticalPositioning.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

namespace {
constexpr float ZERO_TARGET = 1e-5f;
}

void AbstractTacticalPositioning::SetTargetPosition(const Engine::Vector3& value) {
    if (Engine::Magnitude(m_TargetPosition) <= ZERO_TARGET) {
        m_TargetPosition = value;
        return;
    }
    // With a tick of 0.02 s and a rate of 1, a 10 m gap shrinks by 0.2 m. The clamp stops a long
    // tick from overshooting the spot.
    const float rate = Engine::Random::Range(TARGET_POSITION_MIN_LERP_SPEED, TARGET_POSITION_MAX_LERP_SPEED);
    m_TargetPosition = Engine::Lerp(m_TargetPosition, value, Engine::Clamp01(Tick().deltaTime * rate));
}

PlayerController::MovementType AbstractTacticalPositioning::RequiredMovementType(const Engine::Vector3& start,
                                                                                 const Engine::Vector3& end) {
    const float distance = Engine::Distance(start, end);
    // Both bounds are strict: exactly 4 m gives Normal and exactly 2 m gives Relax.
    if (distance > BEST_HE_CAN_DO_DISTANCE) {
        return PlayerController::MovementType::BestHeCanDo;
    }
    if (distance > NORMAL_DISTANCE) {
        return PlayerController::MovementType::Normal;
    }
    return PlayerController::MovementType::Relax;
}

void AbstractTacticalPositioning::WalkToTarget(PlayerBase& player, PlayerController::MovementType movement,
                                               float avoidanceDistance, Balls::Ball& theBall) {
    if (player.CaughtInOffside) {
        movement = PlayerController::MovementType::Relax;
    }
    // Works on a copy, so a detour around teammates never leaks into the smoothed target.
    Engine::Vector3 target = m_TargetPosition;
    if (avoidanceDistance > 0.0f) {
        player.AvoidMarkers(Tick().teammates, target, avoidanceDistance);
    }
    player.MoveTo(Tick().deltaTime, target, false, movement);
    player.FocusToBall(Tick().deltaTime, theBall);
}

} // namespace Halvex::MatchEngine::Players::Behaviours
