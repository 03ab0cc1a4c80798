/*
 * Walks a player who has been caught offside sideways to the ball's path, with a new target worked
 * out from his current position on each tick.
 */
#include "players/behaviours/positioning/IsInOffsideBehaviour.h"

#include "engine/core/Math.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool IsInOffsideBehaviour::Behave(bool isAlreadyActive) {
    (void)isAlreadyActive;
    PlayerBase* player = Player();
    const Balls::Ball* theBall = Tick().ball.Get();
    if (player == nullptr || theBall == nullptr || !player->CaughtInOffside) {
        return false;
    }
    const Engine::Vector3 v = Engine::Normalized(theBall->Velocity());
    const Engine::Vector3 me = player->Position();
    // For a ball travelling toward larger x, v is (1, 0, 0): the upper half gets (0, 0, -1), the
    // lower half (0, 0, 1).
    const Engine::Vector3 across = me.z > static_cast<float>(Tick().fieldEndY / 2) ? Engine::Vector3(v.z, v.y, -v.x)
                                                                            : Engine::Vector3(-v.z, v.y, v.x);
    Engine::Vector3 target = me + across * STEP;
    // Corrects target in place, so it must run before MoveTo.
    KeepInField(target);
    player->MoveTo(Tick().deltaTime, target, true, PlayerController::MovementType::Relax);
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
