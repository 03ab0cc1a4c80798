/*
 * Keeps a corner tally per side, fed by the corner event from construction until disposal.
 */
#include "match/statistics/Corners.h"

#include "engine/core/Component.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"

namespace Halvex::MatchEngine::Statistics {

using Halvex::Events::EventManager;

Corners::Corners() {
    EventManager::Subscribe(this, &Corners::OnCorner);
    subscribed_ = true;
}

Corners::~Corners() {
    Dispose();
}

void Corners::Dispose() {
    if (subscribed_) {
        EventManager::UnSubscribe(this, &Corners::OnCorner);
        subscribed_ = false;
    }
}

void Corners::OnCorner(const Events::CornerEvent* e) {
    if (e == nullptr) {
        return;
    }
    // The comparison yields only 1 or 0, so a part outside 0..3 cannot index past the array.
    CornerCount[e->Part < 2 ? 1 : 0] += 1;
}

} // namespace Halvex::MatchEngine::Statistics
