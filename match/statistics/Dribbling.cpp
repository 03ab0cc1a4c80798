#include "match/statistics/Dribbling.h"

#include "engine/core/Math.h"
#include "match/MatchPlayer.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Statistics {

Dribbling::Dribbling(std::span<const int> ids)
    : players(ids.begin(), ids.end()), lastPositions(ids.size()), length(static_cast<int>(ids.size())) {
    InitList(PlayerDribbling, ids);
    ResetPositions();
}

void Dribbling::Update() {
    for (int i = 0; i < length; ++i) {
        Players::PlayerBase* p = GetPlayer(players[i]);
        if (p == nullptr) {
            continue;
        }
        const Engine::Vector3 current = p->Position();
        const float d = lastPositions[i] ? Engine::Distance(current, *lastPositions[i]) : 0.0f;
        lastPositions[i] = current;
        const bool keeperInHands = p->matchPlayer != nullptr && p->matchPlayer->IsGK() && p->IsGKUntouchable;
        if (p->IsHoldingBall && !keeperInHands) {
            AddTo(PlayerDribbling, players[i], d);
        }
    }
}

void Dribbling::ResetPositions() {
    for (int i = 0; i < length; ++i) {
        if (Players::PlayerBase* p = GetPlayer(players[i])) {
            lastPositions[i] = p->Position();
        }
    }
}

} // namespace Halvex::MatchEngine::Statistics
