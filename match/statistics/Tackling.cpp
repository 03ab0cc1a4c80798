/*
 * Counts slide tackles from a single event, first for the side and then for the player. The
 * subscription lasts from construction to `Dispose`, which the destructor repeats harmlessly
 * thanks to `subscribed_`.
 */
#include "match/statistics/Tackling.h"

#include "engine/core/Component.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"

namespace Halvex::MatchEngine::Statistics {

using Halvex::Events::EventManager;

Tackling::Tackling(std::span<const int> ids) {
    InitList(PlayerTackles, ids);
    EventManager::Subscribe(this, &Tackling::OnSlideTackle);
    subscribed_ = true;
}

Tackling::~Tackling() {
    Dispose();
}

void Tackling::Dispose() {
    if (subscribed_) {
        EventManager::UnSubscribe(this, &Tackling::OnSlideTackle);
        subscribed_ = false;
    }
}

void Tackling::OnSlideTackle(const Events::PlayerSlideTackleEvent* e) {
    // A null event also yields no team, so past the return below `e` can be dereferenced.
    std::optional<int> team = e != nullptr ? TeamOf(e->Player) : std::nullopt;
    if (!team) {
        return;
    }
    Tackles[*team] += 1;
    if (std::optional<int> id = IdOf(e->Player)) {
        AddTo(PlayerTackles, *id, 1);
    }
}

} // namespace Halvex::MatchEngine::Statistics
