#pragma once
/// The post-match statistics: both teams' headers and nine figures per side, written from the
/// match's statistics the first time the screen opens (3 s after the final whistle, when
/// sampling has stopped), and the quit button that unloads the match and returns to the menu.

#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/gui/Text.h"
#include "framework/events/MatchEvents.h"
#include "ui/EventPanel.h"
#include "ui/matchui/MatchStatisticsEvent.h"
#include "ui/matchui/MatchStatisticsTeam.h"

#include <array>
#include <string>

namespace Halvex::MatchEngine::UI {

class MatchStatistics : public Halvex::UI::EventPanel<MatchStatisticsEvent> {
public:
    using SideTexts = std::array<Engine::Ref<Engine::Gui::Text>, 2>;

    /// Activated at the final whistle, so that it can take the focus.
    Engine::Ref<Engine::Object> quitMatchButton;
    Engine::Ref<MatchStatisticsTeam> homeTeam;
    Engine::Ref<MatchStatisticsTeam> awayTeam;
    bool isInitialized = false;
    /// Home side at index 0, away side at index 1.
    SideTexts possessionText;
    SideTexts passingCount;
    SideTexts succesfulPassingCountText;
    SideTexts passingPercentageText;
    SideTexts attemptCountText;
    SideTexts succesfulAttemptCountText;
    SideTexts totalDistanceText;
    SideTexts cornersCountText;
    SideTexts ballWinningCountText;

    /// A distance in world units as shown to the player (one unit counts as ten metres):
    /// below 100 units ten times the value, rounded to whole metres, with " METERS"; from 100
    /// on a hundredth of it with at most two decimals, with " KM" (42 → "420 METERS",
    /// 250 → "2.5 KM"). Halves round to the even neighbour.
    static std::string DistanceText(float distance);

    /// Unloads the match, then closes the big board and asks for the main menu behind the big
    /// loading screen. Without a match loader it does nothing.
    void QuitMatch();
    void GoToMatchRewards() { Disappear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnEventCalled(const MatchStatisticsEvent* eventObject) override;
    void OnAppearing() override;
    void OnDisappeared() override;

private:
    void OnFinalWhistle(const Events::FinalWhistleEvent* eventObject);
    void Initialize();
    /// Touches only the bus and the loader: it runs on after the match UI (and this panel) is
    /// released.
    static Engine::Task<> QuitMatchSequence();
};

} // namespace Halvex::MatchEngine::UI
