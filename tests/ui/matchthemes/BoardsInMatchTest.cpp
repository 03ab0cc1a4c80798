// The shipped boards in a real match: the kick-off counter shows the live board and the big
// board's 3 s show, the clock follows the match minutes, and a goal is counted, gets its row,
// and opens the big board through the goal celebration's info board.

#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/events/UIEvents.h"
#include "match/GameTeam.h"
#include "match/MatchStatus.h"
#include "players/PlayerBase.h"
#include "tests/ui/matchthemes/MatchUIFixture.h"
#include "ui/matchthemes/BigScorePanel.h"
#include "ui/matchthemes/LiveScoreboardPanel.h"

#include <gtest/gtest.h>
#include <vector>

namespace Halvex::Tests {
namespace {

using Halvex::Events::EventManager;
using MatchEngine::MatchStatus;
namespace Ev = MatchEngine::Events;
namespace UIEv = UI::Events;

/// Every info-board record, and when: shown (a record) or closed (none).
class InfoboardSpy {
public:
    // The event manager is given this object's address, so the destructor has to unsubscribe the
    // same object and method. Copying is deleted because a copy would unsubscribe without ever
    // having subscribed.
    InfoboardSpy() { EventManager::Subscribe(this, &InfoboardSpy::On); }
    ~InfoboardSpy() { EventManager::UnSubscribe(this, &InfoboardSpy::On); }
    InfoboardSpy(const InfoboardSpy&) = delete;
    InfoboardSpy& operator=(const InfoboardSpy&) = delete;
    // Keeps just whether the event was null, which is enough to tell an opening from a closing;
    // their order in the vector is the order of arrival.
    void On(const UIEv::InfoboardEvent* e) { records.push_back(e != nullptr); }
    std::vector<bool> records;
};

class BoardsInMatch : public MatchUIFixture {
protected:
    // The base set-up has to run first, because ui_ is read right after it.
    void SetUp() override {
        MatchUIFixture::SetUp();
        live_ = ui_->GetComponentInChildren<UI::MatchThemes::LiveScoreboardPanel>(true);
        big_ = ui_->GetComponentInChildren<UI::MatchThemes::BigScorePanel>(true);
        ASSERT_NE(nullptr, live_);
        ASSERT_NE(nullptr, big_);
    }
    UI::MatchThemes::LiveScoreboardPanel* live_ = nullptr;
    UI::MatchThemes::BigScorePanel* big_ = nullptr;
};

// One continuous match: each stage starts from the state the stage before it left, so the blocks
// cannot be reordered or run alone.
TEST_F(BoardsInMatch, TheCounterShowsBothBoardsTheClockRunsAndAGoalOpensTheBigBoardWithItsScorer) {
    EXPECT_EQ("PORTUGAL", live_->homeTeamName->GetText());
    EXPECT_EQ("BRAZIL", big_->awayTeamName->GetText());
    ASSERT_TRUE(RunUntil([&] { return live_->IsActive(); }, 200)) << "the counter's whistle shows the live board";
    EXPECT_FALSE(big_->IsActive());
    ASSERT_TRUE(RunUntil([&] { return big_->IsActive(); }, 200)) << "the kick-off shows the big board";
    EXPECT_EQ("0", live_->homeScoreText->GetText()) << "the first whistle came just before";
    EXPECT_TRUE(big_->IsInitialized());
    // Read as soon as the wait above sees the board active, so the measured span starts with its
    // appearance. The 0.05 s tolerance leaves room for time advancing in steps.
    const double shownAt = Engine::Time::RealTime();
    ASSERT_TRUE(RunUntil([&] { return !big_->IsActive(); }, 400));
    EXPECT_NEAR(3.0, Engine::Time::RealTime() - shownAt, 0.05);

    ASSERT_TRUE(RunUntil([&] { return MatchEngine::HasFlag(manager_->MatchFlags, MatchStatus::Playing); }, 600));
    RunFor(2.0);
    EXPECT_GT(manager_->minutes(), 0.0f);
    // The expected text comes from the same minutes value, so the check does not depend on how far
    // the clock got. The next line rules out a clock that stands still at zero.
    EXPECT_EQ(UI::ScoreboardPanel::ClockText(manager_->minutes()), live_->timeCounter->GetText());
    EXPECT_NE("00:00", live_->timeCounter->GetText());

    // The ball goes in at the far end: a home goal.
    InfoboardSpy boards;
    // Assigned, not combined with the old flags, so Playing is the sole flag set when the goal
    // arrives, whatever the two seconds of play left behind.
    manager_->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Playing);
    EventManager::Trigger(Ev::GoalEvent(false));
    // No time is run between the trigger and these reads, so both boards have to update their
    // scores inside the trigger call.
    EXPECT_EQ("1", live_->homeScoreText->GetText());
    EXPECT_EQ("1", big_->homeScoreText->GetText());
    EXPECT_EQ("0", big_->awayScoreText->GetText());
    UI::Events::ScoreboardScorerMember* row = big_->HomeScorersPool().Members()[1];
    ASSERT_TRUE(row->IsActive()) << "the goal's row is the pool's second";
    ASSERT_NE(nullptr, row->Member());
    EXPECT_EQ(row->Member()->Name, row->scorerNameText->GetText());
    // The row is already filled and counted as active, but its object stays hidden until the big
    // board opens; the same object is checked again after that.
    EXPECT_FALSE(row->GetObject().IsActive());

    ASSERT_TRUE(RunUntil([&] { return !boards.records.empty(); }, 1200)) << "the celebration opens the info board";
    EXPECT_TRUE(boards.records[0]);
    EXPECT_TRUE(big_->IsActive());
    // The row is not expected in the very step that opens the board, so a quarter of a second is
    // run before looking.
    RunFor(0.25);
    EXPECT_TRUE(row->GetObject().IsActive()) << "the scorer's row is revealed";
    // Record 0 is the opening and record 1 the closing, so two records mean one full show.
    ASSERT_TRUE(RunUntil([&] { return boards.records.size() == 2; }, 400));
    EXPECT_FALSE(boards.records[1]) << "and closed 4 s later";
    EXPECT_FALSE(big_->IsActive());
}

} // namespace
} // namespace Halvex::Tests
