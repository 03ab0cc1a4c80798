#pragma once
/// The big loading panel: a record opens it; a trigger with no record closes it one real second
/// later, unless a new record came meanwhile (a new load keeps its loading screen).

#include "engine/async/Task.h"
#include "ui/EventPanel.h"

#include <cstdint>

namespace Halvex::UI {

class BigLoadingPanel : public EventPanel<Events::BigLoadingEvent> {
public:
    static constexpr int CLOSE_DELAY_MS = 1000;

protected:
    void OnEventCalled(const Events::BigLoadingEvent* e) override;

private:
    Engine::Task<> CloseLater(std::uint64_t record);

    /// Counts the records and closes received; a delayed close acts only if it is the last.
    std::uint64_t lastRecord_ = 0;
};

} // namespace Halvex::UI
