/*
 * Sends one player to a free spot near the teammate on the ball. On a fresh scan Behave goes
 * through StartRun, which settles in turn whether this player is the one to go and which spot he
 * takes, and stores the result in targetPosition. Later ticks skip that choice and keep moving to
 * the stored spot, so an active call relies on an earlier successful start. StartRun uses player
 * and ball unchecked because Behave has tested both before calling it.
 */
#include "players/behaviours/positioning/BecomeAPassOptionBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/StableSort.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/World.h"
#include "match/Tags.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <cmath>

namespace Halvex::MatchEngine::Players::Behaviours {

bool BecomeAPassOptionBehaviour::IsInBounds(const Engine::Vector3& position) const {
    return position.x > 0.0f && position.x < static_cast<float>(Tick().fieldEndX) && position.z >= 0.0f &&
           position.z < static_cast<float>(Tick().fieldEndY);
}

bool BecomeAPassOptionBehaviour::IsFree(const Engine::Vector3& spot, const PlayerBase& holder) {
    Engine::World* world = Engine::World::Active();
    if (world == nullptr) {
        return false;
    }
    // Only the cases of no hit, one hit and more than one matter below, so the buffer's limit of
    // 10 colliders cannot change the answer.
    const int hits =
        Engine::Physics::For(*world).OverlapBox(spot, BOX_CAST_SIZE_FOR_CHECK, Engine::IDENTITY_ROTATION,
                                                Engine::Physics::MaskOfLayers({Tags::PLAYER_LAYER}), m_alloc);
    if (hits == 0) {
        return true;
    }
    const PlayerController::IPlayerController* holderBody = holder.PlayerController();
    const Engine::Physics::Collider* holderCollider =
        holderBody != nullptr ? holderBody->BodyCollider() : nullptr;
    return hits == 1 && holderCollider != nullptr && m_alloc[0].Get() == holderCollider;
}

bool BecomeAPassOptionBehaviour::StartRun() {
    PlayerBase* player = Player();
    const Balls::Ball& theBall = *Tick().ball.Get();
    const PlayerBase* holder = theBall.HolderPlayer;
    // The cooldown test is strict: after a start at 42 s the next one is possible only once the
    // time is past 52 s.
    if (holder == nullptr || holder->team != player->team || Tick().time <= nextPassOption) {
        return false;
    }

    const Engine::Vector3 holderPosition = holder->Position();
    const PlayerBase* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const PlayerBase* teammate : Tick().teammates) {
        if (teammate == nullptr || teammate == holder || teammate->IsGK) {
            continue;
        }
        const Engine::Vector3 position = teammate->Position();
        const float distance = Engine::Distance(position, holderPosition);
        // With the holder at x 50, a teammate 20 m away at x 58 drops out because 8 m along x is
        // too little; at x 62 he stays in. Exactly 15 m counts, exactly 35 m does not.
        if (distance < MIN_DISTANCE_FOR_PASS_OPTION || distance >= MAX_DISTANCE_FOR_PASS_OPTION ||
            std::fabs(position.x - holderPosition.x) <= MIN_X_DIFFERENCE) {
            continue;
        }
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = teammate;
            nearestDistance = distance;
        }
    }
    // Each player works out the same nearest candidate and only that one carries on. This also
    // covers an empty field of candidates, since nearest is then null and player is not.
    if (nearest != player) {
        return false;
    }

    // The three spots nearest the player first; those off the pitch drop out afterwards, so a
    // player near a touchline may have fewer to try.
    std::array<Engine::Vector3, DIRECTION_COUNT> spots{};
    // The directions are not unit vectors on the diagonals: for a holder at (50, 0, 30) the
    // straight spot (60, 0, 30) is 10 m away, the diagonal (60, 0, 40) about 14.1 m.
    std::transform(DIRECTIONS.begin(), DIRECTIONS.end(), spots.begin(),
                   [&](const Engine::Vector3& d) { return holderPosition + d * RANGE_FOR_PASS_OPTION; });
    const Engine::Vector3 me = player->Position();
    // The sort must be stable so that equally near spots keep the order of DIRECTIONS. A player on
    // the holder's own z is as far from the +z diagonal as from the -z one, and the +z one comes
    // first.
    Engine::StableSort(spots.begin(), spots.end(), [&](const Engine::Vector3& a, const Engine::Vector3& b) {
        return Engine::Distance(a, me) < Engine::Distance(b, me);
    });
    for (int i = 0; i < SLOTS_TRIED; ++i) {
        const Engine::Vector3& spot = spots[static_cast<std::size_t>(i)];
        if (!IsInBounds(spot) || !IsFree(spot, *holder)) {
            continue;
        }
        Engine::Log::Info("[BECOMEAPASSOPTION] Become a pass option started.");
        targetPosition = spot;
        // Counted from the start and not from the arrival, so a run that ends early still uses up
        // the delay.
        nextPassOption = Tick().time + PASS_OPTION_DELAY_AS_SECONDS;
        player->CurrentAct = Enums::Acts::BecomeAPassOption;
        return true;
    }
    return false;
}

bool BecomeAPassOptionBehaviour::Behave(bool isAlreadyActive) {
    PlayerBase* player = Player();
    if (player == nullptr || Tick().ball.Get() == nullptr || player->IsHoldingBall) {
        return false;
    }
    if (!isAlreadyActive && !StartRun()) {
        return false;
    }
    if (player->IsInOffside || IsTheBallGoingOutside()) {
        return false;
    }
    // Bends targetPosition itself, so the next tick carries on from the bent point and not from
    // the spot first chosen.
    player->AvoidMarkers(Tick().teammates, targetPosition, AVOIDANCE_DISTANCE);
    // MoveTo answers true on arrival, the reverse of what Behave reports: still running gives
    // true, arrived gives false and ends the run.
    if (!player->MoveTo(Tick().deltaTime, targetPosition, false, PlayerController::MovementType::BestHeCanDo)) {
        return true;
    }
    Engine::Log::Info("[BECOMEAPASSOPTION] Become a pass option reached.");
    return false;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
