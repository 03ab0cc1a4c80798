#include "match/statistics/RunningDistance.h"

#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Statistics {

RunningDistance::RunningDistance(std::span<const int> ids) : steps(ids) {
    InitList(PlayerDistances, ids);
}

void RunningDistance::Update() {
    steps.Sample([this](const Players::PlayerBase& p, int id, float d) { AddStep(p, id, d); });
}

void RunningDistance::AddStep(const Players::PlayerBase& p, int id, float d) {
    if (std::optional<int> team = TeamOf(&p)) {
        TeamDistances[*team] += d;
    }
    AddTo(PlayerDistances, id, d);
}

void RunningDistance::ResetPositions() {
    steps.Reset();
}

} // namespace Halvex::MatchEngine::Statistics
