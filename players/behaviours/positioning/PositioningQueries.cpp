/*
 * Answers the positioning behaviours' shared questions from the tick stored in the behaviour, and
 * keeps no state of its own. FormationSpot gathers the tick's data and leaves the geometry to the
 * player; its empty result stands for missing input. WaitForTheKeeper builds on it and turns the
 * spot into a movement order and a turn to the ball.
 */
#include "players/behaviours/positioning/PositioningQueries.h"

#include "engine/core/Math.h"
#include "framework/shared/Curve.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/behaviours/BaseBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool TeammateHasTheBall(const BaseBehaviour& behaviour) {
    const Balls::Ball* ball = behaviour.Tick().ball.Get();
    const PlayerBase* player = behaviour.Player();
    // Sides are compared by pointer, so both players must refer to the same team object. A loose
    // ball answers false.
    return ball != nullptr && player != nullptr && ball->HolderPlayer != nullptr &&
           ball->HolderPlayer->team == player->team;
}

std::optional<Engine::Vector3> FormationSpot(const BaseBehaviour& behaviour, bool teammateHasTheBall,
                                             Tactics::TeamBehaviour teamBehaviour,
                                             const PlayerBase* markingTarget) {
    PlayerBase* player = behaviour.Player();
    const Balls::Ball* ball = behaviour.Tick().ball.Get();
    const GoalNet* goalNet = behaviour.Tick().goalNet.Get();
    const GoalNet* targetGoalNet = behaviour.Tick().targetGoalNet.Get();
    if (player == nullptr || ball == nullptr || goalNet == nullptr || targetGoalNet == nullptr) {
        return std::nullopt;
    }
    return player->GetFieldPosition(teammateHasTheBall, teamBehaviour, behaviour.Tick().fieldEndX,
                                    behaviour.Tick().fieldEndY, ball->Position(), markingTarget,
                                    behaviour.Tick().offsideLine, *goalNet, *targetGoalNet);
}

float SideBallProgress(const BaseBehaviour& behaviour) {
    const PlayerBase* player = behaviour.Player();
    return player != nullptr && player->team != nullptr ? player->team->BallProgress : 0.0f;
}

bool WaitForTheKeeper(const BaseBehaviour& behaviour, Tactics::TeamBehaviour waitingBehaviour,
                      const Shared::Curve& paceByDistance) {
    const auto spot = FormationSpot(behaviour, false, waitingBehaviour, nullptr);
    if (!spot) {
        return false;
    }
    // A spot exists only when player and ball do, so both are dereferenced below without another
    // check.
    PlayerBase& player = *behaviour.Player();
    // Half to even means a curve value of 0.5 gives pace 0 and 1.5 gives pace 2.
    const int pace =
        Engine::RoundToIntHalfEven(paceByDistance.Evaluate(Engine::Distance(player.Position(), *spot)));
    // The curves run from 0 to 2, the three paces.
    const auto movement = static_cast<PlayerController::MovementType>(pace);
    player.MoveTo(behaviour.Tick().deltaTime, *spot, false, movement);
    // Comes after a MoveTo that does not turn the body, so the player can walk one way and watch
    // the ball.
    player.FocusToBall(behaviour.Tick().deltaTime, *behaviour.Tick().ball.Get());
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
