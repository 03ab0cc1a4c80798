#include "match/statistics/RunningDistance.h"

#include "engine/core/Math.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Statistics {

RunningDistance::RunningDistance(std::span<const int> ids)
    : players(ids.begin(), ids.end()), lastPositions(ids.size()), length(static_cast<int>(ids.size())) {
    InitList(PlayerDistances, ids);
    ResetPositions();
}

void RunningDistance::Update() {
    for (int i = 0; i < length; ++i) {
        Players::PlayerBase* p = GetPlayer(players[i]);
        if (p == nullptr) {
            continue;
        }
        const Engine::Vector3 current = p->Position();
        const float d = lastPositions[i] ? Engine::Distance(current, *lastPositions[i]) : 0.0f;
        lastPositions[i] = current;
        if (std::optional<int> team = TeamOf(p)) {
            TeamDistances[*team] += d;
        }
        AddTo(PlayerDistances, players[i], d);
    }
}

void RunningDistance::ResetPositions() {
    for (int i = 0; i < length; ++i) {
        if (Players::PlayerBase* p = GetPlayer(players[i])) {
            lastPositions[i] = p->Position();
        }
    }
}

} // namespace Halvex::MatchEngine::Statistics
