#pragma once
/// The hand-over from the final whistle to the statistics: the live board closes and the big
/// board opens at once; `showStatisticsAfterSeconds` later the statistics screen opens. The
/// wait ends with this component: a match UI released meanwhile opens nothing.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "framework/events/MatchEvents.h"

namespace Halvex::UI {

class FinalWhistlePanel : public Engine::Component {
public:
    /// Milliseconds of real time, despite the name.
    int showStatisticsAfterSeconds = 3000;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFinalWhistle(const MatchEngine::Events::FinalWhistleEvent* eventObject);
    Engine::Task<> HandOver();
};

} // namespace Halvex::UI
