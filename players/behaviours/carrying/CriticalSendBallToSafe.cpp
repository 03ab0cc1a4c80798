/*
 * Clears the ball under pressure in two steps: a fresh call looks for a close opponent and draws
 * the clearance point, then this and the following calls turn to it and cross. The point is kept
 * in targetSendAwayPosition, so it does not shift during the turn. Possession and ball progress
 * are tested on every call, the opponent only on a fresh one.
 */
#include "players/behaviours/carrying/CriticalSendBallToSafe.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "match/GameTeam.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

using Engine::Vector3;

namespace {

const Vector3 UP{0.0f, 1.0f, 0.0f};

// Drops the height before normalizing; a purely vertical vector has no direction left, which
// ClearanceDirection tests for as length 0.
Vector3 Flat(const Vector3& v) {
    return Engine::Normalized(Vector3(v.x, 0.0f, v.z));
}

} // namespace

Vector3 CriticalSendBallToSafe::ClearanceDirection(const Vector3& attack, const Vector3& facing) {
    const Vector3 a = Flat(attack);
    Vector3 f = Flat(facing);
    if (Engine::SqrMagnitude(f) == 0.0f) {
        f = a;
    }
    // Halfway between opposite ways has no shorter arc: take the clockwise quarter.
    if (Engine::Dot(a, f) < -0.9999f) {
        // The limit of -0.9999 is reached at about 179.2 degrees apart, so nearly opposite ways
        // come here too.
        return Engine::Rotate(Engine::AngleAxis(90.0f, UP), a);
    }
    // A facing 90 degrees off the attack gives a way 45 degrees from each.
    return Engine::Forward(Engine::Slerp(Engine::LookRotation(a, UP), Engine::LookRotation(f, UP), 0.5f));
}

bool CriticalSendBallToSafe::Behave(bool isAlreadyActive) {
    PlayerBase* me = Player();
    if (me == nullptr || !me->IsHoldingBall) {
        return false;
    }
    const float ballProgress = me->team != nullptr ? me->team->BallProgress : 0.0f;
    if (ballProgress > maxBallProgress) {
        return false;
    }
    const Vector3 position = me->Position();
    if (!isAlreadyActive) {
        bool pressed = false;
        for (const PlayerBase* opponent : Tick().opponents) {
            if (opponent != nullptr && opponent->IsPhysicsEnabled() &&
                Engine::Distance(opponent->Position(), position) < RISK_AREA) {
                pressed = true;
                break;
            }
        }
        if (!pressed) {
            return false;
        }
        // Without a body the attack direction stands in for the facing, and the halfway rotation
        // is then that same direction.
        const auto* body = me->PlayerController();
        const Vector3 facing = body != nullptr ? body->Forward() : me->GoalDirection();
        const float distance = Engine::Random::Range(sendAwayPowerMin, sendAwayPowerMax);
        targetSendAwayPosition = position + ClearanceDirection(me->GoalDirection(), facing) * distance;
    }
    if (me->LookTo(Tick().deltaTime, targetSendAwayPosition - position)) {
        me->Cross(targetSendAwayPosition);
    }
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
