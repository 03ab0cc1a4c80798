/*
 * Copies a tick's values into the record a player's behaviours share, and answers from it the
 * questions about ball, pitch and sides that derived behaviours ask. Until a behaviour is bound it
 * reads an empty context and has no player, so the ball questions answer false. SetBehaviour or
 * Bind must therefore run before those answers mean anything, and the stored spans must not be
 * read once the tick is over.
 */
#include "players/behaviours/BaseBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/TypeName.h"
#include "match/GoalNet.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/TickContext.h"
#include "players/playercontroller/IPlayerController.h"

#include <type_traits>

namespace Halvex::MatchEngine::Players::Behaviours {

void BehaviourContext::Store(const TickContext& tick) {
    // Raised on every Store, so a second Store within one tick looks like a new tick to whatever
    // keys on the serial.
    ++tickSerial;
    isInputControlled = tick.isInputControlled;
    time = tick.time;
    deltaTime = tick.deltaTime;
    fieldEndX = tick.fieldEndX;
    fieldEndY = tick.fieldEndY;
    matchStatus = tick.matchStatus;
    teamBehaviour = tick.teamBehaviour;
    offsideLine = tick.offsideLine;
    ourOffsideLine = tick.ourOffsideLine;
    // Handed the same objects tick after tick: a handle still naming the live object it points
    // at is that object's handle already, so only a change makes a new one.
    const auto keep = [](auto& ref, auto* target) {
        // The address alone is not enough: a new object can sit where a dead one was, so a handle
        // that is no longer alive is rebuilt. Two nulls count as unchanged.
        if (ref.GetUnchecked() != target || (target != nullptr && !ref.IsAlive())) {
            ref = std::remove_reference_t<decltype(ref)>(target);
        }
    };
    keep(ball, tick.ball);
    keep(goalNet, tick.goalNet);
    keep(targetGoalNet, tick.targetGoalNet);
    teammates = tick.teammates;
    opponents = tick.opponents;
}

const BehaviourContext& BehaviourContext::Empty() {
    static const BehaviourContext none;
    return none;
}

void BaseBehaviour::SetBehaviour(PlayerBase& player, const TickContext& tick) {
    // The values go into the player's own record, so other behaviours bound to it see the new tick
    // too; Bind keeps only its address.
    player.SharedTick().Store(tick);
    Bind(&player, player.SharedTick());
}

const std::string& BaseBehaviour::TypeName() const {
    return Engine::ShortTypeName(typeid(*this));
}

bool BaseBehaviour::IsRoughValidated() const {
    // Relies on the order of the enum: a value placed before WaitingForTeamGK counts as normal
    // play, one placed at or after it does not.
    return static_cast<int>(Tick().teamBehaviour) < static_cast<int>(Tactics::TeamBehaviour::WaitingForTeamGK);
}

bool BaseBehaviour::IsPositionInField(const Engine::Vector3& position, float margin) const {
    return position.x >= -margin && position.x <= static_cast<float>(Tick().fieldEndX) + margin &&
           position.z >= -margin && position.z <= static_cast<float>(Tick().fieldEndY) + margin;
}

void BaseBehaviour::KeepInField(Engine::Vector3& position) const {
    position.x = Engine::Clamp(position.x, 0.0f, static_cast<float>(Tick().fieldEndX));
    position.z = Engine::Clamp(position.z, 0.0f, static_cast<float>(Tick().fieldEndY));
}

bool BaseBehaviour::IsTheBallGoingOutside() const {
    const Balls::Ball* theBall = Tick().ball.Get();
    if (theBall == nullptr || player_ == nullptr) {
        return false;
    }
    const Engine::Vector3 velocity = theBall->Velocity();
    if (Engine::Magnitude(velocity) < GOING_OUTSIDE_MIN_SPEED) {
        return false;
    }
    // A straight-line estimate without gravity or drag. At 5 m/s along x from x = 90 on a 100 m
    // pitch, p.x is 105, so the ball is going out, and the player must be more than 15 + 12 = 27 m
    // from p for a true answer.
    const Engine::Vector3 flight = velocity * GOING_OUTSIDE_LOOK_AHEAD;
    const Engine::Vector3 p = theBall->Position() + flight;
    if (p.x >= 0.0f && p.x <= static_cast<float>(Tick().fieldEndX) && p.z >= 0.0f &&
        p.z <= static_cast<float>(Tick().fieldEndY)) {
        return false;
    }
    return Engine::Distance(player_->Position(), p) > Engine::Magnitude(flight) + GOING_OUTSIDE_REACH;
}

bool BaseBehaviour::ShouldIAttackWhenNotHoldingTheBall() const {
    const Balls::Ball* theBall = Tick().ball.Get();
    if (theBall == nullptr || player_ == nullptr) {
        return false;
    }
    const PlayerBase* holder = theBall->HolderPlayer;
    if (holder == player_) {
        return false;
    }
    if (holder != nullptr) {
        return holder->team == player_->team;
    }
    const PlayerBase* lastHolder = theBall->LastHolder;
    return lastHolder == nullptr || lastHolder->team == player_->team;
}

bool BaseBehaviour::KeeperOfSideHolds(bool ownSide) const {
    const Balls::Ball* theBall = Tick().ball.Get();
    if (theBall == nullptr || player_ == nullptr) {
        return false;
    }
    const PlayerBase* holder = theBall->HolderPlayer;
    // Comparing the team test with ownSide lets one expression serve both sides; a loose ball or
    // an outfield holder gives false for both.
    return holder != nullptr && holder->IsGK && holder->IsGKUntouchable &&
           (holder->team == player_->team) == ownSide;
}

bool BaseBehaviour::IsOurGoalKeeperHasTheBallWithProtection() const {
    return KeeperOfSideHolds(true);
}

bool BaseBehaviour::IsOpponentGoalKeeperHasTheBallWithProtection() const {
    return KeeperOfSideHolds(false);
}

bool BaseBehaviour::IsTracing() const {
    const PlayerController::IPlayerController* body =
        player_ != nullptr ? player_->PlayerController() : nullptr;
    return body != nullptr && body->IsDebuggerEnabled();
}

void BaseBehaviour::Log(std::string_view message) const {
    if (IsTracing()) {
        Engine::Log::Info("[{0}] -> {1}", TypeName(), message);
    }
}

} // namespace Halvex::MatchEngine::Players::Behaviours
