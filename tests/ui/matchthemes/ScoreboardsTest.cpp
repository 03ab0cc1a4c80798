// The boards of the shipped match interface, driven by the match's events alone: names of the
// coming match, score, clock, the scorer rows of the big board with their pool order and
// reveal timing, the kick-off show, and timers that end with the interface.

#include "content/scenes/ContentScenes.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Object.h"
#include "engine/core/Text.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/render/Material.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/TeamEntry.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/events/UIEvents.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/ScoreboardPanel.h"
#include "ui/matchthemes/BigScorePanel.h"
#include "ui/matchthemes/LiveScoreboardPanel.h"
#include "ui/matchthemes/ScoreboardScorerMember.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Halvex::Events::EventManager;
using UI::MatchThemes::BigScorePanel;
using UI::MatchThemes::LiveScoreboardPanel;
using UI::MatchThemes::MatchEvents::UpcomingMatchEvent;
using UIRow = UI::Events::ScoreboardScorerMember;
namespace Ev = MatchEngine::Events;
namespace UIEv = UI::Events;

// Sends match and interface events over the bus and reads back what the boards show: labels, row
// states and font sizes. The Boards fixture makes one interface, announces a match and waits until
// the big board has its scorer rows. Goals then take their players from the match announced last,
// so an announcement has to come before them. Timed behaviour is checked by running the world to
// just before and just after the moment it is due. The clock's text is checked on its own, without
// a world.
TEST(ScoreboardClock, ShowsMatchMinutesAndTruncatedSixtiethsWithTwoDigitsEach) {
    struct Case {
        float minutes;
        const char* shown;
    };
    // 12.25 minutes leave 0.25 * 60 = 15, shown as "12:15". 9.999 leaves 59.94, which is cut to
    // 59; rounding would give 60. Two digits are the least and not the limit, as 123.5 shows, and
    // a value that is not finite reads as zero.
    const Case cases[] = {{12.25f, "12:15"}, {0.0f, "00:00"},  {9.999f, "09:59"},
                          {45.5f, "45:30"},  {90.0f, "90:00"}, {123.5f, "123:30"},
                          {NAN, "00:00"},    {INFINITY, "00:00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.shown, UI::ScoreboardPanel::ClockText(c.minutes)) << c.minutes;
    }
}

/// The shipped match interface, with an upcoming match of two database teams announced.
class Boards : public HeadlessWorld {
protected:
    // The interface has to exist before Announce(), because the event reaches only those listening
    // when it is triggered. A failed ASSERT here leaves SetUp, and the framework then skips the
    // test body.
    void SetUp() override {
        HeadlessWorld::SetUp();
        Content::RegisterContentScenes();
        ui_ = Engine::Instantiate(Content::MATCH_UI_TEMPLATE);
        ASSERT_NE(nullptr, ui_);
        live_ = ui_->GetComponentInChildren<LiveScoreboardPanel>(true);
        big_ = ui_->GetComponentInChildren<BigScorePanel>(true);
        ASSERT_NE(nullptr, live_) << "the match interface carries the live scoreboard";
        ASSERT_NE(nullptr, big_) << "and the big scoreboard";
        const auto& teams = Database::DatabaseService::LoadTeams();
        ASSERT_GE(teams.size(), 2u);
        Announce(teams[0], teams[1]);
        // The rows are not there when the announcement returns; they come in later frames. Tests
        // that index Members() or expect a goal to get a row depend on this wait.
        ASSERT_TRUE(RunUntil([&] { return big_->IsInitialized(); }, 400)) << "the scorer rows are made";
    }

    // Replaces request_ before the event goes out, so that Goal() and the boards agree on the
    // teams. Passing request_'s own teams the other way round works, since the new request is
    // built in full before it is assigned over the old one.
    void Announce(const std::shared_ptr<Database::TeamEntry>& home, const std::shared_ptr<Database::TeamEntry>& away) {
        request_ = Shared::Responses::MatchCreateRequest(home, away);
        EventManager::Trigger(UpcomingMatchEvent(request_));
    }

    // One flag picks both the side in the event and the squad of the scorer, so the two cannot
    // disagree. playerIndex is used unchecked and must lie within that squad.
    void Goal(bool awaySide, int playerIndex, int minute) {
        const auto& team = awaySide ? request_.awayTeam : request_.homeTeam;
        EventManager::Trigger(Ev::GoalScoredEvent(awaySide, team->Players[static_cast<std::size_t>(playerIndex)], minute));
    }

    // Whether the row can be seen, which is not the same as row->IsActive(), whether it holds a
    // goal. After a goal and before the info board opens, a row is active but not shown.
    static bool Shown(const UIRow* row) { return row->GetObject().IsActive(); }
    // Position of the row in the pool's own order, or -1 for a row that is not in this pool.
    static int Index(BigScorePanel::ScorerPool& pool, const UIRow* row) {
        const auto members = pool.Members();
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i] == row) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    /// The rows holding a goal, in pool order.
    static std::vector<UIRow*> Held(BigScorePanel::ScorerPool& pool) {
        std::vector<UIRow*> out;
        for (UIRow* row : pool.Members()) {
            if (row->IsActive()) {
                out.push_back(row);
            }
        }
        return out;
    }

    // live_ and big_ point into this object's tree. A test that destroys ui_ has to look them up
    // again before using them.
    Engine::Object* ui_ = nullptr;
    LiveScoreboardPanel* live_ = nullptr;
    BigScorePanel* big_ = nullptr;
    Shared::Responses::MatchCreateRequest request_;
};

// Follows the boards through one match and into the next with the sides swapped, so state left
// over from the first would show up in the second.
TEST_F(Boards, TheUpcomingMatchNamesTheTeamsThenWhistleGoalsAndClockUpdateBothBoards) {
    // The boards write names in capitals, so the expected text is converted the same way.
    const std::string home = Engine::ToUpperInvariant(request_.homeTeam->TeamName);
    const std::string away = Engine::ToUpperInvariant(request_.awayTeam->TeamName);
    for (UI::ScoreboardPanel* board : {static_cast<UI::ScoreboardPanel*>(live_), static_cast<UI::ScoreboardPanel*>(big_)}) {
        EXPECT_EQ(home, board->homeTeamName->GetText());
        EXPECT_EQ(away, board->awayTeamName->GetText());
        EXPECT_EQ("", board->homeScoreText->GetText()) << "no score before the first whistle";
        EXPECT_EQ("", board->timeCounter->GetText());
        EXPECT_FALSE(board->IsActive()) << "the record does not open a board";
    }
    ASSERT_NE(nullptr, big_->homeTeamLogo->GetMaterial());
    EXPECT_FALSE(big_->homeTeamLogo->MainTexture().IsEmpty()) << "the home logo is drawn";
    // With a material for each side, setting one logo's texture leaves the other's alone.
    EXPECT_NE(big_->homeTeamLogo->GetMaterial(), big_->awayTeamLogo->GetMaterial());

    EventManager::Trigger(Ev::FirstWhistleEvent{});
    EventManager::Trigger(Ev::GameTimeEvent(45.5f));
    Goal(false, 9, 13);
    Goal(true, 10, 20);
    Goal(true, 8, 31);
    for (UI::ScoreboardPanel* board : {static_cast<UI::ScoreboardPanel*>(live_), static_cast<UI::ScoreboardPanel*>(big_)}) {
        EXPECT_EQ("45:30", board->timeCounter->GetText());
        EXPECT_EQ("1", board->homeScoreText->GetText());
        EXPECT_EQ("2", board->awayScoreText->GetText()) << "Side true is the away side's goal";
    }
    // The final whistle's reset of the clock.
    EventManager::Trigger(Ev::GameTimeEvent(0.0f));
    EXPECT_EQ("00:00", live_->timeCounter->GetText());

    // The next match: names again, score and clock cleared, the rows kept but free.
    const std::vector<UIRow*> rowsBefore = big_->HomeScorersPool().Members();
    // The sides change places, so the name that stood on the away side is expected at home below.
    Announce(request_.awayTeam, request_.homeTeam);
    Step(3);
    EXPECT_EQ(away, live_->homeTeamName->GetText());
    EXPECT_EQ("", live_->awayScoreText->GetText());
    // The away side stood at 2. The number behind the label must go back too, or its first goal in
    // the new match would be shown as 3.
    EXPECT_EQ(0, live_->awayScore);
    // Compares row pointers, so this holds only if the same objects are still there in the same
    // order.
    EXPECT_EQ(rowsBefore, big_->HomeScorersPool().Members()) << "the rows are made once";
    EXPECT_TRUE(Held(big_->AwayScorersPool()).empty());
    EventManager::Trigger(Ev::FirstWhistleEvent{});
    EXPECT_EQ("0", big_->awayScoreText->GetText());
}

// Fills the home pool to its limit while noting which row each goal takes, then scores once more.
TEST_F(Boards, ScorerRowsComeFromThePoolSecondRowFirstAndTheFiftyFirstGoalStillCounts) {
    ASSERT_EQ(BigScorePanel::MAX_GOAL_PER_TEAM, static_cast<int>(big_->HomeScorersPool().Members().size()));
    ASSERT_EQ(BigScorePanel::MAX_GOAL_PER_TEAM, static_cast<int>(big_->AwayScorersPool().Members().size()));
    EventManager::Trigger(Ev::FirstWhistleEvent{});
    std::vector<int> order;
    for (int goal = 0; goal < BigScorePanel::MAX_GOAL_PER_TEAM; ++goal) {
        // Goal number 0 is player 0 in minute 1; the players repeat after eleven goals, the
        // minutes do not.
        Goal(false, goal % 11, goal + 1);
        for (UIRow* row : big_->HomeScorersPool().Members()) {
            // A row that is active but not yet in the list is the one this goal has just taken.
            if (row->IsActive() && std::find(order.begin(), order.end(), Index(big_->HomeScorersPool(), row)) == order.end()) {
                order.push_back(Index(big_->HomeScorersPool(), row));
            }
        }
    }
    // Fifty different indices for fifty goals show that no row was used twice. They run 1, 2, and
    // so on to 49, and then 0.
    ASSERT_EQ(50u, order.size());
    EXPECT_EQ(1, order[0]);
    EXPECT_EQ(2, order[1]);
    EXPECT_EQ(49, order[48]);
    EXPECT_EQ(0, order[49]) << "the first row made is used last";
    // The first goal went to the row at index 1, so that row must carry minute 1 and player 0.
    UIRow* first = big_->HomeScorersPool().Members()[1];
    EXPECT_EQ("1'", first->minuteText->GetText());
    EXPECT_EQ(request_.homeTeam->Players[0]->Name, first->scorerNameText->GetText());
    EXPECT_EQ(request_.homeTeam->Players[0], first->Member());
    EXPECT_FALSE(Shown(first)) << "a goal fills its row; the info board shows it";

    // Cleared so that the single warning counted below belongs to the 51st goal.
    LogLines().Clear();
    Goal(false, 3, 88);
    EXPECT_EQ("51", big_->homeScoreText->GetText()) << "the score counts a goal without a row";
    EXPECT_EQ("51", live_->homeScoreText->GetText());
    EXPECT_EQ(1, LogLines().CountContaining("No scorer row", Engine::LogLevel::Warning));
    // A goal too many for the home rows does not spill over into the away pool.
    EXPECT_TRUE(Held(big_->AwayScorersPool()).empty());
}

// SetUp has already waited for the rows of its own interface, so a new one is made to catch the
// time before they exist.
TEST_F(Boards, AGoalBeforeTheRowsExistIsCountedAndTwoQuickMatchesMakeTheRowsOnce) {
    Engine::Destroy(ui_);
    Step();
    ui_ = Engine::Instantiate(Content::MATCH_UI_TEMPLATE);
    ASSERT_NE(nullptr, ui_);
    big_ = ui_->GetComponentInChildren<BigScorePanel>(true);
    Announce(request_.homeTeam, request_.awayTeam);
    // No frame runs between the two announcements, so the second arrives while the rows of the
    // first are still to be made.
    Announce(request_.homeTeam, request_.awayTeam);
    EventManager::Trigger(Ev::FirstWhistleEvent{});
    LogLines().Clear();
    // Still no frame since the announcements: the goal finds no row, yet it has to count in the
    // score.
    Goal(false, 9, 2);
    EXPECT_EQ("1", big_->homeScoreText->GetText());
    EXPECT_EQ(1, LogLines().CountContaining("No scorer row", Engine::LogLevel::Warning));
    ASSERT_TRUE(RunUntil([&] { return big_->IsInitialized(); }, 400));
    // The extra frames give a second batch of rows, if there were one, time to appear before the
    // count.
    Step(10);
    EXPECT_EQ(static_cast<std::size_t>(BigScorePanel::MAX_GOAL_PER_TEAM), big_->HomeScorersPool().Members().size());
    // Counts the objects themselves. Rows made twice would leave 100 children here even if the
    // pool listed only 50.
    EXPECT_EQ(BigScorePanel::MAX_GOAL_PER_TEAM, big_->homeScorerHolder->ChildCount())
        << "the second announcement made no rows of its own";
    // The early goal is not handed a row afterwards; it lives on in the score alone.
    EXPECT_TRUE(Held(big_->HomeScorersPool()).empty());
}

// The checks stand at 0.18, 0.22 and 0.42 seconds after opening, on either side of the 0.2 second
// mark and just past 0.4. A reveal that came too early or too late would fail one of them.
TEST_F(Boards, TheInfoBoardRevealsEachSidesGoalsOneRowPerTwoHundredMillisecondsAtOnce) {
    Goal(false, 9, 13);
    Goal(true, 10, 20);
    Goal(false, 7, 31);
    const std::vector<UIRow*> home = Held(big_->HomeScorersPool());
    const std::vector<UIRow*> away = Held(big_->AwayScorersPool());
    ASSERT_EQ(2u, home.size());
    ASSERT_EQ(1u, away.size());
    EXPECT_EQ("13'", home[0]->minuteText->GetText());
    EXPECT_EQ("31'", home[1]->minuteText->GetText());

    EventManager::Trigger(UIEv::InfoboardEvent{});
    EXPECT_TRUE(big_->IsActive()) << "the board opens at once";
    // Opening the board shows no row yet: even the first one waits its 0.2 seconds.
    EXPECT_FALSE(Shown(home[0]) || Shown(away[0]));
    RunFor(0.18);
    EXPECT_FALSE(Shown(home[0]) || Shown(away[0]));
    RunFor(0.04);
    EXPECT_TRUE(Shown(home[0]));
    EXPECT_TRUE(Shown(away[0])) << "both sides reveal together";
    EXPECT_FALSE(Shown(home[1]));
    RunFor(0.2);
    EXPECT_TRUE(Shown(home[1]));
    // Goes through the whole pool, because the 48 rows without a goal must not be revealed along
    // with the two that have one.
    int shownRows = 0;
    for (UIRow* row : big_->HomeScorersPool().Members()) {
        shownRows += Shown(row) ? 1 : 0;
    }
    EXPECT_EQ(2, shownRows) << "free rows stay hidden";

    EventManager::TriggerEmpty<UIEv::InfoboardEvent>();
    EXPECT_FALSE(big_->IsActive());
    // Long enough for a reveal still waiting to fire; none may bring a row back after the board
    // has closed.
    RunFor(0.5);
    EXPECT_FALSE(Shown(home[0]) || Shown(home[1]) || Shown(away[0]));
    EXPECT_TRUE(home[0]->IsActive()) << "a row keeps its goal for the rest of the match";
}

/// The width (reference units) of `word` written on one line in `label`'s style and size.
float WordWidth(Engine::Gui::Text& label, const std::string& word) {
    Engine::Object& probe = Engine::Object::Create("WordProbe", &label.GetObject());
    probe.AddComponent<Engine::Gui::RectTransform>();
    auto& text = probe.AddComponent<Engine::Gui::Text>();
    // The size is the one the board chose for the current name, so words are measured as they are
    // drawn and not at the board's full size.
    text.SetFontStyle(label.GetFontStyle());
    text.SetFontSize(label.FontSize());
    // With wrapping on, a long word could be folded in the probe and measured too narrow.
    text.SetWrap(false);
    text.SetText(word);
    const float width = text.PreferredWidth();
    Engine::Destroy(&probe);
    return width;
}

// Splits at spaces. The space added at the end pushes out the last word, and several spaces in a
// row give no empty words.
std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            // A string that has been moved from has unspecified contents, so it is emptied before
            // the next word is collected.
            word.clear();
        }
    }
    return words;
}

// Announces every team on both sides and checks the fit on each board, while keeping the range of
// font sizes used for the comparison at the end.
TEST_F(Boards, EveryTeamOfTheDatabaseHasItsWholeNameOnBothBoardsNoWordBrokenNothingPastTheirRects) {
    const auto& teams = Database::DatabaseService::LoadTeams();
    ASSERT_GE(teams.size(), 2u);
    struct Name {
        const char* where;
        Engine::Gui::Text* label;
        // Both start outside the sizes expected, so the first label measured replaces them.
        float largest = 0.0f;
        float smallest = 1000.0f;
    };
    Name names[] = {{"live board, home", live_->homeTeamName.Get()},
                    {"live board, away", live_->awayTeamName.Get()},
                    {"big board, home", big_->homeTeamName.Get()},
                    {"big board, away", big_->awayTeamName.Get()}};
    for (std::size_t i = 0; i < teams.size(); ++i) {
        // Each team is at home once and away once: three teams would give 0-1, 1-2 and 2-0.
        Announce(teams[i], teams[(i + 1) % teams.size()]);
        Step();
        for (Name& name : names) {
            ASSERT_NE(nullptr, name.label);
            Engine::Gui::Text& label = *name.label;
            SCOPED_TRACE(std::string(name.where) + ": " + label.GetText());
            const Engine::Vector2 room = label.GetObject().GetComponent<Engine::Gui::RectTransform>()->Size();
            EXPECT_GE(label.FontSize(), 24.0f) << "no smaller than a footnote";
            for (const std::string& word : WordsOf(label.GetText())) {
                EXPECT_LE(WordWidth(label, word), room.x + 0.5f) << word << " is broken across two lines";
            }
            EXPECT_LE(label.PreferredHeight(), room.y + 0.5f) << "a line is cut off";
            // The first letter of `where` tells the live board's entries from the big board's, so
            // a new entry must keep to that naming.
            if (name.where[0] == 'l') {
                // At size 24 the limit is 36 units, which one line stays under and two lines would
                // pass.
                EXPECT_LT(label.PreferredHeight(), 1.5f * label.FontSize()) << "the live board has one line a name";
                EXPECT_LE(label.PreferredWidth(), room.x + 0.5f) << "the name runs past its place on the board";
            }
            name.largest = std::max(name.largest, label.FontSize());
            name.smallest = std::min(name.smallest, label.FontSize());
        }
    }
    // Short names keep the boards' own sizes; only the long ones are written smaller.
    auto team = [&teams](const std::string& teamName) {
        // Both names used below have to be in the database: a missing one comes back as an empty
        // pointer and goes into the announcement as such.
        const auto found = std::find_if(teams.begin(), teams.end(), [&](const auto& t) { return t->TeamName == teamName; });
        return found != teams.end() ? *found : nullptr;
    };
    Announce(team("Brazil"), team("Portugal"));
    for (const Name& name : names) {
        // The largest size seen over all teams stands for the board's own size, which these two
        // names must get in every place.
        EXPECT_EQ(name.largest, name.label->FontSize()) << name.where;
    }
    std::printf("Team names written at %.0f to %.0f units on the live board, %.0f to %.0f on the big one.\n",
                names[0].smallest, names[0].largest, names[2].smallest, names[2].largest);
}

// Looks at 2.9 and 3.1 seconds, either side of the three. The second round shows that a timer
// which has run out starts afresh at the next kick-off.
TEST_F(Boards, EveryKickOffShowsTheBigBoardForThreeSecondsAndTheCounterShowsTheLiveOne) {
    for (int kickOff = 0; kickOff < 2; ++kickOff) {
        SCOPED_TRACE(kickOff);
        EventManager::Trigger(Ev::KickOffEvent{});
        EXPECT_TRUE(big_->IsActive());
        RunFor(2.9);
        EXPECT_TRUE(big_->IsActive());
        RunFor(0.2);
        EXPECT_FALSE(big_->IsActive());
    }
    EventManager::Trigger(UIEv::ShowScoreboardEvent{});
    EXPECT_TRUE(live_->IsActive());
    RunFor(0.5);
    // Half a second is enough for the board to reach full opacity.
    EXPECT_EQ(1.0f, live_->canvasGroup->Alpha());
    EventManager::TriggerEmpty<UIEv::ShowScoreboardEvent>();
    EXPECT_FALSE(live_->IsActive());
}

// At 0.25 seconds the first row is out, the second is due at 0.4 and the kick-off timer at 3, so
// both are still waiting when the interface goes. The 4 seconds that follow run past both.
TEST_F(Boards, RevealsAndTheKickOffTimerEndQuietlyWhenTheInterfaceIsReleased) {
    Goal(false, 9, 13);
    Goal(false, 8, 14);
    EventManager::Trigger(UIEv::InfoboardEvent{});
    EventManager::Trigger(Ev::KickOffEvent{});
    RunFor(0.25);
    LogLines().Clear();
    Engine::Destroy(ui_);
    RunFor(4.0);
    EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Error));
    // The bus no longer reaches the boards.
    EventManager::Trigger(Ev::KickOffEvent{});
    Goal(true, 1, 50);
    EventManager::Trigger(UIEv::InfoboardEvent{});
    RunFor(1.0);
    EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Error));
}

} // namespace
} // namespace Halvex::Tests
