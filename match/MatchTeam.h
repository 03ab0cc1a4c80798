#pragma once
/// One side's set-up for a match, built by the match manager: the team record, the formation,
/// the starting eleven's cards in formation slot order, the tactic asset, the current tactic
/// preset, the kit choice and the computer level.

#include "framework/data/AILevel.h"
#include "framework/data/Formations.h"
#include "match/MatchPlayer.h"
#include "match/tactics/TacticEnums.h"

#include <memory>
#include <vector>

namespace Halvex::Database {
class TeamEntry;
}
namespace Halvex::MatchEngine::Tactics {
class TeamTactics;
}

namespace Halvex::MatchEngine {

struct MatchTeam {
    std::shared_ptr<Database::TeamEntry> Team;
    Data::Formations Formation = Data::Formations::_4_4_2;
    /// The starting eleven in formation slot order (a side uses at most the first 11).
    std::vector<std::shared_ptr<MatchPlayer>> Players;
    /// The formation's tactic asset; none until the match manager finds it.
    std::shared_ptr<Tactics::TeamTactics> TeamTactics;
    /// ParameterCount until a preset is chosen.
    Tactics::TacticPresetTypes TacticPresetType = Tactics::TacticPresetTypes::ParameterCount;
    /// False: the team's home kit; true: its away kit.
    bool Kit = false;
    /// The computer's level for this side; the user's own side plays at Legendary.
    Data::AILevel AILevel = Data::AILevel::Amateur;
};

} // namespace Halvex::MatchEngine
