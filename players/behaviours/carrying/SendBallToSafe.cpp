#include "players/behaviours/carrying/SendBallToSafe.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "match/GameTeam.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

using Engine::Vector3;

bool SendBallToSafe::Behave(bool isAlreadyActive) {
    PlayerBase* me = Player();
    if (me == nullptr || !me->IsHoldingBall) {
        return false;
    }
    const float ballProgress = me->team != nullptr ? me->team->BallProgress : 0.0f;
    const float teamDensity = me->team != nullptr ? me->team->TeamDensity : 0.0f;
    // The density is an x coordinate and the progress a share of the length, so this only
    // refuses with the side's density point within a metre of x = 0; kept as the side plays it.
    if (ballProgress > maxBallProgress || teamDensity < ballProgress) {
        return false;
    }
    const Vector3 position = me->Position();
    const int half = Tick().fieldEndY / 2;
    if (position.z < static_cast<float>(half - X_SIZE) || position.z > static_cast<float>(half + X_SIZE)) {
        return false;
    }
    if (!isAlreadyActive) {
        const float angle = Engine::Random::Range(ANGLE_MIN, ANGLE_MAX);
        const Vector3 direction =
            Engine::Rotate(Engine::AngleAxis(angle, Vector3(0.0f, 1.0f, 0.0f)), me->GoalDirection());
        const float distance = Engine::Random::Range(sendAwayPowerMin, sendAwayPowerMax);
        targetSendAwayPosition = position + direction * distance;
    }
    if (me->LookTo(Tick().deltaTime, targetSendAwayPosition - position)) {
        me->Cross(targetSendAwayPosition);
    }
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
