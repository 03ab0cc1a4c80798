/*
 * Keeps the referee near the ball: each frame processes his body's movement, then either stops him
 * or sends him to a point worked out from the ball and the pitch centre and turns him to the ball.
 * The target is static and depends on its arguments alone.
 */
#include "players/referee/MiddleReferee.h"

#include "engine/core/Math.h"
#include "match/MatchStatus.h"
#include "match/balls/Ball.h"

namespace Halvex::MatchEngine::Players::Referee {

Engine::Vector3 MiddleReferee::TargetPosition(int fieldEndX, int fieldEndY,
                                              const Engine::Vector3& ballPosition) {
    const int halfWidth = fieldEndY / 2;
    const Engine::Vector3 centre(static_cast<float>(fieldEndX / 2), 0.0f, static_cast<float>(halfWidth));
    // On the centre spot there is no way toward it: he stays level with the ball.
    const Engine::Vector3 direction = Engine::Normalized(centre - ballPosition);
    // On a pitch of 100 by 60 a ball at (80, 0, 30) gives the direction (-1, 0, 0) and the point
    // (60, 0, 30). A ball exactly on the middle line counts as the upper side, so z becomes 40. A
    // ball closer than 20 m to the centre puts the point beyond it.
    Engine::Vector3 target = ballPosition + direction * REFEREE_BALL_DISTANCE;
    target.z += ballPosition.z >= static_cast<float>(halfWidth) ? HORIZONTAL_DISTANCE_BY_BALL_Z_POSITION
                                                                : -HORIZONTAL_DISTANCE_BY_BALL_Z_POSITION;
    return target;
}

void MiddleReferee::RefereeBehave(int fieldEndX, int fieldEndY, std::uint32_t matchFlags, float deltaTime,
                                  float /*homeTeamOffSideLine*/, float /*awayTeamOffSideLine*/,
                                  Balls::Ball* ball) {
    ProcessMovement(0.0f, deltaTime);
    if (!HasFlag(matchFlags, MatchStatus::Playing) || ball == nullptr) {
        Stop(deltaTime);
        return;
    }
    MoveTo(deltaTime, TargetPosition(fieldEndX, fieldEndY, ball->Position()), false,
           PlayerController::MovementType::Normal);
    FocusToBall(deltaTime, *ball);
}

} // namespace Halvex::MatchEngine::Players::Referee
