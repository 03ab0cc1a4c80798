/*
 * Listens for the final whistle while enabled and starts a timed hand-over between screens for
 * each one received.
 */
#include "ui/FinalWhistlePanel.h"

#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "ui/matchui/MatchStatisticsEvent.h"

namespace Halvex::UI {

using Halvex::Events::EventManager;

void FinalWhistlePanel::OnEnable() {
    EventManager::Subscribe<MatchEngine::Events::FinalWhistleEvent>(this, &FinalWhistlePanel::OnFinalWhistle);
}

void FinalWhistlePanel::OnDisable() {
    EventManager::UnSubscribe<MatchEngine::Events::FinalWhistleEvent>(this, &FinalWhistlePanel::OnFinalWhistle);
}

void FinalWhistlePanel::OnFinalWhistle(const MatchEngine::Events::FinalWhistleEvent* /*eventObject*/) {
    Engine::Spawn(HandOver());
}

// The first two triggers run before the wait, so the boards switch without delay. The empty
// trigger carries no record, which tells the live board to close.
Engine::Task<> FinalWhistlePanel::HandOver() {
    EventManager::TriggerEmpty<Events::ShowScoreboardEvent>();
    EventManager::Trigger(Events::InfoboardEvent{});
    co_await Engine::Delay(showStatisticsAfterSeconds);
    EventManager::Trigger(MatchEngine::UI::MatchStatisticsEvent{});
}

} // namespace Halvex::UI
