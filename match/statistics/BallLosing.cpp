/*
 * Counts each lost ball from its event, first for the side and then for the player, in a table
 * filled before the subscription so that the handler finds its entries.
 */
#include "match/statistics/BallLosing.h"

#include "engine/core/Component.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"

namespace Halvex::MatchEngine::Statistics {

using Halvex::Events::EventManager;

BallLosing::BallLosing(std::span<const int> ids) {
    InitList(PlayerBallLosing, ids);
    EventManager::Subscribe(this, &BallLosing::OnLossTheBall);
    subscribed_ = true;
}

BallLosing::~BallLosing() {
    Dispose();
}

void BallLosing::Dispose() {
    if (subscribed_) {
        EventManager::UnSubscribe(this, &BallLosing::OnLossTheBall);
        subscribed_ = false;
    }
}

void BallLosing::OnLossTheBall(const Events::PlayerLossTheBallEvent* e) {
    // A null event and a player without a valid side leave by the same exit, with neither count
    // changed.
    std::optional<int> team = e != nullptr ? TeamOf(e->Player) : std::nullopt;
    if (!team) {
        return;
    }
    Losing[*team] += 1;
    if (std::optional<int> id = IdOf(e->Player)) {
        AddTo(PlayerBallLosing, *id, 1);
    }
}

} // namespace Halvex::MatchEngine::Statistics
