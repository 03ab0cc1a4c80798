#include "ui/BigLoadingPanel.h"

#include "engine/core/Log.h"

namespace Halvex::UI {

void BigLoadingPanel::OnEventCalled(const Events::BigLoadingEvent* e) {
    Engine::Log::Info("Big loading : {0}", e != nullptr ? "True" : "False");
    const std::uint64_t record = ++lastRecord_;
    if (e != nullptr) {
        Appear();
        return;
    }
    Engine::Spawn(CloseLater(record));
}

// Bound to the panel: a panel destroyed during the delay (its template released) ends it.
Engine::Task<> BigLoadingPanel::CloseLater(std::uint64_t record) {
    co_await Engine::Delay(CLOSE_DELAY_MS);
    if (record == lastRecord_) {
        Disappear();
    }
}

} // namespace Halvex::UI
