/*
 * Routes tactic changes to the right indicator. The panel opens when the match is initialised and
 * closes at the final whistle, while each TeamChangedTactic in between is passed to the home or
 * away TacticPresenter, which handles its own showing and timing.
 */
#include "ui/matchui/TeamTacticsUI.h"

#include "framework/events/EventManager.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"

namespace Halvex::MatchEngine::UI {

using Halvex::Events::EventManager;

void TeamTacticsUI::OnEnable() {
    EventPanel::OnEnable();
    // These two subscriptions are additional to the panel's own opening event, and OnDisable
    // removes them with the same object and method pairs.
    EventManager::Subscribe<Events::TeamChangedTactic>(this, &TeamTacticsUI::TeamChangedTactics);
    EventManager::Subscribe<Events::FinalWhistleEvent>(this, &TeamTacticsUI::FinalWhistle);
}

void TeamTacticsUI::OnDisable() {
    EventPanel::OnDisable();
    EventManager::UnSubscribe<Events::TeamChangedTactic>(this, &TeamTacticsUI::TeamChangedTactics);
    EventManager::UnSubscribe<Events::FinalWhistleEvent>(this, &TeamTacticsUI::FinalWhistle);
}

void TeamTacticsUI::OnEventCalled(const Events::MatchInitializationCompletedEvent* /*eventObject*/) {
    Appear();
}

void TeamTacticsUI::TeamChangedTactics(const Events::TeamChangedTactic* eventObject) {
    if (eventObject == nullptr) {
        return;
    }
    MatchManager* manager = MatchManager::Current();
    // Home is decided by identity: the event's team must be the very object the manager holds as
    // GameTeam1. Otherwise the away presenter receives the preset.
    const bool home = manager != nullptr && eventObject->Team != nullptr && eventObject->Team == manager->GameTeam1.Get();
    if (TacticPresenter* presenter = (home ? homeTacticPresenter : awayTacticPresenter).Get()) {
        presenter->Set(eventObject->TacticPreset);
    }
}

void TeamTacticsUI::FinalWhistle(const Events::FinalWhistleEvent* /*eventObject*/) {
    Disappear();
}

} // namespace Halvex::MatchEngine::UI
