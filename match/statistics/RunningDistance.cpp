/*
 * Turns the step lengths that `steps` yields into running sums per player and per side. `AddStep`
 * stands apart from `Update` because StatisticsManager also calls it directly, from its combined
 * pass.
 */
#include "match/statistics/RunningDistance.h"

#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Statistics {

RunningDistance::RunningDistance(std::span<const int> ids) : steps(ids) {
    InitList(PlayerDistances, ids);
}

void RunningDistance::Update() {
    Cursor<float> players(PlayerDistances);
    steps.Sample([this, &players](const Players::PlayerBase& p, int id, float d) { AddStep(p, id, d, players); });
}

void RunningDistance::AddStep(const Players::PlayerBase& p, int id, float d, Cursor<float>& players) {
    // A player without a side still reaches `players.Add` below.
    if (std::optional<int> team = TeamOf(&p)) {
        TeamDistances[*team] += d;
    }
    players.Add(id, d);
}

void RunningDistance::ResetPositions() {
    steps.Reset();
}

} // namespace Halvex::MatchEngine::Statistics
