/*
 * Adds up carried distance by passing each player's latest step through a filter on who holds the
 * ball.
 */
#include "match/statistics/Dribbling.h"

#include "match/MatchPlayer.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Statistics {

Dribbling::Dribbling(std::span<const int> ids) : steps(ids) {
    InitList(PlayerDribbling, ids);
}

void Dribbling::Update() {
    Cursor<float> players(PlayerDribbling);
    // Sample moves on the last position of everyone found, carrier or not, so a player who gains
    // the ball adds only his latest step and not the way he ran without it.
    steps.Sample([&players](const Players::PlayerBase& p, int id, float d) {
        if (Counts(p)) {
            players.Add(id, d);
        }
    });
}

bool Dribbling::Counts(const Players::PlayerBase& p) {
    // Asked of everybody every sample: only the holder reads his card.
    if (!p.IsHoldingBall) {
        return false;
    }
    const bool keeperInHands = p.matchPlayer != nullptr && p.matchPlayer->IsGK() && p.IsGKUntouchable;
    return !keeperInHands;
}

void Dribbling::ResetPositions() {
    steps.Reset();
}

} // namespace Halvex::MatchEngine::Statistics
