#pragma once
/// A small match for the statistics: three players a side with cards numbered 0..2 (home) and
/// 11..13 (away), the first of each side the keeper, listed in the match's player list, and a
/// statistics manager over their numbers.

#include "framework/database/PlayerEntry.h"
#include "framework/engineoptions/PlayerSkillCurves.h"
#include "match/MatchPlayer.h"
#include "match/statistics/StatisticsManager.h"
#include "tests/match/MatchFixture.h"

#include <memory>
#include <vector>

namespace Halvex::Tests {

class StatisticsFixture : public MatchFixture {
protected:
    StatisticsFixture();
    void TearDown() override;

    /// Makes the manager over the listed ids (the six players' numbers by default).
    void MakeStatistics(std::vector<int> listed = {0, 1, 2, 11, 12, 13});
    /// The player carrying match number `id`.
    Halvex::MatchEngine::Players::PlayerBase* P(int id) const;

    std::vector<Halvex::MatchEngine::Players::PlayerBase*> homePlayers;
    std::vector<Halvex::MatchEngine::Players::PlayerBase*> awayPlayers;
    std::unique_ptr<Halvex::MatchEngine::Statistics::StatisticsManager> stats;
};

} // namespace Halvex::Tests
