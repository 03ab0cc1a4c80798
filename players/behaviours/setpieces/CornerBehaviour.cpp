/*
 * Chooses where a corner goes and orders the cross until it is accepted. The aim is drawn once on
 * a fresh scan and kept in target, so repeated attempts go to the same point. AimPoint itself is
 * free of randomness and state: the draw comes in as a parameter.
 */
#include "players/behaviours/setpieces/CornerBehaviour.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

using Engine::Vector3;

Vector3 CornerBehaviour::AimPoint(const Vector3& targetGoal, float toGoalXDirection,
                                  const Engine::Vector2& draw, const Vector3& takerPosition,
                                  std::span<PlayerBase* const> teammates) {
    // For a goal at x 50 attacked along +1 the box centre is x 40.85, and a draw of -8 along the
    // pitch puts the aim at x 32.85.
    const Vector3 basePoint = targetGoal - TO_PENALTY_BOX * Vector3(toGoalXDirection, 0.0f, 0.0f);
    Vector3 aim = basePoint + Vector3(draw.x, 0.0f, draw.y);
    const PlayerBase* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const PlayerBase* p : teammates) {
        if (p == nullptr) {
            continue;
        }
        const float d = Engine::Distance(p->Position(), aim);
        // The strict comparison keeps the earlier teammate on a tie.
        if (nearest == nullptr || d < nearestDistance) {
            nearest = p;
            nearestDistance = d;
        }
    }
    if (nearest == nullptr) {
        return aim;
    }
    const Vector3 mate = nearest->Position();
    // With the aim at x 40 and the teammate at x 30, the share of 0.8 gives x 32.
    aim = Engine::Lerp(aim, mate, TO_TARGET);
    // Normalising makes the push 7 m long however far the teammate stands from the taker.
    aim += Engine::Normalized(mate - takerPosition) * DIRECTION_MULTIPLIER;
    return aim;
}

bool CornerBehaviour::Behave(bool isAlreadyActive) {
    PlayerBase* taker = Player();
    if (taker == nullptr || !taker->IsCornerHolder) {
        return false;
    }
    if (!isAlreadyActive) {
        // Along first, then across, as the box's extents are given.
        const float along = Engine::Random::Range(-cornerBox.x, cornerBox.x);
        const float across = Engine::Random::Range(-cornerBox.y, cornerBox.y);
        target = AimPoint(taker->TargetGoalNet, taker->toGoalXDirection, Engine::Vector2(along, across),
                          taker->Position(), Tick().teammates);
        Engine::Log::Info("Corner target is {0}", target);
    }
    if (taker->Cross(target)) {
        // The chase is handed over at the contact frame: while the taker still holds the ball
        // an unconditional chase would end at once.
        taker->chasersAfterKick.clear();
        // The list was emptied first, so chasers of an earlier kick are not carried over.
        for (PlayerBase* mate : Tick().teammates) {
            if (mate != nullptr && mate->PlayerFieldProgress > CHASE_FIELD_PROGRESS) {
                taker->chasersAfterKick.push_back(mate);
            }
        }
    }
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
