/*
 * Checks the match statistics from the lookup tables up to the life-cycle of their manager. Most
 * tests raise match events and read the counters at once; ratings are fed by writing the tables
 * directly, and possession and distances are sampled by a component in fixed steps. Team figures
 * are indexed 0 for home and 1 for away, player figures by match id. Counters belong to one
 * manager, so a test or table case that needs zeros makes a new one, and references into the old
 * one must not be used after that.
 */
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/statistics/StatisticsRounding.h"
#include "tests/match/statistics/StatisticsFixture.h"

#include <algorithm>
#include <map>
#include <vector>
#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using namespace Halvex::MatchEngine::Statistics;
using Halvex::Events::EventManager;
namespace Ev = Halvex::MatchEngine::Events;

// Tables ---------------------------------------------------------------------------------------

TEST(StatisticsTables, ACursorAddsWhatAddToAddsWhateverOrderTheIdsComeIn) {
    struct Case {
        const char* name;
        std::vector<int> ids; // the adds of one walk, in order
    };
    const Case cases[] = {
        {"every id, ascending", {0, 1, 2, 11, 12, 13}},
        {"descending", {13, 12, 11, 2, 1, 0}},
        {"an id twice in a row", {0, 1, 1, 2}},
        {"gaps and an unlisted id", {1, 5, 12, 13}},
        {"back to the start", {12, 13, 0, 1}},
        {"the last id, then past it", {13, 14, 0}},
    };
    const std::vector<int> listed{0, 1, 2, 11, 12, 13};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both maps start with the same entries, one for each listed id, so a difference at the
        // end comes from the adds alone.
        std::map<int, float> byCursor;
        AbstractPlayerStatistics::InitList(byCursor, listed);
        std::map<int, float> bySearch = byCursor;
        AbstractPlayerStatistics::Cursor<float> cursor(byCursor);
        float amount = 1.0f;
        for (int id : c.ids) {
            // Compares what each add returns as well as the sums, so an unlisted id such as 5 must
            // be treated alike by both ways.
            EXPECT_EQ(AbstractPlayerStatistics::AddTo(bySearch, id, amount), cursor.Add(id, amount)) << "id " << id;
            // Doubling gives 1, 2, 4, 8 and so on. With ids 0, 1, 1, 2 the entry for id 1 must
            // hold 2 + 4 = 6, and no other split of the adds gives that sum.
            amount *= 2.0f; // every add is told apart in the sums
        }
        // Whole maps are compared, so an entry added by only one of the two for an unlisted id
        // would show.
        EXPECT_EQ(bySearch, byCursor);
    }
}

// Rounding -------------------------------------------------------------------------------------

TEST(StatisticsRounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float value;
        int whole;
    };
    // 12.5 goes down to 12 while 13.5 goes up to 14, because the even neighbour wins a tie.
    // 12.4999 is no tie and simply goes to the nearer number.
    for (const Case& c : {Case{12.5f, 12}, Case{13.5f, 14}, Case{87.5f, 88}, Case{0.5f, 0},
                          Case{12.4999f, 12}, Case{99.5f, 100}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.whole, RoundToWhole(c.value));
    }
    // The rating rounds the single-precision sum widened to double.
    EXPECT_FLOAT_EQ(1.2f, RoundToTenth(1.25f));
    // The stored sum lies just under the tie, so it goes down to 1.0 and not to the even-looking
    // 1.1 side. 1.35 is stored just above its tie and goes up, while 1.25 is exact and goes to the
    // even 1.2.
    EXPECT_FLOAT_EQ(1.0f, RoundToTenth(0.05f + 1.0f)); // 1.0499999523
    EXPECT_FLOAT_EQ(1.4f, RoundToTenth(1.35f));        // 1.3500000238
    EXPECT_FLOAT_EQ(-0.1f, RoundToTenth(-0.1f));
}

// Ratings --------------------------------------------------------------------------------------

class Ratings : public StatisticsFixture {};

// Each case fills only the tables of player 1 and reads his rating, so the expected value shows
// the weight of that action. Running and dribbling add up: 100 units run with 10 dribbled give
// 1.5.
TEST_F(Ratings, TableOfSingleActions) {
    struct Case {
        const char* name;
        std::function<void(StatisticsManager&)> act;
        float rating;
    };
    const Case cases[] = {
        {"nothing", [](StatisticsManager&) {}, 0.0f},
        {"one goal", [](StatisticsManager& s) { s.shooting.PlayerGoal[1] = 1; }, 2.0f},
        {"a pass that reached a team-mate (1.25)",
         [](StatisticsManager& s) {
             s.passing.PlayerPassing[1] = 1;
             s.passing.PlayerSuccesfulPasses[1] = 1;
         },
         1.2f},
        {"a lone pass (just under 1.05)", [](StatisticsManager& s) { s.passing.PlayerPassing[1] = 1; }, 1.0f},
        {"a lone ball loss", [](StatisticsManager& s) { s.ballLosing.PlayerBallLosing[1] = 1; }, -0.1f},
        {"a lone shot on target (1.3499999)",
         [](StatisticsManager& s) {
             s.shooting.PlayerAttempt[1] = 1;
             s.shooting.PlayerAttemptOnTarget[1] = 1;
         },
         1.3f},
        {"a save", [](StatisticsManager& s) { s.saves.PlayerBallSave[1] = 1; }, 2.0f},
        {"a ball win", [](StatisticsManager& s) { s.ballWinning.PlayerBallWinning[1] = 1; }, 0.5f},
        {"100 units run, 10 dribbled",
         [](StatisticsManager& s) {
             s.runningDistance.PlayerDistances[1] = 100.0f;
             s.dribbling.PlayerDribbling[1] = 10.0f;
         },
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh manager for each case keeps one action's count out of the next rating.
        MakeStatistics();
        c.act(*stats);
        EXPECT_FLOAT_EQ(c.rating, stats->PlayerRating(1));
    }
}

TEST_F(Ratings, UnlistedIdReadsAsZeroAndBestRatedIsTheFirstOfTheHighest) {
    MakeStatistics();
    EXPECT_FLOAT_EQ(0.0f, stats->PlayerRating(42));
    EXPECT_EQ(0, stats->BestRatedPlayer()); // all equal: the first listed
    stats->saves.PlayerBallSave[11] = 1;
    stats->shooting.PlayerGoal[2] = 1;
    // Player 2's goal and player 11's save are worth the same, so the order of the listed ids
    // decides.
    EXPECT_EQ(2, stats->BestRatedPlayer()); // 2.0 each: the scorer is listed first
    stats->ballWinning.PlayerBallWinning[11] = 1;
    // The ball win adds 0.5, which puts player 11 at 2.5 against 2.0, so the higher rating beats
    // the earlier place.
    EXPECT_EQ(11, stats->BestRatedPlayer());

    StatisticsManager empty;
    // A manager without listed ids has nobody to choose and returns an empty optional, not id 0.
    EXPECT_FALSE(empty.BestRatedPlayer().has_value());
}

// Passing --------------------------------------------------------------------------------------

class PassingStats : public StatisticsFixture {};

TEST_F(PassingStats, OutcomesByWhoControlsNext) {
    MakeStatistics();
    Passing& p = stats->passing;
    // A team without passes shows 0 % even after a control.
    EventManager::Trigger(Ev::PlayerControlBallEvent(P(1), 1.0f));
    // The control comes with no pass made, so the number of passes is zero and the share must stay
    // at 0.
    EXPECT_THAT(p.PassingPercentage, ::testing::ElementsAre(0, 0));

    EventManager::Trigger(Ev::PlayerPassEvent(P(1), 1.0f));
    EXPECT_EQ(1, p.passerId);
    EXPECT_TRUE(LogLines().Contains("Process Pass: 1"));
    EventManager::Trigger(Ev::PlayerControlBallEvent(P(2), 1.0f)); // team-mate
    EXPECT_EQ(1, p.SuccesfulPasses[0]);
    EXPECT_EQ(1, p.PlayerSuccesfulPasses[1]);
    EXPECT_EQ(100, p.PassingPercentage[0]);
    // The team id goes back to -1 once the pass is settled, so a later control is not credited to
    // the same passer.
    EXPECT_EQ(-1, p.passerTeamId);

    EventManager::Trigger(Ev::PlayerCrossEvent(P(2), 1.0f));
    EventManager::Trigger(Ev::PlayerControlBallEvent(P(12), 1.0f)); // opponent
    // A cross counts as a pass, but an opponent's control brings no success. That leaves 1 success
    // in 2 passes, hence 50 %, and the pending passer is cleared all the same.
    EXPECT_EQ(1, p.SuccesfulPasses[0]);
    EXPECT_EQ(2, p.Passes[0]);
    EXPECT_EQ(50, p.PassingPercentage[0]);
    // The away side took the ball but has not passed yet, so its share does not move.
    EXPECT_EQ(0, p.PassingPercentage[1]);
    EXPECT_EQ(-1, p.passerId);
    EXPECT_EQ(1, p.PlayerPassing[2]);

    // The passer taking the ball back himself counts as a success.
    EventManager::Trigger(Ev::PlayerPassEvent(P(12), 1.0f));
    EventManager::Trigger(Ev::PlayerControlBallEvent(P(12), 1.0f));
    EXPECT_EQ(100, p.PassingPercentage[1]);
}

TEST_F(PassingStats, UnlistedPasserLogsAndLeavesTheSuccessCountsAlone) {
    // The manager is made without id 2, so the player lookup for his pass fails although his side
    // is known.
    MakeStatistics({0, 1, 11, 12, 13}); // number 2 is not listed
    Passing& p = stats->passing;
    EventManager::Trigger(Ev::PlayerPassEvent(P(2), 1.0f));
    EXPECT_EQ(1, p.Passes[0]); // the side's count is raised all the same
    EXPECT_EQ(1, LogLines().Count("Pass failed."));
    EXPECT_EQ(1, LogLines().Count("Passer id : 2"));
    EventManager::Trigger(Ev::PlayerControlBallEvent(P(1), 1.0f));
    // A team-mate's control would normally settle the pass as a success. With an unlisted passer
    // the handling stops before the counts, the percentage and the clearing of the passer.
    EXPECT_EQ(0, p.SuccesfulPasses[0]);
    EXPECT_EQ(0, p.PassingPercentage[0]); // not recomputed
    EXPECT_EQ(2, p.passerId);             // still pending
}

// Shooting and saves --------------------------------------------------------------------------

class ShootingStats : public StatisticsFixture {};

// Each case shoots once from the home side and then lets one thing happen. The attempt is counted
// in every case; whether it was on target depends on what followed.
TEST_F(ShootingStats, WhatCountsAsOnTarget) {
    struct Case {
        const char* name;
        int shooter;
        std::function<void()> then;
        int onTargetHome;
        int savesHome;
        int savesAway;
        int goalTo; // match number credited with a goal, -1 none
    };
    const Case cases[] = {
        {"the other side's keeper saves", 1,
         [this] { EventManager::Trigger(Ev::KeeperSavesTheBallEvent(P(11), 1.0f)); }, 1, 0, 1, -1},
        {"the other side's keeper parries", 1,
         [this] { EventManager::Trigger(Ev::KeeperHitTheBallButCouldNotControlEvent(P(11), 1.0f)); }, 1, 0, 1,
         -1},
        {"the shooter's own keeper saves", 1,
         [this] { EventManager::Trigger(Ev::KeeperSavesTheBallEvent(P(0), 1.0f)); }, 0, 1, 0, -1},
        {"the shooter's side scores", 2,
         [this] {
             ball->LastHolder = P(2);
             EventManager::Trigger(Ev::GoalEvent(false));
         },
         1, 0, 0, 2},
        {"own goal: the other side scores", 1,
         [this] {
             ball->LastHolder = P(1);
             ball->LastTouchedPlayer = P(1);
             EventManager::Trigger(Ev::GoalEvent(true)); // away side credited
         },
         0, 0, 0, 13}, // the away player nearest the ball (at x 60)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeStatistics();
        // The ball outlives the case, so the holder and toucher left by the previous one are
        // cleared before the shot.
        ball->LastHolder = nullptr;
        ball->LastTouchedPlayer = nullptr;
        BallAt(55.0f);
        EventManager::Trigger(Ev::PlayerShootEvent(P(c.shooter), 20.0f));
        c.then();
        EXPECT_EQ(1, stats->shooting.Attempts[0]);
        EXPECT_EQ(1, stats->shooting.PlayerAttempt[c.shooter]);
        EXPECT_EQ(c.onTargetHome, stats->shooting.AttemptsOnTarget[0]);
        EXPECT_EQ(c.onTargetHome, stats->shooting.PlayerAttemptOnTarget[c.shooter]);
        EXPECT_EQ(c.savesHome, stats->saves.BallSaves[0]);
        EXPECT_EQ(c.savesAway, stats->saves.BallSaves[1]);
        // Goes through all the listed ids, so a goal credited to a second player would fail too.
        for (int id : stats->PlayerIds()) {
            EXPECT_EQ(id == c.goalTo ? 1 : 0, stats->shooting.PlayerGoal[id]) << "player " << id;
        }
    }
}

TEST_F(ShootingStats, AWideShotStaysPendingUntilTheNextKeeperTouch) {
    MakeStatistics();
    EventManager::Trigger(Ev::PlayerShootEvent(P(12), 20.0f));
    // A save by the shooter's own keeper neither counts the shot as on target nor clears it.
    EventManager::Trigger(Ev::KeeperSavesTheBallEvent(P(11), 1.0f)); // own keeper: stays pending
    EventManager::Trigger(Ev::KeeperSavesTheBallEvent(P(0), 1.0f));
    EXPECT_EQ(1, stats->shooting.AttemptsOnTarget[1]);
    // The first save by keeper 0 settled the shot, so this one raises only the saves, to 2, and
    // leaves the attempts on target at 1.
    EventManager::Trigger(Ev::KeeperSavesTheBallEvent(P(0), 1.0f)); // nothing pending any more
    EXPECT_EQ(1, stats->shooting.AttemptsOnTarget[1]);
    EXPECT_EQ(2, stats->saves.BallSaves[0]);
    EXPECT_EQ(2, stats->saves.PlayerBallSave[0]);
}

// Set pieces, duels ---------------------------------------------------------------------------

class SetPieceStats : public StatisticsFixture {};

TEST_F(SetPieceStats, CornersGoalKicksAndThrowInsGoToTheRightSide) {
    MakeStatistics();
    // Part 3 is sent twice so that the totals differ, 3 against 2, and a swap of the two sides
    // cannot pass unnoticed.
    for (int part : {0, 1, 2, 3, 3}) {
        EventManager::Trigger(Ev::CornerEvent(part));
    }
    EXPECT_THAT(stats->corners.CornerCount, ::testing::ElementsAre(3, 2));

    // Throw-ins and goal kicks are the ones the match manager awards, however it decides them.
    MatchManager::Statistics = std::make_unique<Statistics::StatisticsManager>(std::vector<int>{}, ball);
    // A reference into the static manager, valid only until that manager is reset further down.
    // The empty id list is enough because only side counts are read from it.
    const auto& awarded = MatchManager::Statistics->setPieces;
    ball->LastTouchedPlayer = P(12); // an away attacker puts it over the home goal line
    EventManager::Trigger(Ev::OutEvent(0));
    EventManager::Trigger(Ev::OutEvent(2)); // over his own line: a corner, no goal kick
    ball->LastTouchedPlayer = P(1);
    EventManager::Trigger(Ev::OutEvent(3));
    // One goal kick each: the first ball out gives home its kick and the third gives away its own.
    // The second adds none, being a corner.
    EXPECT_THAT(awarded.GoalKicks, ::testing::ElementsAre(1, 1));
    manager->GoalKick(1); // awarded without a ball over the line
    EXPECT_THAT(awarded.GoalKicks, ::testing::ElementsAre(2, 1));

    EventManager::Trigger(Ev::ThrowInEvent({50.0f, 0.0f, 61.0f})); // last touched by home
    ball->LastTouchedPlayer = nullptr;
    // Nobody has touched the ball here, yet a throw-in is still awarded, to the side that did not
    // get the first one.
    EventManager::Trigger(Ev::ThrowInEvent({50.0f, 0.0f, -1.0f}));
    EXPECT_THAT(awarded.ThrowIns, ::testing::ElementsAre(1, 1));
    EXPECT_THAT(stats->setPieces.ThrowIns, ::testing::ElementsAre(0, 0)) << "a manager the match does not use";
    // The static manager is dropped before the duels are tested. The fixture's own manager must
    // still receive events afterwards.
    MatchManager::Statistics.reset();

    EventManager::Trigger(Ev::PlayerSlideTackleEvent(P(13)));
    EventManager::Trigger(Ev::PlayerWinTheBallEvent(P(13)));
    EventManager::Trigger(Ev::PlayerLossTheBallEvent(P(2)));
    EXPECT_EQ(1, stats->tackling.Tackles[1]);
    EXPECT_EQ(1, stats->ballWinning.PlayerBallWinning[13]);
    EXPECT_EQ(1, stats->ballLosing.Losing[0]);
    EXPECT_EQ(1, stats->ballLosing.PlayerBallLosing[2]);
}

// Sampling -------------------------------------------------------------------------------------

/// Samples the statistics in fixed steps, as the match driver does in play: every step, or
/// only the next `budget` steps when it is set.
class Sampler : public Engine::Component {
public:
    StatisticsManager* stats = nullptr;
    // A negative budget samples without limit, a positive one counts down by one per sample, and 0
    // stops the sampling.
    int budget = -1;

protected:
    void OnFixedUpdate() override {
        if (stats != nullptr && budget != 0) {
            stats->Update();
            // Only a positive budget is lowered, so an unlimited -1 stays as it is and a finished
            // count stops at exactly 0.
            budget = budget > 0 ? budget - 1 : budget;
        }
    }
};

class Sampling : public StatisticsFixture {
protected:
    // The sampler keeps a bare pointer to the manager made here. A test that calls this again
    // destroys the old sampler first, so that it cannot update a manager that has been replaced.
    void StartSampling() {
        MakeStatistics();
        sampler = &Make("Sampler").AddComponent<Sampler>();
        sampler->stats = stats.get();
    }
    // Runs frames until exactly `steps` samples are taken, however many fixed steps fall into a
    // frame. The budget is then 0, so nothing more is sampled until the next call.
    void SampleSteps(int steps) {
        sampler->budget = steps;
        ASSERT_TRUE(RunUntil([&] { return sampler->budget == 0; }));
    }
    Sampler* sampler = nullptr;
    // A player who belongs to no side, for the case where the ball's holder has no team to credit.
    std::unique_ptr<Players::PlayerBase> stray = std::make_unique<Players::PlayerBase>();
};

TEST_F(Sampling, PossessionCountsFixedStepsOfTheHoldersSide) {
    StartSampling();
    SampleSteps(10);
    EXPECT_FLOAT_EQ(0.0f, stats->possesioning.teams[0] + stats->possesioning.teams[1]); // nobody held it yet
    EXPECT_THAT(stats->possesioning.TeamPositioning, ::testing::ElementsAre(0, 0));

    ball->HolderPlayer = P(1);
    SampleSteps(10);
    EXPECT_NEAR(10 * Engine::Time::FixedDeltaTime(), stats->possesioning.teams[0], 1e-5f);
    EXPECT_THAT(stats->possesioning.TeamPositioning, ::testing::ElementsAre(100, 0));

    // A loose ball is credited to its last holder's side.
    ball->HolderPlayer = nullptr;
    ball->LastHolder = P(12);
    SampleSteps(10);
    // Ten steps for each side make 50 to 50. Twenty more for away make 10 against 30, which is 25
    // to 75.
    EXPECT_THAT(stats->possesioning.TeamPositioning, ::testing::ElementsAre(50, 50));
    SampleSteps(20);
    EXPECT_THAT(stats->possesioning.TeamPositioning, ::testing::ElementsAre(25, 75));

    // A holder without a side counts nothing.
    ball->LastHolder = nullptr;
    ball->HolderPlayer = stray.get();
    SampleSteps(10);
    // Still the 30 steps from before: ten samples with the stray holder went to nobody.
    EXPECT_NEAR(30 * Engine::Time::FixedDeltaTime(), stats->possesioning.teams[1], 1e-5f);

    // 1 : 7 exactly is 12.5 % against 87.5 %: the halves go to the even neighbour, 12 and 88.
    const float step = Engine::Time::FixedDeltaTime();
    // Set one step short, so that the single sample below brings home to exactly 1.0 against 7.0,
    // a total of 8.
    stats->possesioning.teams = {1.0f - step, 7.0f};
    // The tie exists only if this float sum is exact; otherwise the rounding to 12 and 88 would
    // not be put to the test.
    ASSERT_EQ(1.0f, (1.0f - step) + step);
    ball->HolderPlayer = P(1);
    SampleSteps(1);
    EXPECT_THAT(stats->possesioning.TeamPositioning, ::testing::ElementsAre(12, 88));
}

TEST_F(Sampling, RunningAndDribblingDistancesLeaveTeleportsOut) {
    StartSampling();
    // Lets the sampler record the starting positions before anyone moves, so that the run is
    // measured from them.
    Step(3);
    P(1)->SetPosition({33.0f, 0.0f, 34.0f}); // a run of 5 units
    Step(3);
    EXPECT_FLOAT_EQ(5.0f, stats->runningDistance.PlayerDistances[1]);
    EXPECT_FLOAT_EQ(5.0f, stats->runningDistance.TeamDistances[0]);
    EXPECT_FLOAT_EQ(0.0f, stats->dribbling.PlayerDribbling[1]);

    // A placement followed by the reset adds nothing.
    P(1)->SetPosition({80.0f, 0.0f, 10.0f});
    P(12)->SetPosition({10.0f, 0.0f, 50.0f});
    // Called after the placement and before the next sample. It makes the new spots the starting
    // points; without it the jumps would be added as running.
    stats->ResetPositions();
    Step(3);
    EXPECT_FLOAT_EQ(5.0f, stats->runningDistance.PlayerDistances[1]);
    EXPECT_FLOAT_EQ(0.0f, stats->runningDistance.TeamDistances[1]);

    // Carrying the ball counts as dribbling, except for a keeper with it in his hands.
    P(1)->IsHoldingBall = true;
    P(0)->IsHoldingBall = true;
    P(0)->IsGKUntouchable = true;
    P(1)->SetPosition({83.0f, 0.0f, 14.0f});
    P(0)->SetPosition({2.0f, 0.0f, 34.0f});
    Step(3);
    // From (80, 10) to (83, 14) is 5 units. The keeper's 4 units count as running but not as
    // dribbling.
    EXPECT_FLOAT_EQ(5.0f, stats->dribbling.PlayerDribbling[1]);
    EXPECT_FLOAT_EQ(0.0f, stats->dribbling.PlayerDribbling[0]);
    EXPECT_FLOAT_EQ(4.0f, stats->runningDistance.PlayerDistances[0]);
    // The side's total is 5 + 5 for player 1 and 4 for the keeper.
    EXPECT_FLOAT_EQ(14.0f, stats->runningDistance.TeamDistances[0]);
}

TEST_F(Sampling, EachDistanceFigureMeasuresFromItsOwnLastSample) {
    // The two figures are sampled in one pass; a reset of one of them alone still moves only
    // that figure's starting points.
    struct Case {
        const char* name;
        bool resetRunning;
        float running;
        float carried;
    };
    const Case cases[] = {
        {"carried distance reset alone", false, 15.0f, 10.0f},
        {"running distance reset alone", true, 10.0f, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSampling();
        Step(3);
        P(1)->IsHoldingBall = true;
        // A move of 5 units, followed by one of 10 in the same direction with no sample between
        // them. The figure that was reset sees only the 10; the other measures the straight 15.
        P(1)->SetPosition(P(1)->Position() + Engine::Vector3(3.0f, 0.0f, 4.0f));
        if (c.resetRunning) {
            stats->runningDistance.ResetPositions();
        } else {
            stats->dribbling.ResetPositions();
        }
        P(1)->SetPosition(P(1)->Position() + Engine::Vector3(6.0f, 0.0f, 8.0f));
        Step(3);
        EXPECT_FLOAT_EQ(c.running, stats->runningDistance.PlayerDistances[1]);
        EXPECT_FLOAT_EQ(c.running, stats->runningDistance.TeamDistances[0]);
        EXPECT_FLOAT_EQ(c.carried, stats->dribbling.PlayerDribbling[1]);
        EXPECT_FLOAT_EQ(0.0f, stats->dribbling.PlayerDribbling[2]);
        P(1)->IsHoldingBall = false;
        // The sampler goes before its manager is disposed, because the next round replaces that
        // manager while the sampler would still point to it.
        Engine::Destroy(&sampler->GetObject());
        stats->Dispose();
    }
}

// The match list may stand in another order than the ids, lack a player or hold one twice. The
// distances must follow the card numbers and not the positions in the list.
TEST_F(Sampling, EachIdRunsTheDistanceOfItsOwnPlayerWhateverTheOrderOfTheMatchList) {
    struct Case {
        const char* name;
        std::vector<int> order; // the match list, by card number
    };
    const Case cases[] = {
        {"the statistics' order", {0, 1, 2, 11, 12, 13}},
        {"reversed", {13, 12, 11, 2, 1, 0}},
        {"two swapped", {0, 12, 2, 11, 1, 13}},
        {"one missing", {0, 1, 2, 11, 13}},
        {"as long, one missing and one twice", {0, 1, 2, 11, 13, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is rebuilt before sampling starts, so the new manager meets this order from its
        // first sample.
        MatchManager::AllPlayers.clear();
        for (int id : c.order) {
            MatchManager::AllPlayers.push_back(P(id));
        }
        StartSampling();
        Step(2);
        // Moves are relative because players keep their positions from case to case. Player 1 runs
        // 5 units and player 12 runs 2, which tells the two apart if they are mixed up.
        P(1)->SetPosition(P(1)->Position() + Engine::Vector3(3.0f, 0.0f, 4.0f));
        P(12)->SetPosition(P(12)->Position() + Engine::Vector3(0.0f, 0.0f, 2.0f));
        Step(2);
        for (int id : {0, 1, 2, 11, 12, 13}) {
            const bool listed = std::find(c.order.begin(), c.order.end(), id) != c.order.end();
            // An id whose player is not in the list is never sampled.
            const float expected = !listed ? 0.0f : (id == 1 ? 5.0f : (id == 12 ? 2.0f : 0.0f));
            EXPECT_FLOAT_EQ(expected, stats->runningDistance.PlayerDistances[id]) << "player " << id;
        }
        Engine::Destroy(&sampler->GetObject());
        stats->Dispose();
    }
}

// Life-cycle -----------------------------------------------------------------------------------

class StatisticsLifecycle : public StatisticsFixture {};

TEST_F(StatisticsLifecycle, DisposalUnsubscribesAndASecondLiveManagerIsReported) {
    // Other subscribers may already exist in the match, so the counts are compared with what was
    // there before. One manager adds two subscriptions to this event.
    const int baseline = EventManager::SubscriberCount<Ev::KeeperSavesTheBallEvent>();
    const int cornerBaseline = EventManager::SubscriberCount<Ev::CornerEvent>();
    MakeStatistics();
    EXPECT_TRUE(StatisticsManager::HasInstance);
    EXPECT_EQ(baseline + 2, EventManager::SubscriberCount<Ev::KeeperSavesTheBallEvent>());

    StatisticsManager second; // made while the first is live
    EXPECT_EQ(1, LogLines().Count("The last one is not disposed."));
    second.Dispose();
    // The flag is shared by all managers: disposing the second clears it although the first is
    // still live.
    EXPECT_FALSE(StatisticsManager::HasInstance);

    stats->Dispose();
    // The second call must change nothing, so the subscriber count is still the baseline and not
    // below it.
    stats->Dispose();
    EXPECT_TRUE(stats->IsDisposed());
    EXPECT_EQ(baseline, EventManager::SubscriberCount<Ev::KeeperSavesTheBallEvent>());
    EventManager::Trigger(Ev::KeeperSavesTheBallEvent(P(0), 1.0f));
    // A disposed manager keeps its tables readable but no longer receives the save.
    EXPECT_EQ(0, stats->saves.BallSaves[0]);

    // Dropped without disposal: nothing stays subscribed to freed memory.
    MakeStatistics();
    stats.reset();
    EXPECT_FALSE(StatisticsManager::HasInstance);
    // Checked on another event than above, to show that the destructor unsubscribes the corner
    // count as well.
    EXPECT_EQ(cornerBaseline, EventManager::SubscriberCount<Ev::CornerEvent>());
    EventManager::Trigger(Ev::CornerEvent(0));
}

} // namespace
} // namespace Halvex::Tests
