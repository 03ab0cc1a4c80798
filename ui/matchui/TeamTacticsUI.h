#pragma once
/// The two tactic indicators of the match: open once the match is initialised, each team's
/// indicator shown at every change of that team's preset, all closed at the final whistle.

#include "engine/core/Handle.h"
#include "framework/events/MatchEvents.h"
#include "ui/EventPanel.h"
#include "ui/matchui/TacticPresenter.h"

namespace Halvex::MatchEngine::UI {

class TeamTacticsUI : public Halvex::UI::EventPanel<Events::MatchInitializationCompletedEvent> {
public:
    Engine::Ref<TacticPresenter> homeTacticPresenter;
    Engine::Ref<TacticPresenter> awayTacticPresenter;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnEventCalled(const Events::MatchInitializationCompletedEvent* eventObject) override;

private:
    void TeamChangedTactics(const Events::TeamChangedTactic* eventObject);
    void FinalWhistle(const Events::FinalWhistleEvent* eventObject);
};

} // namespace Halvex::MatchEngine::UI
