/*
 * Builds two sides of three, gives each player a numbered card, lists them all in the match and
 * makes the statistics manager a test asks for.
 */
#include "tests/match/statistics/StatisticsFixture.h"

namespace Halvex::Tests {

using namespace Halvex::MatchEngine;

namespace {
void GiveCards(const std::vector<Players::PlayerBase*>& players, int firstId) {
    EngineOptions::PlayerSkillCurves curves;
    for (size_t i = 0; i < players.size(); ++i) {
        auto entry = std::make_shared<Database::PlayerEntry>();
        entry->id = firstId + static_cast<int>(i);
        entry->Name = "Player " + std::to_string(entry->id);
        const Data::Positions position = i == 0 ? Data::Positions::GK : Data::Positions::ST;
        players[i]->matchPlayer =
            std::make_shared<MatchPlayer>(static_cast<int>(i) + 1, entry, position, curves);
    }
}
} // namespace

StatisticsFixture::StatisticsFixture() {
    homePlayers = Players(*home, {2.0f, 30.0f, 40.0f});
    awayPlayers = Players(*away, {98.0f, 70.0f, 60.0f});
    GiveCards(homePlayers, 0);
    GiveCards(awayPlayers, 11);
    MatchManager::AllPlayers = homePlayers;
    MatchManager::AllPlayers.insert(MatchManager::AllPlayers.end(), awayPlayers.begin(), awayPlayers.end());
}

void StatisticsFixture::TearDown() {
    // Dropped before the base takes down the match and the ball it was given.
    stats.reset();
    MatchManager::AllPlayers.clear();
    MatchFixture::TearDown();
}

void StatisticsFixture::MakeStatistics(std::vector<int> listed) {
    // The old manager must go first: make_unique would otherwise build the new one while the old
    // is live, which is logged as an undisposed manager.
    stats.reset();
    stats = std::make_unique<Statistics::StatisticsManager>(listed, ball);
}

Players::PlayerBase* StatisticsFixture::P(int id) const {
    // Away ids start at 11, so P(12) is awayPlayers[1].
    return id < 11 ? homePlayers.at(id) : awayPlayers.at(id - 11);
}

} // namespace Halvex::Tests
