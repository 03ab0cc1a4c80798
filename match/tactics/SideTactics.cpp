/*
 * Answers questions about a side's current tactics behind null checks, so each function has a
 * fallback for a side without a set-up: null, ParameterCount, 0 or false.
 */
#include "match/tactics/SideTactics.h"

#include "match/GameTeam.h"
#include "match/MatchTeam.h"
#include "match/tactics/BehaviourPreset.h"
#include "match/tactics/TeamTactics.h"

namespace Halvex::MatchEngine::Tactics {

const TeamTactics* TacticsOf(const GameTeam& side) {
    return side.Team ? side.Team->TeamTactics.get() : nullptr;
}

TacticPresetTypes CurrentTacticPreset(const GameTeam& side) {
    return side.Team ? side.Team->TacticPresetType : TacticPresetTypes::ParameterCount;
}

const BehaviourPreset* CurrentTacticSettings(const GameTeam& side, TeamBehaviour teamBehaviour) {
    const TeamTactics* tactics = TacticsOf(side);
    // GetTacticSettings throws when the manager tactics are missing, so they are checked first and
    // the caller gets null instead.
    if (tactics == nullptr || !tactics->managerTactics) {
        return nullptr;
    }
    return &tactics->GetTacticSettings(CurrentTacticPreset(side), teamBehaviour);
}

int HowManyPlayersWillChaseTheBall(const GameTeam& side, TeamBehaviour teamBehaviour) {
    const BehaviourPreset* preset = CurrentTacticSettings(side, teamBehaviour);
    return preset != nullptr ? preset->HowManyPlayersWillChaseTheBall(side.BallProgress) : 0;
}

bool RollPassAndRunChance(const GameTeam& side) {
    const TeamTactics* tactics = TacticsOf(side);
    // Without tactics the && stops early, and no number is drawn from the random source.
    return tactics != nullptr && tactics->RollPassAndRunChance(side.BallProgress);
}

} // namespace Halvex::MatchEngine::Tactics
