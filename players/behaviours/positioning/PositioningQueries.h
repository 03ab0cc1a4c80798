#pragma once
/// What the positioning behaviours ask of the tick the side handed them: who holds the ball and
/// where the player's formation spot lies. Each answer reads the behaviour's stored context
/// (`BaseBehaviour::SetBehaviour`), so it is valid for the current tick only.

#include "engine/core/MathTypes.h"
#include "match/tactics/TacticEnums.h"

#include <optional>

namespace Shared {
class Curve;
}

namespace Halvex::MatchEngine::Players {
class PlayerBase;
}

namespace Halvex::MatchEngine::Players::Behaviours {

class BaseBehaviour;

/// The ball has a holder and he plays for the behaviour's player's side.
bool TeammateHasTheBall(const BaseBehaviour& behaviour);

/// The player's formation spot (`PlayerBase::GetFieldPosition`) for `teamBehaviour`, with the
/// ball's current position, the tick's pitch and offside line and both goals. None when the
/// tick lacks the player, the ball or a goal.
std::optional<Engine::Vector3> FormationSpot(const BaseBehaviour& behaviour, bool teammateHasTheBall,
                                             Tactics::TeamBehaviour teamBehaviour,
                                             const PlayerBase* markingTarget);

/// The ball progress of the player's side (0 at its own goal line, 1 at the other); 0 without
/// a side.
float SideBallProgress(const BaseBehaviour& behaviour);

/// Moves the player to his formation spot for `waitingBehaviour` (a keeper holding the ball:
/// nobody's ball, marking nobody) at the pace `paceByDistance` gives for his distance to it,
/// rounded half to even, and turns him to the ball. False when the tick lacks what the spot
/// needs.
bool WaitForTheKeeper(const BaseBehaviour& behaviour, Tactics::TeamBehaviour waitingBehaviour,
                      const Shared::Curve& paceByDistance);

} // namespace Halvex::MatchEngine::Players::Behaviours
