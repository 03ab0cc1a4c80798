/*
 * Flips the shared pause flag before anything else, so listeners of either event already read the
 * new state; time stops after the pause event but runs again before the resume event.
 */
#include "match/MatchPause.h"

#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"

namespace Halvex::MatchEngine {

void MatchPause::Pause() {
    bool wasPaused = isPaused_;
    isPaused_ = !isPaused_;
    if (wasPaused) {
        Engine::Time::SetTimeScale(NORMAL_TIME_SCALE);
        Halvex::Events::EventManager::TriggerEmpty<Events::MatchPauseEvent>();
    } else {
        Halvex::Events::EventManager::Trigger(Events::MatchPauseEvent{});
        Engine::Time::SetTimeScale(0.0f);
    }
}

} // namespace Halvex::MatchEngine
