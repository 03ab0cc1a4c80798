#pragma once
/// The base of the match's score boards: the team names of the coming match, the score, and
/// the match clock. It follows match events alone, never the match state: the upcoming match
/// names the teams and resets the score, the first whistle shows "0", every scored goal counts
/// for the side the event names, and the clock shows each time the match minutes change.
/// The board neither appears nor disappears on these events; its subclasses decide that.

#include "engine/core/Handle.h"
#include "engine/gui/Text.h"
#include "framework/events/MatchEvents.h"
#include "ui/EventPanel.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"

#include <string>

namespace Halvex::UI {

class ScoreboardPanel : public EventPanel<MatchThemes::MatchEvents::UpcomingMatchEvent> {
public:
    Engine::Ref<Engine::Gui::Text> homeTeamName;
    Engine::Ref<Engine::Gui::Text> awayTeamName;
    Engine::Ref<Engine::Gui::Text> timeCounter;
    Engine::Ref<Engine::Gui::Text> homeScoreText;
    Engine::Ref<Engine::Gui::Text> awayScoreText;
    int homeScore = 0;
    int awayScore = 0;

    /// The clock's text for `gameTime` match minutes: minutes and sixtieths of a minute, two
    /// digits each at least ("{0:00}:{1:00}"), truncated: 45.5 reads 45:30, 9.999 reads 09:59.
    static std::string ClockText(float gameTime);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnEventCalled(const MatchThemes::MatchEvents::UpcomingMatchEvent* e) override;

    void FirstWhistle(const MatchEngine::Events::FirstWhistleEvent* e);
    void GoalScored(const MatchEngine::Events::GoalScoredEvent* e);
    void GameTimeUpdate(const MatchEngine::Events::GameTimeEvent* e);

private:
    /// The team names' sizes as the board was made: a long name is written smaller than this,
    /// and the next match's name starts from it again. Read on the first name written.
    float homeNameSize_ = 0.0f;
    float awayNameSize_ = 0.0f;
};

} // namespace Halvex::UI
