/*
 * Counts keeper saves from two events, one for a save and one for a touch without control, through
 * a shared `Count`. The constructor subscribes both handlers, and `Dispose` removes them once,
 * guarded by `subscribed_`.
 */
#include "match/statistics/Saves.h"

#include "engine/core/Component.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"

namespace Halvex::MatchEngine::Statistics {

using Halvex::Events::EventManager;

Saves::Saves(std::span<const int> ids) {
    InitList(PlayerBallSave, ids);
    EventManager::Subscribe(this, &Saves::OnKeeperSave);
    EventManager::Subscribe(this, &Saves::OnKeeperHit);
    subscribed_ = true;
}

Saves::~Saves() {
    // The handlers are registered on this object, so they must be gone before it is.
    Dispose();
}

void Saves::Dispose() {
    if (subscribed_) {
        EventManager::UnSubscribe(this, &Saves::OnKeeperSave);
        EventManager::UnSubscribe(this, &Saves::OnKeeperHit);
        subscribed_ = false;
    }
}

void Saves::OnKeeperSave(const Events::KeeperSavesTheBallEvent* e) {
    if (e != nullptr) {
        Count(e->Player);
    }
}

void Saves::OnKeeperHit(const Events::KeeperHitTheBallButCouldNotControlEvent* e) {
    if (e != nullptr) {
        Count(e->Player);
    }
}

void Saves::Count(const Players::PlayerBase* keeper) {
    std::optional<int> team = TeamOf(keeper);
    if (!team) {
        return;
    }
    // The side is counted before the id is looked up, so a keeper without an id still raises it.
    BallSaves[*team] += 1;
    if (std::optional<int> id = IdOf(keeper)) {
        AddTo(PlayerBallSave, *id, 1);
    }
}

} // namespace Halvex::MatchEngine::Statistics
