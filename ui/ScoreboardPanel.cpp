/*
 * Turns match events into the text of the name, score and clock labels. An upcoming match writes
 * the names and blanks the rest, the first whistle shows the zeros, and goals and time updates
 * then rewrite their own labels. The score is a running count of the goal events received while
 * subscribed, kept in homeScore and awayScore; the labels are written from it and never read back.
 */
#include "ui/ScoreboardPanel.h"

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "framework/database/TeamEntry.h"
#include "framework/events/EventManager.h"
#include "ui/utilities/FittedText.h"

#include <algorithm>
#include <cmath>

namespace Halvex::UI {

namespace {

using Halvex::Events::EventManager;
namespace Ev = MatchEngine::Events;

/// Beyond any clock a match shows; keeps the conversion to whole sixtieths defined.
constexpr float CLOCK_LIMIT_MINUTES = 1.0e6f;

void SetText(const Engine::Ref<Engine::Gui::Text>& label, std::string text) {
    if (Engine::Gui::Text* t = label.Get()) {
        t->SetText(std::move(text));
    }
}

std::string TeamName(const std::shared_ptr<Database::TeamEntry>& team) {
    return team ? Engine::ToUpperInvariant(team->TeamName) : std::string();
}

/// A team's name on its label, no word of it broken and no line past the label's rect.
void SetTeamName(const Engine::Ref<Engine::Gui::Text>& label, float& authoredSize,
                 const std::shared_ptr<Database::TeamEntry>& team) {
    if (Engine::Gui::Text* t = label.Get()) {
        // Taken before the first fitting, which may shrink the font; reading it again later would
        // make an already reduced size the new starting point.
        if (authoredSize <= 0.0f) {
            authoredSize = t->FontSize();
        }
        Utilities::SetFittedText(*t, TeamName(team), authoredSize);
    }
}

} // namespace

std::string ScoreboardPanel::ClockText(float gameTime) {
    // Converting NaN, infinity or a float beyond the int range to int is undefined. At the limit
    // the product is 60,000,000, which still fits.
    const float minutes = std::isfinite(gameTime) ? std::clamp(gameTime, -CLOCK_LIMIT_MINUTES, CLOCK_LIMIT_MINUTES) : 0.0f;
    // The cast drops the fraction: 90.25 minutes give 5415, which splits into 90 and 15.
    const int t = static_cast<int>(minutes * 60.0f);
    return Engine::Format("{0:00}:{1:00}", t / 60, t % 60);
}

void ScoreboardPanel::OnEnable() {
    EventPanel::OnEnable();
    EventManager::Subscribe<Ev::GameTimeEvent>(this, &ScoreboardPanel::GameTimeUpdate);
    EventManager::Subscribe<Ev::GoalScoredEvent>(this, &ScoreboardPanel::GoalScored);
    EventManager::Subscribe<Ev::FirstWhistleEvent>(this, &ScoreboardPanel::FirstWhistle);
}

// Mirrors OnEnable: a subscription added there needs its removal here.
void ScoreboardPanel::OnDisable() {
    EventPanel::OnDisable();
    EventManager::UnSubscribe<Ev::GameTimeEvent>(this, &ScoreboardPanel::GameTimeUpdate);
    EventManager::UnSubscribe<Ev::GoalScoredEvent>(this, &ScoreboardPanel::GoalScored);
    EventManager::UnSubscribe<Ev::FirstWhistleEvent>(this, &ScoreboardPanel::FirstWhistle);
}

void ScoreboardPanel::OnEventCalled(const MatchThemes::MatchEvents::UpcomingMatchEvent* e) {
    SetText(timeCounter, std::string());
    if (e == nullptr) {
        return;
    }
    SetTeamName(homeTeamName, homeNameSize_, e->details.homeTeam);
    SetTeamName(awayTeamName, awayNameSize_, e->details.awayTeam);
    if (homeScoreText && awayScoreText) {
        homeScore = 0;
        awayScore = 0;
        // Left blank rather than 0, as the zeros belong to the first whistle.
        SetText(homeScoreText, std::string());
        SetText(awayScoreText, std::string());
    }
}

void ScoreboardPanel::FirstWhistle(const Ev::FirstWhistleEvent* /*e*/) {
    SetText(homeScoreText, "0");
    SetText(awayScoreText, "0");
}

void ScoreboardPanel::GoalScored(const Ev::GoalScoredEvent* e) {
    if (e == nullptr) {
        return;
    }
    // Side true: the away side scored (the goal at x = 0).
    if (e->Side) {
        // Incremented first, so the label shows the new total; the count advances even when the
        // label is gone.
        SetText(awayScoreText, std::to_string(++awayScore));
    } else {
        SetText(homeScoreText, std::to_string(++homeScore));
    }
}

void ScoreboardPanel::GameTimeUpdate(const Ev::GameTimeEvent* e) {
    if (!timeCounter || e == nullptr) {
        return;
    }
    SetText(timeCounter, ClockText(e->GameTime));
}

} // namespace Halvex::UI
