/*
 * Decides whether the ball holder may shoot from where he stands, by measuring how flat his view
 * of the goal posts is. The angle is only worked out close to the goal line and away from the
 * goal's middle; elsewhere a shot is allowed.
 */
#include "players/behaviours/attacking/AbstractShootingBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "match/GoalNet.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <cmath>

namespace Halvex::MatchEngine::Players::Behaviours {

namespace {

Engine::Vector3 PostPosition(const Engine::Ref<Engine::Object>& post, const GoalNet& goalNet) {
    const Engine::Object* object = post.Get();
    return object != nullptr ? object->GetTransform().Position() : goalNet.Position();
}

} // namespace

bool AbstractShootingBehaviour::IsBallHolder() const {
    const Balls::Ball* b = Tick().ball.Get();
    return b != nullptr && Player() != nullptr && b->HolderPlayer == Player();
}

// Reads the player without a null check, so a player must be bound; CanShoot tests that first.
float AbstractShootingBehaviour::AngleToGoal(const GoalNet& goalNet) const {
    const Engine::Vector3 position = Player()->Position();
    const Engine::Vector3 attack = Player()->GoalDirection();
    return std::min(Engine::Angle(attack, PostPosition(goalNet.leftLimit, goalNet) - position),
                    Engine::Angle(attack, PostPosition(goalNet.rightLimit, goalNet) - position));
}

bool AbstractShootingBehaviour::CanShoot() const {
    const GoalNet* goal = Tick().targetGoalNet.Get();
    if (goal == nullptr || Player() == nullptr) {
        return false;
    }
    const Engine::Vector3 d = Player()->Position() - goal->Position();
    // Both limits are compared with plain metres, not squares. With the attack along x and a post
    // 3.5 m from the middle, a player 10 m across and 1 m out sees the near post at about 81° and
    // is refused; 2 m out it is about 73° and he may shoot.
    if (std::abs(d.z) > MIN_Z_DISTANCE_SQR_TO_ANGLE_CHECK &&
        std::abs(d.x) <= MAX_X_DISTANCE_SQR_TO_ANGLE_CHECK && AngleToGoal(*goal) > MAX_ANGLE) {
        Engine::Log::Info("Cannot shoot.");
        return false;
    }
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
