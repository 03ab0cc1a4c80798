#include "match/statistics/Dribbling.h"

#include "match/MatchPlayer.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Statistics {

Dribbling::Dribbling(std::span<const int> ids) : steps(ids) {
    InitList(PlayerDribbling, ids);
}

void Dribbling::Update() {
    steps.Sample([this](const Players::PlayerBase& p, int id, float d) {
        if (Counts(p)) {
            AddTo(PlayerDribbling, id, d);
        }
    });
}

bool Dribbling::Counts(const Players::PlayerBase& p) {
    const bool keeperInHands = p.matchPlayer != nullptr && p.matchPlayer->IsGK() && p.IsGKUntouchable;
    return p.IsHoldingBall && !keeperInHands;
}

void Dribbling::ResetPositions() {
    steps.Reset();
}

} // namespace Halvex::MatchEngine::Statistics
