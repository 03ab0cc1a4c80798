#pragma once
/// How many players a side sends after the ball: the chasers of a loose ball and the pressers
/// of an opponent holder both read it.

#include "match/tactics/TacticEnums.h"

namespace Halvex::MatchEngine {
class GameTeam;
}

namespace Halvex::MatchEngine::Players::Behaviours {

/// The chaser count of `side`'s current behaviour preset (its tactic asset, its match team's
/// preset type and `teamBehaviour`) at the side's ball progress, rounded half to even. May be
/// negative when the authored curve is. Without a side, or a side without its tactic asset,
/// the nearest player alone chases (1).
int HowManyPlayersWillChaseTheBall(const GameTeam* side, Tactics::TeamBehaviour teamBehaviour);

} // namespace Halvex::MatchEngine::Players::Behaviours
