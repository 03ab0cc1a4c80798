// The tactic indicators on the shipped match interface: open from the match's initialisation,
// each team's shown for 4 s of game time after its latest change, a slide waiting for the one
// before it, and all closed at the final whistle.

#include "engine/gui/Text.h"
#include "match/GameTeam.h"
#include "tests/ui/matchui/MatchScreensWorld.h"
#include "ui/matchui/TacticPresenter.h"
#include "ui/matchui/TeamTacticsUI.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Halvex::Events::EventManager;
using MatchEngine::Events::TeamChangedTactic;
using MatchEngine::Tactics::TacticPresetTypes;
using MatchEngine::UI::TacticPresenter;
using MatchEngine::UI::TeamTacticsUI;

// Each test triggers the match's events by hand and reads the result off the two presenters:
// whether they are active, their text, colour point and marker position. The fixture loads the
// interface first, takes the presenters from it, then triggers the initialisation event and runs
// half a second, so the tests begin with the panel already open. Waits that concern the 4 s limit
// go by game time, since the clock's scale can change within a test.
class TacticIndicators : public MatchScreensWorld {
protected:
    TacticIndicators() {
        LoadMatchUI();
        tactics = &Find<TeamTacticsUI>();
        home = tactics->homeTacticPresenter.Get();
        away = tactics->awayTacticPresenter.Get();
        EventManager::Trigger(MatchEngine::Events::MatchInitializationCompletedEvent{});
        RunFor(0.5);
    }
    float MarkerX(const TacticPresenter& p) const { return p.imageRect->AnchoredPosition().x; }
    void RunUntilGameTime(float t) {
        RunUntil([&] { return Engine::Time::GameTime() >= t; });
    }

    TeamTacticsUI* tactics = nullptr;
    TacticPresenter* home = nullptr;
    TacticPresenter* away = nullptr;
};

TEST_F(TacticIndicators, ShowFourSecondsAfterTheLatestChangeAndSlideOneAfterAnother) {
    ASSERT_TRUE(tactics->IsActive());
    ASSERT_NE(nullptr, away);
    away->movementSpeed = 0.25f; // a 4 s slide, so that the second change comes during it
    const float start = MarkerX(*away);
    // The two presets stand at opposite ends of xPoints, Offensive at 5 and ParkTheBus at 0, so
    // the second slide must turn back and cannot pass for a continuation of the first.
    const float offensiveX = away->xPoints.at(5);
    const float parkX = away->xPoints.at(0);
    ASSERT_LT(start, offensiveX);

    const float t0 = Engine::Time::GameTime();
    EventManager::Trigger(TeamChangedTactic(nullptr, TacticPresetTypes::Offensive));
    EXPECT_TRUE(away->IsActive());
    EXPECT_FALSE(home->IsActive());
    EXPECT_EQ("Offensive", away->tacticText->GetText());
    RunUntilGameTime(t0 + 3.0f);
    const float t1 = Engine::Time::GameTime();
    EventManager::Trigger(TeamChangedTactic(nullptr, TacticPresetTypes::ParkTheBus));
    EXPECT_EQ("ParkTheBus", away->tacticText->GetText());

    // The first slide goes on to its end before the second starts.
    float last = MarkerX(*away);
    // Three seconds into a 4 s slide the marker must be strictly between its ends; otherwise the
    // second change would not interrupt anything and the loop below would prove nothing.
    ASSERT_GT(last, start);
    ASSERT_LT(last, offensiveX);
    bool reachedFirst = false;
    bool turned = false;
    float colourAtFirstEnd = 0.0f;
    RunUntil([&] {
        const float x = MarkerX(*away);
        if (!reachedFirst) {
            EXPECT_GE(x, last) << "no turn before the first slide has ended";
            // Exact equality is meant: the slide has to land on its point, not near it. The colour
            // is overwritten every frame until then, so it keeps the value from the frame of
            // arrival.
            reachedFirst = x == offensiveX;
            colourAtFirstEnd = away->colorPoint;
        } else if (x < offensiveX) {
            turned = true;
        }
        last = x;
        // Closing also ends the wait, so a second slide that never starts shows up as turned
        // staying false.
        return turned || !away->IsActive();
    });
    EXPECT_TRUE(reachedFirst);
    EXPECT_TRUE(turned) << "the second slide ran once the first had ended";
    EXPECT_NEAR(1.0f, colourAtFirstEnd, 1e-5f) << "recoloured to Offensive first";

    // Open until 4 s after the second change, not after the first.
    RunUntilGameTime(t1 + 3.9f);
    // The second change came at about t0 + 3, so a timer still counting from the first would have
    // closed near t1 + 1.
    EXPECT_TRUE(away->IsActive());
    RunUntilGameTime(t1 + 4.1f);
    EXPECT_FALSE(away->IsActive());
    RunFor(5.0);
    // The second slide starts near t1 + 1 and takes 4 s, so it ends near t1 + 5, after the
    // indicator has closed: the slide outlives the display.
    EXPECT_EQ(parkX, MarkerX(*away));
    // The colour point is (index + 1) / 6: index 0 gives 1/6, and index 5 gave 6/6 above.
    EXPECT_NEAR(1.0f / 6.0f, away->colorPoint, 1e-5f);
}

TEST_F(TacticIndicators, GameTimeStandsStillInThePause) {
    const float t0 = Engine::Time::GameTime();
    EventManager::Trigger(TeamChangedTactic(nullptr, TacticPresetTypes::Defensive));
    World().GetClock().SetTimeScale(0.0f);
    // Ten seconds would be well past the limit if the indicator did not count in game time.
    RunFor(10.0);
    EXPECT_TRUE(away->IsActive());
    // The scale must be above zero again before the next wait, or game time would never reach its
    // target.
    World().GetClock().SetTimeScale(1.5f);
    RunUntilGameTime(t0 + 4.5f);
    EXPECT_FALSE(away->IsActive());
}

TEST_F(TacticIndicators, TheFirstTeamsChangesGoHomeAndTheFinalWhistleClosesAll) {
    auto& manager = Make("MatchManager").AddComponent<MatchEngine::MatchManager>();
    auto& first = Make("Team1").AddComponent<MatchEngine::GameTeam>();
    auto& second = Make("Team2").AddComponent<MatchEngine::GameTeam>();
    // Routing compares the event's team with the manager's first team. The other tests set up no
    // manager and pass a null team, and there the change goes to the away indicator.
    manager.GameTeam1 = &first;
    manager.GameTeam2 = &second;
    EventManager::Trigger(TeamChangedTactic(&first, TacticPresetTypes::HighPressure));
    EXPECT_TRUE(home->IsActive());
    EXPECT_FALSE(away->IsActive());
    EXPECT_EQ("HighPressure", home->tacticText->GetText());
    EventManager::Trigger(TeamChangedTactic(&second, TacticPresetTypes::CounterAttack));
    EXPECT_TRUE(away->IsActive());
    EXPECT_EQ("CounterAttack", away->tacticText->GetText());
    EXPECT_EQ("HighPressure", home->tacticText->GetText());
    RunFor(0.5);
    EventManager::Trigger(MatchEngine::Events::FinalWhistleEvent(nullptr, nullptr));
    RunFor(0.5);
    EXPECT_FALSE(tactics->IsActive());
    EXPECT_FALSE(tactics->canvasGroup->GetObject().IsActive());
}

TEST_F(TacticIndicators, APresetOutsideTheSixShowsItsNumberAndDoesNotSlide) {
    const float start = MarkerX(*away);
    // Only six positions exist, so 7 has no point to slide to.
    EventManager::Trigger(TeamChangedTactic(nullptr, static_cast<TacticPresetTypes>(7)));
    // Long enough for a slide to show, yet under the 4 s after which the indicator closes.
    RunFor(1.5);
    EXPECT_TRUE(away->IsActive());
    EXPECT_EQ("7", away->tacticText->GetText());
    EXPECT_EQ(start, MarkerX(*away));
}

} // namespace
} // namespace Halvex::Tests
