/*
 * Turns a ball-winning event into one more for the side and, when the player has a listed number,
 * one more for him.
 */
#include "match/statistics/BallWinning.h"

#include "engine/core/Component.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"

namespace Halvex::MatchEngine::Statistics {

using Halvex::Events::EventManager;

BallWinning::BallWinning(std::span<const int> ids) {
    InitList(PlayerBallWinning, ids);
    EventManager::Subscribe(this, &BallWinning::OnWinTheBall);
    subscribed_ = true;
}

BallWinning::~BallWinning() {
    Dispose();
}

// The flag lets the destructor call this again after an explicit call without unsubscribing twice.
void BallWinning::Dispose() {
    if (subscribed_) {
        EventManager::UnSubscribe(this, &BallWinning::OnWinTheBall);
        subscribed_ = false;
    }
}

void BallWinning::OnWinTheBall(const Events::PlayerWinTheBallEvent* e) {
    std::optional<int> team = e != nullptr ? TeamOf(e->Player) : std::nullopt;
    if (!team) {
        return;
    }
    // The side counts before the card is looked up, so a player without a card still adds to it.
    Winnings[*team] += 1;
    if (std::optional<int> id = IdOf(e->Player)) {
        AddTo(PlayerBallWinning, *id, 1);
    }
}

} // namespace Halvex::MatchEngine::Statistics
