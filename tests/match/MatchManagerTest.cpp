/*
 * Checks how the match manager runs a frame and answers questions about the match. Most tests set
 * flags, ball and players directly, step the headless world, then read the markers, the clock, the
 * tick counters and the shared journal. Others call one manager method on a prepared state and
 * compare its answer. Small listener components catch the events that the manager and the pause
 * switch send out.
 */
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/MatchPause.h"
#include "match/scenes/MatchSceneManager.h"
#include "match/statistics/StatisticsManager.h"
#include "players/referee/AbstractReferee.h"
#include "tests/match/MatchFixture.h"

#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Halvex::Events::EventManager;
using Tactics::TeamBehaviour;
using ::testing::ElementsAre;
namespace Ev = Halvex::MatchEngine::Events;

// Stands in for a real referee: it keeps the two offside lines it was handed and adds one journal
// entry for each call. The journal pointer has no null check, so a test must set it before
// stepping.
class Referee : public Players::Referee::AbstractReferee {
public:
    std::vector<std::string>* journal = nullptr;
    // Both start at −1, outside the 0 to 100 pitch, so a referee that was not called cannot match
    // a marker by chance.
    float homeLine = -1, awayLine = -1;
    void RefereeBehave(int, int, std::uint32_t, float, float homeTeamOffSideLine, float awayTeamOffSideLine,
                       Balls::Ball*) override {
        homeLine = homeTeamOffSideLine;
        awayLine = awayTeamOffSideLine;
        journal->push_back("referee");
    }
};

// Returns the same result at every update, which lets a test case choose what the scene tells the
// manager.
class FixedScene : public ::MatchEngine::MatchScenes::IMatchScene {
public:
    explicit FixedScene(::MatchEngine::MatchScenes::ESceneResult r) : result(r) {}
    ::MatchEngine::MatchScenes::ESceneResult result;
    ::MatchEngine::MatchScenes::ESceneResult Update() override { return result; }
    void Dispose() override {}
};

class Driver : public MatchFixture {
protected:
    // The sides mirror each other about x = 50: 2, 20, 30 against 98, 80, 70. The first of each is
    // the goalkeeper, by the default of Players.
    Driver() {
        Players(*home, {2, 20, 30});
        Players(*away, {98, 80, 70});
    }
};

// Three gates are checked separately for each flag value: whether the sides tick, whether the
// offside lines are recalculated and whether the clock advances. A blocking scene closes all three
// even during play, while a free scene changes nothing.
TEST_F(Driver, LateUpdateGatesFollowTheFlags) {
    using ::MatchEngine::MatchScenes::ESceneResult;
    struct Case {
        const char* name;
        std::uint32_t flags;
        ESceneResult scene;
        bool teamsRun;
        bool linesMove;
        bool clockRuns;
    };
    // With both bits set, the frame behaves as with Freeze alone: the sides still tick, but the
    // lines and the clock stand still.
    const std::uint32_t celebration = MatchStatus::Freeze | MatchStatus::Special;
    const Case cases[] = {
        {"scene blocks", 4, ESceneResult::BlockLogic, false, false, false},
        {"not playing", 1, ESceneResult::Failed, false, false, false},
        {"before kick-off counter", 0, ESceneResult::Failed, true, true, false},
        {"waiting for kick-off", 2, ESceneResult::Failed, true, true, false},
        {"playing", 4, ESceneResult::Failed, true, true, true},
        {"playing with a free scene", 4, ESceneResult::FreeLogic, true, true, true},
        {"freeze", 8, ESceneResult::Failed, true, false, false},
        {"celebration", celebration, ESceneResult::FreeLogic, true, false, false},
        {"special", 16, ESceneResult::Failed, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene manager for each case keeps the scene of the previous case from still
        // taking part.
        manager->matchSceneManager = std::make_unique<::MatchEngine::MatchScenes::MatchSceneManager>();
        manager->matchSceneManager->Add(std::make_unique<FixedScene>(c.scene));
        manager->MatchFlags = c.flags;
        manager->SetMinutes(10.0f);
        // The marker is put where no calculation would leave it. With the ball at 50 and home
        // players at 2, 20 and 30, a recalculated line goes to 20, so staying at 7 means the step
        // was skipped.
        manager->offsideLine1->GetTransform().SetPosition({7.0f, 0.0f, 30.0f});
        // Tick counters keep growing over the cases, so only the difference counts: 2 is one tick
        // for each side.
        int ticksBefore = home->ticks + away->ticks;
        Step();
        EXPECT_EQ(c.teamsRun ? 2 : 0, home->ticks + away->ticks - ticksBefore);
        EXPECT_EQ(c.linesMove, LineX(manager->offsideLine1) != 7.0f);
        EXPECT_EQ(c.clockRuns, manager->minutes() > 10.0f);
    }
}

// The journal shows a single referee entry although two referees are registered: the null slot
// between them stops the loop, so the second is not called. Each side receives the line at the end
// it attacks as offsideLine and the one at its own end as ourOffsideLine.
TEST_F(Driver, SidesThenRefereesWithMirroredLinesAndEmptyRefereeSlotsEndTheLoop) {
    Referee first, second;
    first.journal = second.journal = &journal;
    manager->Referees = {&first, nullptr, &second};
    SetFlags(MatchStatus::Playing);
    BallAt(50.0f);
    Step();
    EXPECT_THAT(journal, ElementsAre("team0", "team1", "referee"));
    EXPECT_FLOAT_EQ(LineX(manager->offsideLine2), home->last.offsideLine);
    EXPECT_FLOAT_EQ(LineX(manager->offsideLine1), home->last.ourOffsideLine);
    EXPECT_FLOAT_EQ(LineX(manager->offsideLine1), away->last.offsideLine);
    EXPECT_EQ(manager->goalNet2.Get(), home->last.targetGoalNet);
    EXPECT_EQ(manager->goalNet1.Get(), away->last.targetGoalNet);
    EXPECT_FLOAT_EQ(LineX(manager->offsideLine2), first.homeLine);
    EXPECT_FLOAT_EQ(LineX(manager->offsideLine1), first.awayLine);
}

// One side without players is enough to stop the whole frame: the home side is complete, yet it
// does not tick either, and the clock stays at 0 after five steps of play.
TEST_F(Driver, UnbuiltSideEndsTheFrameBeforeAnythingMoves) {
    away->ClearPlayers();
    SetFlags(MatchStatus::Playing);
    Step(5);
    EXPECT_EQ(0, home->ticks);
    EXPECT_FLOAT_EQ(0.0f, manager->minutes());
}

// Listens to the clock and whistle events, so their values and order can be compared with the side
// ticks in the same journal. The handlers are removed on disable, so the event manager does not
// keep calls to a component that is gone.
class GameTimes : public Engine::Component {
public:
    std::vector<float> seen;
    std::vector<std::string>* journal = nullptr;
    void OnTime(const Ev::GameTimeEvent* e) { seen.push_back(e->GameTime); }
    void OnLast(const Ev::RefereeLastWhistleEvent*) { journal->push_back("last whistle"); }
    void OnFinal(const Ev::FinalWhistleEvent*) { journal->push_back("final whistle"); }

protected:
    void OnEnable() override {
        EventManager::Subscribe(this, &GameTimes::OnTime);
        EventManager::Subscribe(this, &GameTimes::OnLast);
        EventManager::Subscribe(this, &GameTimes::OnFinal);
    }
    void OnDisable() override {
        EventManager::UnSubscribe(this, &GameTimes::OnTime);
        EventManager::UnSubscribe(this, &GameTimes::OnLast);
        EventManager::UnSubscribe(this, &GameTimes::OnFinal);
    }
};

TEST_F(Driver, ClockRunsToNinetyThenWaitsForTheMiddleBandBeforeTheFinalWhistle) {
    auto& times = Make("times").AddComponent<GameTimes>();
    times.journal = &journal;
    SetFlags(MatchStatus::Playing);
    BallAt(10.0f);
    // 90 minutes at 0.5 per second of game time: 180 s of game time, 120 s of real time.
    RunFor(119.0);
    // One second before the end the clock must still be short of 90, which pins its speed from
    // below; the next two seconds carry it over.
    EXPECT_LT(manager->minutes(), 90.0f);
    RunFor(2.0);
    EXPECT_FLOAT_EQ(90.0f, manager->minutes());
    // The clock holds at exactly 90 while the ball is outside the middle band. At 44.44 play goes
    // on and at 44.45 below the match ends, so the lower edge lies between them; 55.56 and 90 wait
    // on the other side.
    for (float x : {44.44f, 55.56f, 90.0f}) {
        BallAt(x);
        Step();
        EXPECT_EQ(static_cast<std::uint32_t>(MatchStatus::Playing), manager->MatchFlags) << x;
    }
    // A nonzero value is needed here to show that the final whistle sets the players' animator
    // input back to 0.
    home->GamePlayers()[1]->animatorVertical = 1.0f;
    // The earlier frames filled the journal with side ticks. Emptying it leaves just the entries
    // of the frame that ends the match.
    journal.clear();
    BallAt(44.45f);
    Step();
    EXPECT_EQ(static_cast<std::uint32_t>(MatchStatus::Special), manager->MatchFlags);
    EXPECT_FLOAT_EQ(0.0f, manager->minutes());
    // The reset clock is also announced: the last time event carries 0, not 90.
    EXPECT_FLOAT_EQ(0.0f, times.seen.back());
    EXPECT_THAT(journal, ElementsAre("last whistle", "final whistle")) << "the frame ends: no side ticks";
    EXPECT_FLOAT_EQ(0.0f, home->GamePlayers()[1]->animatorVertical);
    EXPECT_EQ(1, LogLines().Count("[MatchManager] FinalWhistle"));
}

// The line takes whichever of three marks is closest to the goal at x = 0: the ball, the halfway
// line or the player second closest to the goal. With players at 1, 10 and 70, the ball at 30 and
// halfway at 50, the distances are 10, 30 and 50, so the line goes to 10. Distance is measured
// without sign, and the chosen position is clamped afterwards.
TEST_F(Driver, OffsideLineIsTheNearestOfBallHalfwayAndSecondLastPlayer) {
    struct Case {
        const char* name;
        std::vector<float> players; // side 1 defends x = 0
        float ballX;
        float expected;
    };
    const Case cases[] = {
        {"ball nearest", {1, 30, 40}, 20, 20},
        {"halfway nearest", {1, 60, 70}, 80, 50},
        {"player nearest", {1, 10, 70}, 30, 10},
        // A tie shows only between two marks at the same distance on either side of the goal
        // line; the line, clamped to the pitch, tells which of them was taken.
        {"ball ties halfway: ball", {1, 60, 70}, -50, 0},
        {"player ties ball: player", {1, -20, 70}, 20, 0},
        {"second-last counted from the goal line", {40, 1, 15}, 30, 15},
        {"clamped below zero", {-5, -3, 70}, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Players(*home, c.players);
        auto& line = *manager->offsideLine1;
        // The start values differ from the expected results, so x must really be written, while y
        // = 1 and z = 7 must survive.
        line.GetTransform().SetPosition({99.0f, 1.0f, 7.0f});
        manager->CalculateOffsideLine(50.0f, c.ballX, line, *manager->goalNet1, home->GamePlayers());
        EXPECT_FLOAT_EQ(c.expected, line.GetTransform().Position().x);
        EXPECT_FLOAT_EQ(1.0f, line.GetTransform().Position().y);
        EXPECT_FLOAT_EQ(7.0f, line.GetTransform().Position().z);
    }
    // With one player there is no second-last one. The marker starts at 33, which is none of the
    // candidate positions 10, 20 and 50, so any write would show.
    Players(*home, {10});
    manager->offsideLine1->GetTransform().SetPosition({33.0f, 0.0f, 30.0f});
    manager->CalculateOffsideLine(50.0f, 20.0f, *manager->offsideLine1, *manager->goalNet1,
                                  home->GamePlayers());
    EXPECT_FLOAT_EQ(33.0f, LineX(manager->offsideLine1)) << "one player leaves the marker";
}

// Both sides are asked about the same ball, so the answers must form a pair: one attacks while the
// other defends, or both chase. The last holder decides when nobody has the ball, and a keeper
// with the ball in hand gives the two waiting states.
TEST_F(Driver, TeamBehaviourComesFromPossession) {
    auto* homeKeeper = home->GamePlayers()[0];
    auto* homePlayer = home->GamePlayers()[1];
    auto* awayPlayer = away->GamePlayers()[1];
    struct Case {
        const char* name;
        Players::PlayerBase* holder;
        Players::PlayerBase* lastHolder;
        bool keeperInHand;
        TeamBehaviour home;
        TeamBehaviour away;
    };
    const Case cases[] = {
        {"keeper in hand", homeKeeper, nullptr, true, TeamBehaviour::WaitingForTeamGK,
         TeamBehaviour::WaitingForOpponentGK},
        {"home holds", homePlayer, nullptr, false, TeamBehaviour::Attacking, TeamBehaviour::Defending},
        {"away holds", awayPlayer, nullptr, false, TeamBehaviour::Defending, TeamBehaviour::Attacking},
        {"home held last", nullptr, homePlayer, false, TeamBehaviour::Attacking, TeamBehaviour::Defending},
        {"away held last", nullptr, awayPlayer, false, TeamBehaviour::Defending, TeamBehaviour::Attacking},
        {"nobody", nullptr, nullptr, false, TeamBehaviour::BallChasing, TeamBehaviour::BallChasing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written in every case, so the keeper's flag from the first one does not carry over into
        // the rest.
        homeKeeper->IsGKUntouchable = c.keeperInHand;
        ball->HolderPlayer = c.holder;
        ball->LastHolder = c.lastHolder;
        EXPECT_EQ(c.home, manager->GetTeamEvent(*home));
        EXPECT_EQ(c.away, manager->GetTeamEvent(*away));
    }
}

TEST_F(Driver, GoalScorerFallsBackFromHolderToLastToucherToNearest) {
    auto homePlayers = home->GamePlayers();
    auto awayPlayers = away->GamePlayers();
    BallAt(25.0f);
    ball->HolderPlayer = awayPlayers[1];
    // The ball is at 25 and the holder at 80, while a team-mate stands closer at 70. The holder is
    // therefore credited for holding the ball, not for being near.
    EXPECT_EQ(awayPlayers[1], manager->GoalScorer(1));
    // The holder is on the other side: the scoring side's last toucher.
    ball->LastTouchedPlayer = homePlayers[2];
    EXPECT_EQ(homePlayers[2], manager->GoalScorer(0));
    // Neither: the nearest player of the scoring side, the first on a tie.
    ball->LastTouchedPlayer = nullptr;
    // Both are 5 m from the ball at 25 and the keeper at 2 is 23 m away, so the order in the list
    // settles the tie.
    homePlayers[1]->SetPosition({20.0f, 0.0f, 30.0f});
    homePlayers[2]->SetPosition({30.0f, 0.0f, 30.0f});
    EXPECT_EQ(homePlayers[1], manager->GoalScorer(0));
    away->ClearPlayers();
    // The holder set above belonged to the side just cleared, so the ball has to drop it before
    // the scorer is asked for again.
    ball->ForgetPlayers();
    EXPECT_EQ(nullptr, manager->GoalScorer(1));
}

// The goalkeeper at x = 2 is left out. Counting him would lower the average to 17.33 and the
// result to 38.67.
TEST_F(Driver, DensityAveragesTheOutfieldAndMovesHalfwayTowardTheBall) {
    SetFlags(MatchStatus::Playing);
    BallAt(60.0f);
    Step();
    // Outfield x 20 and 30: average 25, halfway to the ball at 60 gives 42.5.
    EXPECT_FLOAT_EQ(42.5f, home->TeamDensity);
    EXPECT_EQ(Engine::Vector3(42.5f, 0.0f, 30.0f), manager->densityPoint1->GetTransform().Position());
}

TEST_F(Driver, OffsidesAreAssignedFromTheLiveFlagAndReset) {
    auto players = away->GamePlayers();
    players[1]->IsInOffside = true;
    players[2]->IsInOffside = true;
    // The player passed as the second argument is exempt: his offside flag is set too, yet he is
    // not marked as caught.
    manager->AssignOffsides(*away, players[2]);
    EXPECT_TRUE(players[1]->CaughtInOffside);
    EXPECT_FALSE(players[2]->CaughtInOffside);
    manager->ResetOffsides();
    EXPECT_FALSE(players[1]->CaughtInOffside);
}

TEST_F(Driver, FixedStepsOfPlayUpdateTheStatisticsOrSayTheyAreMissing) {
    SetFlags(MatchStatus::Playing);
    // Statistics is a static member shared by all managers, so the test empties it first and again
    // at the end to leave nothing for other tests.
    MatchManager::Statistics.reset();
    Step(3);
    // The count is kept rather than fixed, because the test does not depend on how many fixed
    // steps three frames contain. It must simply stop growing once statistics exist.
    int missing = LogLines().Count("Statistics is null");
    EXPECT_GT(missing, 0);
    MatchManager::Statistics = std::make_unique<Statistics::StatisticsManager>();
    Step(3);
    EXPECT_EQ(missing, LogLines().Count("Statistics is null"));
    EXPECT_GT(MatchManager::Statistics->PlayingSteps(), 0u);
    SetFlags(MatchStatus::Freeze);
    auto before = MatchManager::Statistics->PlayingSteps();
    Step(3);
    EXPECT_EQ(before, MatchManager::Statistics->PlayingSteps());
    MatchManager::Statistics.reset();
}

TEST_F(Driver, WaitForMomentRunsOnUnscaledTimeAndDiesWithTheManager) {
    int calls = 0;
    // Scaled time stands still at 0, so a timer that followed it would not fire. At 0.9 s it is
    // still waiting and at 1.1 s it has run once.
    Engine::Time::SetTimeScale(0.0f);
    manager->WaitForMoment(1.0f, [&] { ++calls; });
    RunFor(0.9);
    EXPECT_EQ(0, calls);
    RunFor(0.2);
    EXPECT_EQ(1, calls) << "a paused game still runs the timer";
    manager->WaitForMoment(1.0f, [&] { ++calls; });
    // The manager goes while the second timer is pending. The callback must then stay silent, even
    // though twice its delay passes.
    Engine::Destroy(&manager->GetObject());
    RunFor(2.0);
    EXPECT_EQ(1, calls);
}

TEST_F(Driver, KickOffEventSetsWaitingForKickOff) {
    EventManager::Trigger(Ev::KickOffEvent{});
    EXPECT_EQ(static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff), manager->MatchFlags);
    EXPECT_FALSE(manager->CanIMove(TeamBehaviour::Attacking));
    SetFlags(MatchStatus::Playing);
    // The same flags give different answers by behaviour: during play attackers may move, while
    // both throw-in behaviours still hold players in place.
    EXPECT_TRUE(manager->CanIMove(TeamBehaviour::Attacking));
    EXPECT_FALSE(manager->CanIMove(TeamBehaviour::TeamThrowIn));
    EXPECT_FALSE(manager->CanIMove(TeamBehaviour::OpponentThrowIn));
}

// Notes whether each pause event came with a record or as a null pointer, since handlers receive a
// null pointer when the pause ends.
class PauseProbe : public Engine::Component {
public:
    std::vector<bool> withRecord;
    void OnPause(const Ev::MatchPauseEvent* e) { withRecord.push_back(e != nullptr); }

protected:
    void OnEnable() override { EventManager::Subscribe(this, &PauseProbe::OnPause); }
    void OnDisable() override { EventManager::UnSubscribe(this, &PauseProbe::OnPause); }
};

TEST_F(Driver, PausingTwiceReturnsTheTimeScaleToOnePointFive) {
    auto& probe = Make("probe").AddComponent<PauseProbe>();
    // Starting from 1 shows that leaving the pause sets a fixed scale of 1.5 and does not restore
    // the value from before. The same call switches the pause on and off, so the test ends
    // unpaused.
    Engine::Time::SetTimeScale(1.0f);
    MatchPause::Pause();
    EXPECT_TRUE(MatchPause::IsPaused());
    EXPECT_FLOAT_EQ(0.0f, Engine::Time::TimeScale());
    MatchPause::Pause();
    EXPECT_FALSE(MatchPause::IsPaused());
    EXPECT_FLOAT_EQ(1.5f, Engine::Time::TimeScale());
    EXPECT_THAT(probe.withRecord, ElementsAre(true, false));
}

} // namespace
} // namespace Halvex::Tests
