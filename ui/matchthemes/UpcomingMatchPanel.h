#pragma once
/// The pre-match screen: both teams side by side with their kits and squads, a home/away kit
/// switch per side, and the start, which takes the match settings and hands the match to the
/// loader. It opens on an upcoming-match record and closes on an empty one.

#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "ui/EventPanel.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"

#include <array>
#include <memory>

namespace Halvex::UI::MatchThemes {

class TeamVisual;

class UpcomingMatchPanel : public EventPanel<MatchEvents::UpcomingMatchEvent> {
public:
    static constexpr const char* PREPARING_MESSAGE = "PREPARING_MATCH";

    /// Home side first.
    std::array<Engine::Ref<TeamVisual>, 2> teams;

    /// The record last received (null after a close), and each side's kit choice (true: its
    /// away kit).
    std::shared_ptr<MatchEvents::UpcomingMatchEvent> eventObject;
    std::array<bool, 2> kits{false, true};

    /// The kit switch of side 0 (home) or 1 (away).
    void SwitchKit(int index);
    /// The start button: the screen closes, the match settings go into the record (the AI level
    /// as stored now), and the loader starts the record's match with both kit choices.
    void StartMatch();

    /// Shows each side's chosen kit.
    void UpdateKitPreviews();
    /// The shown screen's preparation: both teams one after the other, the kits home and away,
    /// then the screen, behind the loading panel. A failure closes the loading panel and shows
    /// the error instead; a newer record, a close of every panel meanwhile or a match already
    /// on the pitch leaves the screen shut.
    Engine::Task<> Prepare(std::shared_ptr<MatchEvents::UpcomingMatchEvent> e);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnEventCalled(const MatchEvents::UpcomingMatchEvent* e) override;

private:
    /// Closes of every panel seen; one during a preparation keeps the screen from appearing.
    void OnCloseAll(const Events::CloseAllPanelsEvent* e);
    int closes_ = 0;
};

} // namespace Halvex::UI::MatchThemes
