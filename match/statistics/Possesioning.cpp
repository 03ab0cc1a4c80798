/*
 * Adds each step's delta time to one side's running total, then rebuilds both percentages from the
 * totals. A step that credits nobody returns early and leaves totals and shares as they were.
 */
#include "match/statistics/Possesioning.h"

#include "engine/core/Time.h"
#include "match/balls/Ball.h"
#include "match/statistics/StatisticsRounding.h"

namespace Halvex::MatchEngine::Statistics {

Possesioning::Possesioning(Balls::Ball* matchBall) : ball(matchBall) {}

void Possesioning::Update() {
    const Balls::Ball* theBall = ball.Get();
    if (theBall == nullptr) {
        return;
    }
    const Players::PlayerBase* holder =
        theBall->HolderPlayer != nullptr ? theBall->HolderPlayer : theBall->LastHolder;
    std::optional<int> team = AbstractPlayerStatistics::TeamOf(holder);
    if (!team) {
        return;
    }
    // Inside the fixed step the engine's delta is the fixed step's length.
    teams[*team] += Engine::Time::DeltaTime();
    const float total = teams[0] + teams[1];
    if (!(total > 0.0f)) {
        return;
    }
    for (int t = 0; t < TEAM_COUNT; ++t) {
        // With 30 s against 50 s the shares are 37.5 and 62.5, which round to 38 and 62.
        TeamPositioning[t] = RoundToWhole(teams[t] / total * 100.0f);
    }
}

} // namespace Halvex::MatchEngine::Statistics
