#pragma once
/// How a side's players read the tactics they play now: the side's formation tactics
/// (`MatchTeam.TeamTactics`) with its current preset (`MatchTeam.TacticPresetType`). Every
/// reader goes through here, so the side that has no set-up or no tactics yet reads "none"
/// instead of following a null pointer.
///
///     const BehaviourPreset* preset = Tactics::CurrentTacticSettings(*player.team, teamBehaviour);
///     int chasers = Tactics::HowManyPlayersWillChaseTheBall(*player.team, teamBehaviour);

#include "match/tactics/TacticEnums.h"

namespace Halvex::MatchEngine {
class GameTeam;
}

namespace Halvex::MatchEngine::Tactics {

class TeamTactics;
struct BehaviourPreset;

/// The side's formation tactics; null before the side is set up or when its set-up has none.
/// Valid as long as the side's match set-up.
const TeamTactics* TacticsOf(const GameTeam& side);

/// The side's current preset: ParameterCount before one is chosen (and without a set-up),
/// which plays the preset table's first entry.
TacticPresetTypes CurrentTacticPreset(const GameTeam& side);

/// `TeamTactics.GetTacticSettings(current preset, teamBehaviour)` of the side; null without
/// tactics.
const BehaviourPreset* CurrentTacticSettings(const GameTeam& side, TeamBehaviour teamBehaviour);

/// The current preset's chaser count at the side's `BallProgress`
/// (`BehaviourPreset.HowManyPlayersWillChaseTheBall`); 0 (nobody chases) without tactics.
int HowManyPlayersWillChaseTheBall(const GameTeam& side, TeamBehaviour teamBehaviour);

/// `TeamTactics.RollPassAndRunChance` at the side's `BallProgress`; false without tactics.
bool RollPassAndRunChance(const GameTeam& side);

} // namespace Halvex::MatchEngine::Tactics
