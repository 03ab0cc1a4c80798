#include "match/statistics/Dribbling.h"

#include "match/MatchPlayer.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Statistics {

Dribbling::Dribbling(std::span<const int> ids) : steps(ids) {
    InitList(PlayerDribbling, ids);
}

void Dribbling::Update() {
    steps.Sample([this](const Players::PlayerBase& p, int id, float d) {
        const bool keeperInHands = p.matchPlayer != nullptr && p.matchPlayer->IsGK() && p.IsGKUntouchable;
        if (p.IsHoldingBall && !keeperInHands) {
            AddTo(PlayerDribbling, id, d);
        }
    });
}

void Dribbling::ResetPositions() {
    steps.Reset();
}

} // namespace Halvex::MatchEngine::Statistics
