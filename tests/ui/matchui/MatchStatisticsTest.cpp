// The post-match statistics on the shipped match interface: the figures are the match's own
// statistics in their formats, written once; the headers show the teams; the distance text's
// metres and kilometres; the final whistle's hand-over; and the quit button's focus.

#include "engine/core/Text.h"
#include "engine/gui/Text.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/TeamEntry.h"
#include "tests/ui/matchui/MatchScreensWorld.h"
#include "ui/FinalWhistlePanel.h"
#include "ui/InteractiveUIElement.h"
#include "ui/matchui/MatchStatistics.h"
#include "ui/matchui/MatchStatisticsTeam.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Halvex::Events::EventManager;
using MatchEngine::MatchManager;
using MatchEngine::UI::MatchStatistics;
using MatchEngine::UI::MatchStatisticsEvent;

// One unit is ten metres, so 42 units read "420 METERS". From 100 units on the text is units / 100
// in kilometres with at most two decimals and no trailing zeros: 123.456 reads "1.23 KM" and
// 999.999 rounds up to "10 KM". The switch follows the raw units, not the rounded metres, which is
// why 99.96 still reads "1000 METERS" while 100 reads "1 KM".
TEST(DistanceText, TenMetresAUnitBelowAHundredUnitsThenKilometres) {
    const struct {
        float units;
        const char* text;
    } cases[] = {
        {0.0f, "0 METERS"},       {42.0f, "420 METERS"},   {0.25f, "2 METERS"},  // 2.5 → 2 (ties to even)
        {0.35f, "4 METERS"},      {99.96f, "1000 METERS"}, {100.0f, "1 KM"},
        {250.0f, "2.5 KM"},       {123.456f, "1.23 KM"},   {1012.5f, "10.12 KM"}, // 10.125 exactly: to even
        {1000.0f, "10 KM"},       {999.999f, "10 KM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, MatchStatistics::DistanceText(c.units)) << c.units;
    }
}

// Opens the statistics panel on known data: two loaded teams, a 3 : 1 score and the figures of
// SampleStatistics. The tests drive it through events alone and read the result from the panel's
// texts and the journal.
class StatisticsScreen : public MatchScreensWorld {
protected:
    // Teams, score and figures are all in place before LoadMatchUI, so whatever the interface
    // reads on waking or opening is already there.
    StatisticsScreen() {
        Database::DatabaseService::ForgetTeamsForTests();
        const auto& teams = Database::DatabaseService::LoadTeams();
        home = teams.at(0);
        away = teams.at(1);
        MatchManager::CurrentMatchDetails.homeTeam = home;
        MatchManager::CurrentMatchDetails.awayTeam = away;
        match = &Make("MatchManager").AddComponent<MatchManager>();
        match->homeTeamScore = 3;
        match->awayTeamScore = 1;
        SampleStatistics();
        LoadMatchUI();
        panel = &Find<MatchStatistics>();
    }
    // Dispose has to come before the base TearDown, which resets the Statistics pointer;
    // afterwards the guard would find it empty and skip the call.
    void TearDown() override {
        if (MatchManager::Statistics) {
            MatchManager::Statistics->Dispose();
        }
        MatchScreensWorld::TearDown();
    }
    static std::string TextOf(const Engine::Ref<Engine::Gui::Text>& t) { return t ? t->GetText() : "<none>"; }

    std::shared_ptr<Database::TeamEntry> home;
    std::shared_ptr<Database::TeamEntry> away;
    MatchManager* match = nullptr;
    // Not owned: it points into the matchUI tree and must not be used once that tree is destroyed.
    MatchStatistics* panel = nullptr;
};

TEST_F(StatisticsScreen, ShowsTheMatchsStatisticsInTheirFormatsWrittenOnce) {
    // A trigger with a record opens the panel; the empty trigger further down closes it.
    EventManager::Trigger(MatchStatisticsEvent{});
    RunFor(1.0);
    ASSERT_TRUE(panel->IsActive());
    EXPECT_TRUE(panel->isInitialized);
    EXPECT_EQ("UI", Input::GameInput::ActiveMap());
    // Index 0 is the home side and 1 the away side. The away side's zero passes must give "%0",
    // the case where a percentage has no attempts to divide by.
    const struct {
        const char* row;
        const MatchStatistics::SideTexts& texts;
        const char* homeText;
        const char* awayText;
    } rows[] = {
        {"possession", panel->possessionText, "%53", "%47"},
        {"passes", panel->passingCount, "212", "0"},
        {"successful passes", panel->succesfulPassingCountText, "180", "0"},
        {"passing percentage", panel->passingPercentageText, "%85", "%0"},
        {"attempts", panel->attemptCountText, "9", "4"},
        {"on target", panel->succesfulAttemptCountText, "5", "1"},
        {"distance", panel->totalDistanceText, "2.5 KM", "420 METERS"},
        {"corners", panel->cornersCountText, "6", "2"},
        {"ball winning", panel->ballWinningCountText, "31", "27"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.homeText, TextOf(r.texts[0])) << r.row;
        EXPECT_EQ(r.awayText, TextOf(r.texts[1])) << r.row;
    }
    // The headers: upper-case names, scores, the rating filled to the team's overall.
    const struct {
        MatchEngine::UI::MatchStatisticsTeam* header;
        const Database::TeamEntry& team;
        const char* score;
    } headers[] = {{panel->homeTeam.Get(), *home, "3"}, {panel->awayTeam.Get(), *away, "1"}};
    for (const auto& h : headers) {
        ASSERT_NE(nullptr, h.header);
        EXPECT_EQ(Engine::ToUpperInvariant(h.team.TeamName), TextOf(h.header->teamNameTexts.at(0)));
        EXPECT_EQ(h.score, TextOf(h.header->scoreTexts.at(0)));
        EXPECT_EQ(std::to_string(h.team.Overall()), TextOf(h.header->overallText));
        // The filler takes a fraction, so an overall of 80 would have to fill 0.8; the tolerance
        // absorbs float rounding.
        EXPECT_NEAR(h.team.Overall() / 100.0f, h.header->overallFiller->Image()->FillAmount(), 1e-4f);
        EXPECT_NE(nullptr, h.header->teamLogoImages.at(0)->GetMaterial()) << "the team's logo material";
    }
    // The whole journal is compared, so an extra, missing or reordered record fails too.
    EXPECT_EQ((std::vector<std::string>{"MatchStatistics", "Loading", "Loading(none)"}), journal);

    // Reopened with other numbers: the figures stay those of the first opening.
    MatchManager::Statistics->passing.Passes = {999, 999};
    EventManager::TriggerEmpty<MatchStatisticsEvent>();
    RunFor(0.5);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_EQ("MatchComplete", journal.back()) << "closing tells that the statistics are done with";
    EventManager::Trigger(MatchStatisticsEvent{});
    RunFor(0.5);
    // 212 comes from the first opening; 999 here would mean the texts were written again.
    EXPECT_EQ("212", TextOf(panel->passingCount[0]));
}

TEST_F(StatisticsScreen, TheFinalWhistleOpensTheBigBoardAtOnceAndTheStatisticsThreeSecondsLater) {
    Engine::Object* quit = panel->quitMatchButton.Get();
    ASSERT_NE(nullptr, quit);
    EXPECT_FALSE(quit->IsActive()) << "no quit before the final whistle";
    EventManager::Trigger(MatchEngine::Events::FinalWhistleEvent(home, away));
    // No frame has run since the trigger, so both records must be raised inside the whistle's
    // handler itself.
    EXPECT_EQ((std::vector<std::string>{"ShowScoreboard(none)", "Infoboard"}), journal);
    EXPECT_TRUE(quit->IsActive());
    // 2.9 s and then 0.2 s more bracket the three-second wait: nothing new at 2.9, everything at
    // 3.1.
    RunFor(2.9);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_EQ(2u, journal.size());
    RunFor(0.2);
    EXPECT_EQ((std::vector<std::string>{"ShowScoreboard(none)", "Infoboard", "MatchStatistics", "Loading",
                                        "Loading(none)"}),
              journal);
    EXPECT_TRUE(panel->IsActive());
    Step(30);
    ASSERT_NE(nullptr, manager->CurrentPointed()) << "the quit button takes the focus";
    EXPECT_EQ("QuitMatchButton", manager->CurrentPointed()->gObject()->Name());
}

TEST_F(StatisticsScreen, AMatchInterfaceReleasedDuringTheHandOverOpensNothing) {
    EventManager::Trigger(MatchEngine::Events::FinalWhistleEvent(home, away));
    RunFor(1.0);
    // Destroyed one second into the three-second wait. The further 3 s carry the clock to 4 s,
    // past the moment the statistics would have opened.
    Engine::Destroy(matchUI);
    matchUI = nullptr;
    RunFor(3.0);
    EXPECT_EQ((std::vector<std::string>{"ShowScoreboard(none)", "Infoboard"}), journal);
}

} // namespace
} // namespace Halvex::Tests
