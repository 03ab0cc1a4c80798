// The live statistic pop-up of the shipped match interface over a real match: what each
// statistic shows (labels, formats, units, who is chosen on ties) and when it is skipped; the
// draw that never repeats one of the last five and always ends; Player to Watch at the first
// whistle; the 5.5 s of real time on show and the 12 s of game time between pop-ups.

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/database/PlayerEntry.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/GameTeam.h"
#include "match/MatchPlayer.h"
#include "match/MatchStatus.h"
#include "players/PlayerBase.h"
#include "tests/ui/matchthemes/MatchUIFixture.h"
#include "ui/matchthemes/LiveStatistics.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Halvex::Events::EventManager;
using MatchEngine::MatchStatus;
using MatchEngine::Players::PlayerBase;
using MatchEngine::Statistics::StatisticsManager;
using UI::MatchThemes::LiveStatistics;
using T = UI::MatchThemes::StatisticsType;
namespace Ev = MatchEngine::Events;

// Marks a side that should show no face; it lies outside the player ids the cases use.
constexpr int NONE = -1;

class LiveStatisticsInMatch : public MatchUIFixture {
protected:
    void SetUp() override {
        MatchUIFixture::SetUp();
        popup_ = ui_->GetComponentInChildren<LiveStatistics>(true);
        ASSERT_NE(nullptr, popup_) << "the match interface carries the pop-up";
        // A borrowed pointer: the match manager's smart pointer keeps ownership, so this one must
        // not be used after that object is replaced.
        stats_ = MatchEngine::MatchManager::Statistics.get();
        ASSERT_NE(nullptr, stats_);
        // The cases below name players by id, up to 10 for the home side and from 12 for the away
        // side, and so rely on a full home team.
        ASSERT_EQ(11u, manager_->GameTeam1->GamePlayers().size());
    }

    /// Every count and distance back to zero.
    void Zero() {
        // Player entries are set to zero, not erased, so the tables keep their keys between cases.
        StatisticsManager& s = *stats_;
        s.possesioning.TeamPositioning = {0, 0};
        s.shooting.Attempts = {0, 0};
        s.shooting.AttemptsOnTarget = {0, 0};
        s.passing.Passes = {0, 0};
        s.passing.SuccesfulPasses = {0, 0};
        s.runningDistance.TeamDistances = {0, 0};
        s.ballWinning.Winnings = {0, 0};
        s.ballLosing.Losing = {0, 0};
        for (auto* table : {&s.shooting.PlayerAttempt, &s.shooting.PlayerAttemptOnTarget, &s.shooting.PlayerGoal,
                            &s.passing.PlayerPassing, &s.passing.PlayerSuccesfulPasses,
                            &s.ballWinning.PlayerBallWinning, &s.ballLosing.PlayerBallLosing, &s.saves.PlayerBallSave}) {
            for (auto& entry : *table) {
                entry.second = 0;
            }
        }
        // The list in such a loop needs pointers of one type, so the distance tables go through a
        // loop apart from the counts.
        for (auto* table : {&s.runningDistance.PlayerDistances, &s.dribbling.PlayerDribbling}) {
            for (auto& entry : *table) {
                entry.second = 0.0f;
            }
        }
    }

    // Searches the players of the whole match by database id, which is not the shirt number. Gives
    // null when no player has the id.
    static const PlayerBase* PlayerOf(int id) {
        for (const PlayerBase* p : MatchEngine::MatchManager::AllPlayers) {
            if (p->matchPlayer->Player->id == id) {
                return p;
            }
        }
        return nullptr;
    }
    /// The face of `side` as shown: "" when hidden, else its name line.
    std::string Face(int side) const {
        // An empty result cannot be mistaken for a visible face, whose line holds at least a
        // number and a space.
        const LiveStatistics::Team& team = popup_->sides[static_cast<std::size_t>(side)];
        return team.faceHolder->IsActive() ? team.generalFace.playerName->GetText() : std::string();
    }
    // Builds the line a face should show: shirt number, space, name. An unknown id gives "?", so a
    // wrong id in a case fails as a text mismatch instead of a null dereference.
    static std::string NameLine(int id) {
        const PlayerBase* p = PlayerOf(id);
        return p == nullptr ? "?" : std::to_string(p->matchPlayer->Number) + " " + p->matchPlayer->Player->Name;
    }

    LiveStatistics* popup_ = nullptr;
    StatisticsManager* stats_ = nullptr;
};

TEST_F(LiveStatisticsInMatch, EachStatisticShowsItsLabelAndFormatsOrIsSkippedUntilItHasSomethingToShow) {
    // One row of the table: set fills in the counts after a reset, and the faces are player ids.
    // The defaults let a skipped case end after shown, since none of the later fields is read for
    // it.
    struct Case {
        const char* what;
        T type;
        std::function<void(StatisticsManager&)> set;
        bool shown;
        const char* label = "";
        const char* home = "";
        const char* away = "";
        int homeFace = NONE;
        int awayFace = NONE;
    };
    const std::vector<Case> cases = {
        {"possession", T::TeamPossession, [](StatisticsManager& s) { s.possesioning.TeamPositioning = {58, 42}; },
         true, "Possession", "%58", "%42", NONE, NONE},
        {"attempts", T::TeamAttempts,
         [](StatisticsManager& s) {
             // Both sides have attempts, which is what opens this one; the away side's zero on
             // target does not hold it back. The next case, with 5 and 0 attempts, is skipped.
             s.shooting.Attempts = {5, 3};
             s.shooting.AttemptsOnTarget = {2, 0};
         },
         true, "Attempts", "5 / 2", "3 / 0", NONE, NONE},
        {"attempts before both have shot", T::TeamAttempts, [](StatisticsManager& s) { s.shooting.Attempts = {5, 0}; },
         false, "", "", "", NONE, NONE},
        {"passes", T::TeamPassing,
         [](StatisticsManager& s) {
             // Successful passes come first in the text and all passes second, so 40 of 50 reads
             // 40/50.
             s.passing.SuccesfulPasses = {40, 30};
             s.passing.Passes = {50, 45};
         },
         true, "Passes", "40/50", "30/45", NONE, NONE},
        {"passes before both have passed", T::TeamPassing, [](StatisticsManager& s) { s.passing.Passes = {0, 3}; },
         false, "", "", "", NONE, NONE},
        {"team distance in metres and kilometres", T::TeamRunDistance,
         [](StatisticsManager& s) { s.runningDistance.TeamDistances = {45.3f, 512.7f}; }, true, "Dribbling",
         "453 METERS", "5.13 KM", NONE, NONE},
        {"longest runners, the first in squad order on a tie", T::PlayerBestRunDistance,
         [](StatisticsManager& s) {
             // Players 3 and 5 tie at 150, and 3 is expected because he comes first in the squad.
             // A stored unit reads as ten metres: 150 becomes 1500 metres, shown as 1.5 KM.
             s.runningDistance.PlayerDistances[3] = 150.0f;
             s.runningDistance.PlayerDistances[5] = 150.0f;
             s.runningDistance.PlayerDistances[14] = 120.0f;
         },
         true, "Distance", "1.5 KM", "1.2 KM", 3, 14},
        {"no runner of a side at 100", T::PlayerBestRunDistance,
         [](StatisticsManager& s) {
             s.runningDistance.PlayerDistances[3] = 150.0f;
             // Just under 100, which is 990 metres as shown. One side without a qualifying runner
             // is enough to skip the whole statistic, even though the other has one.
             s.runningDistance.PlayerDistances[14] = 99.0f;
         },
         false, "", "", "", NONE, NONE},
        {"best dribblers", T::PlayerBestDribblingDistance,
         [](StatisticsManager& s) {
             s.dribbling.PlayerDribbling[7] = 12.5f;
             // Exactly 10 still qualifies, so the limit is inclusive, and 10.0 reads as 100
             // METERS. The 9.0 in the next case falls below it.
             s.dribbling.PlayerDribbling[20] = 10.0f;
         },
         true, "Best Dribblers", "125 METERS", "100 METERS", 7, 20},
        {"no dribbler of a side at 10", T::PlayerBestDribblingDistance,
         [](StatisticsManager& s) {
             s.dribbling.PlayerDribbling[7] = 12.5f;
             s.dribbling.PlayerDribbling[20] = 9.0f;
         },
         false, "", "", "", NONE, NONE},
        {"a shooter reads on target / attempts", T::PlayerAttemps,
         [](StatisticsManager& s) {
             s.shooting.PlayerAttempt[9] = 3;
             s.shooting.PlayerAttemptOnTarget[9] = 1;
             // A single attempt off target is enough to be chosen, and reads 0/1.
             s.shooting.PlayerAttempt[18] = 1;
         },
         true, "Player Attemps", "1/3", "0/1", 9, 18},
        {"equal shooters: the more on target first", T::PlayerAttemps,
         [](StatisticsManager& s) {
             // The two home shooters are level when attempts and shots on target are added: 3 + 1
             // and 2 + 2. Player 10 is expected, having two on target against one.
             s.shooting.PlayerAttempt[9] = 3;
             s.shooting.PlayerAttemptOnTarget[9] = 1;
             s.shooting.PlayerAttempt[10] = 2;
             s.shooting.PlayerAttemptOnTarget[10] = 2;
             s.shooting.PlayerAttempt[18] = 1;
         },
         true, "Player Attemps", "2/2", "0/1", 10, 18},
        {"no shooter on a side", T::PlayerAttemps, [](StatisticsManager& s) { s.shooting.PlayerAttempt[9] = 3; },
         false, "", "", "", NONE, NONE},
        {"equal passers: the more accurate first", T::PlayerPassing,
         [](StatisticsManager& s) {
             // Level again by the sum, 10 + 6 and 8 + 8, so accuracy decides: player 6 completed
             // all eight, while player 2 completed six of ten.
             s.passing.PlayerPassing[2] = 10;
             s.passing.PlayerSuccesfulPasses[2] = 6;
             s.passing.PlayerPassing[6] = 8;
             s.passing.PlayerSuccesfulPasses[6] = 8;
             s.passing.PlayerPassing[12] = 1;
         },
         true, "Best Passers", "8/8", "0/1", 6, 12},
        {"no passer on a side", T::PlayerPassing, [](StatisticsManager& s) { s.passing.PlayerPassing[2] = 4; },
         false, "", "", "", NONE, NONE},
        {"ratings in the shortest number form", T::PlayerRating,
         [](StatisticsManager& s) {
             // One goal rates 2 and one ball won rates 0.5, written without trailing zeros. Player
             // 3 has lost a ball, and must not be picked ahead of the scorer.
             s.shooting.PlayerGoal[8] = 1;
             s.ballLosing.PlayerBallLosing[3] = 1;
             s.ballWinning.PlayerBallWinning[13] = 1;
         },
         true, "Rating", "2", "0.5", 8, 13},
        {"ball winners", T::PlayerBallWinning,
         [](StatisticsManager& s) {
             s.ballWinning.PlayerBallWinning[1] = 2;
             s.ballWinning.PlayerBallWinning[15] = 1;
         },
         true, "Best Ball Winners", "2", "1", 1, 15},
        {"no ball winner on a side", T::PlayerBallWinning,
         [](StatisticsManager& s) { s.ballWinning.PlayerBallWinning[1] = 2; }, false},
        {"team ball winning", T::TeamBallWinning, [](StatisticsManager& s) { s.ballWinning.Winnings = {3, 0}; }, true,
         "Ball Winning", "3", "0", NONE, NONE},
        {"no ball won", T::TeamBallWinning, [](StatisticsManager&) {}, false},
        {"balls lost", T::TeamBallLosing, [](StatisticsManager& s) { s.ballLosing.Losing = {0, 2}; }, true,
         "Ball Loss", "0", "2", NONE, NONE},
        {"no ball lost", T::TeamBallLosing, [](StatisticsManager&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The statistics object is shared by all the cases, so without this reset the counts of
        // one case would leak into the next.
        Zero();
        c.set(*stats_);
        // A marker text replaces what an earlier case left, so old text cannot pass as this case's
        // result and a skipped statistic can be seen to write nothing.
        popup_->infoText->SetText("before");
        popup_->sides[0].stats->SetText("before");
        // Fills the texts without showing the pop-up, so they can be read at once, with no time
        // run.
        ASSERT_EQ(c.shown, popup_->OpenStatistics(c.type));
        if (!c.shown) {
            EXPECT_EQ("before", popup_->infoText->GetText()) << "a skipped statistic writes nothing";
            EXPECT_EQ("before", popup_->sides[0].stats->GetText());
            continue;
        }
        EXPECT_EQ(c.label, popup_->infoText->GetText());
        EXPECT_EQ(c.home, popup_->sides[0].stats->GetText());
        EXPECT_EQ(c.away, popup_->sides[1].stats->GetText());
        // The faces are not reset between cases, so an expected "" also proves that a team
        // statistic hides the faces an earlier player statistic had shown.
        EXPECT_EQ(c.homeFace == NONE ? "" : NameLine(c.homeFace), Face(0));
        EXPECT_EQ(c.awayFace == NONE ? "" : NameLine(c.awayFace), Face(1));
    }
}

TEST_F(LiveStatisticsInMatch, PlayerToWatchIsOneOfEachSidesFourBestRatedWithHisHeightInCentimetres) {
    std::array<std::set<std::string>, 2> chosen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // Fixed seeds make a failure repeatable, while forty of them give the choice room to vary.
        Engine::Random::Seed(seed);
        ASSERT_TRUE(popup_->OpenStatistics(T::PlayerToWatch));
        EXPECT_EQ("Player to Watch", popup_->infoText->GetText());
        for (int side = 0; side < 2; ++side) {
            const auto& players = side == 0 ? manager_->GameTeam1->GamePlayers() : manager_->GameTeam2->GamePlayers();
            std::vector<const PlayerBase*> ranked(players.begin(), players.end());
            // A stable sort keeps squad order among equal ratings, which settles who makes the
            // best four when the fourth and fifth are level.
            std::stable_sort(ranked.begin(), ranked.end(), [](const PlayerBase* a, const PlayerBase* b) {
                return a->matchPlayer->Player->Overall() > b->matchPlayer->Player->Overall();
            });
            const std::string face = Face(side);
            // Searches just the first four of the ranking, so begin() + 4 serves as the "not
            // found" position in the check below. Each side therefore needs at least four players.
            auto it = std::find_if(ranked.begin(), ranked.begin() + 4, [&](const PlayerBase* p) {
                return NameLine(p->matchPlayer->Player->id) == face;
            });
            ASSERT_NE(ranked.begin() + 4, it) << face << " is not among the side's four best";
            EXPECT_EQ(std::to_string((*it)->matchPlayer->Player->height) + " cm",
                      popup_->sides[static_cast<std::size_t>(side)].stats->GetText());
            chosen[static_cast<std::size_t>(side)].insert(face);
        }
    }
    // A pick that always fell on the same player would leave one name in the set after all forty
    // seeds.
    EXPECT_GT(chosen[0].size(), 1u) << "chosen anew";
    EXPECT_GT(chosen[1].size(), 1u);
}

TEST_F(LiveStatisticsInMatch, TheDrawNeverRepeatsOneOfTheLastFiveAndAlwaysEnds) {
    // The flag is set by hand and the check is called directly, so the draws can be tested in bulk
    // without running the match.
    manager_->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Playing);
    for (std::uint64_t seed : {3u, 11u, 29u}) {
        SCOPED_TRACE(seed);
        Engine::Random::Seed(seed);
        int draws = 0;
        for (int i = 0; i < 400; ++i) {
            // A copy, because the call below may change the list it is compared with.
            const std::vector<T> before = popup_->ShowedStatistics().Members();
            popup_->CheckStatistics();
            const std::vector<T> after = popup_->ShowedStatistics().Members();
            // A recorded draw has to change the list, since its type may not be among those
            // already there; an unchanged list therefore means that nothing was drawn.
            if (after != before) {
                ++draws;
                EXPECT_EQ(std::find(before.begin(), before.end(), after[0]), before.end())
                    << "type " << static_cast<int>(after[0]) << " was among the last five";
                // The old list moves down one place and its oldest entry drops out: a b c d e
                // becomes x a b c d.
                EXPECT_TRUE(std::equal(before.begin(), before.end() - 1, after.begin() + 1)) << "newest first";
            }
        }
        // One in five of 400 rolls is about 80 draws, so 40 leaves a wide margin for chance.
        EXPECT_GT(draws, 40) << "about one roll in five passes";
    }

    // Five types or fewer to draw from: once all five are recent, an attempt gives up.
    popup_->options.erase(popup_->options.begin() + 5, popup_->options.end());
    // Enough rolls for the five remaining types to push the older ones out of the recent list; at
    // one in five, about 80 of them pass.
    for (int i = 0; i < 400; ++i) {
        popup_->CheckStatistics();
    }
    std::vector<T> recent = popup_->ShowedStatistics().Members();
    const std::vector<T> frozen = recent;
    // All five types are recent by now, so no draw can succeed. An attempt that kept drawing until
    // it found a fresh type would never return.
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(popup_->CheckStatistics());
    }
    EXPECT_EQ(frozen, popup_->ShowedStatistics().Members()) << "an attempt that gives up records nothing";
    // With no options left there is nothing to index or draw from, and the check still has to
    // return false.
    popup_->options.clear();
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(popup_->CheckStatistics());
    }
}

TEST_F(LiveStatisticsInMatch, OpensAtTheFirstWhistleStaysFiveAndAHalfRealSecondsAndWaitsTwelveGameSeconds) {
    ASSERT_TRUE(RunUntil([&] { return popup_->IsActive(); }, 400)) << "the first whistle opens it";
    EXPECT_EQ("Player to Watch", popup_->infoText->GetText());
    // Real time, not game time, because the time on show is measured in real seconds.
    const double opened = Engine::Time::RealTime();
    ASSERT_TRUE(RunUntil([&] { return !popup_->IsActive(); }, 600));
    // The fade in (0.25 s), then 5.5 s on show.
    EXPECT_NEAR(5.75, Engine::Time::RealTime() - opened, 0.05);
    // Being hidden is not yet the end: the time of the next check is read once the pop-up is no
    // longer busy.
    ASSERT_TRUE(RunUntil([&] { return !popup_->IsBusy(); }, 60));
    // Saved now, because later checks may move it before the comparison further down.
    const float nextCheck = popup_->NextCheck();
    EXPECT_NEAR(Engine::Time::GameTime() + LiveStatistics::timeOffsetBetweenStatisticsAsSeconds, nextCheck, 0.05f);

    // A pause stops game time, and the wait with it.
    World().GetClock().SetTimeScale(0.0f);
    // Longer than the twelve-second wait, so a wait that ran on real time would be over by now and
    // could open a pop-up.
    RunFor(15.0);
    EXPECT_FALSE(popup_->IsActive());
    // Game time now runs faster than real time, so twelve game seconds pass in eight real ones.
    World().GetClock().SetTimeScale(1.5f);
    ASSERT_TRUE(RunUntil([&] { return popup_->IsActive(); }, 60 * 60)) << "a drawn statistic opens in the end";
    // A lower bound and not an exact time, because the first roll after the wait may fail and the
    // opening then comes later.
    EXPECT_GE(Engine::Time::GameTime(), nextCheck);
    EXPECT_TRUE(MatchEngine::HasFlag(manager_->MatchFlags, MatchStatus::Playing));
    EXPECT_NE("Player to Watch", popup_->infoText->GetText());
    EXPECT_NE(popup_->ShowedStatistics().Members()[0], T::PlayerToWatch);
}

TEST_F(LiveStatisticsInMatch, APopUpClosedEarlyDoesNotCloseTheNextOneAndTheFinalWhistleClosesForGood) {
    ASSERT_TRUE(RunUntil([&] { return popup_->IsActive(); }, 400));
    RunFor(1.0);
    // Closes the first pop-up about a second in, long before its own wait would have ended.
    popup_->Disappear();
    RunFor(0.5);
    // Opening fills in the content and Appear puts it on show, so the test makes both calls, in
    // this order.
    ASSERT_TRUE(popup_->OpenStatistics(T::TeamPossession));
    popup_->Appear();
    const double opened = Engine::Time::RealTime();
    // The first pop-up would have closed 5.75 s after it opened. The second opens at about 1.5 s,
    // so five seconds more lead to 6.5 s, past the point where a leftover wait would have closed
    // it.
    RunFor(5.0);
    EXPECT_TRUE(popup_->IsActive()) << "the first pop-up's wait was cancelled with it";
    ASSERT_TRUE(RunUntil([&] { return !popup_->IsActive(); }, 120));
    // The second pop-up gets its full time, counted from its own opening.
    EXPECT_NEAR(5.75, Engine::Time::RealTime() - opened, 0.05);

    // Opened again so that the final whistle finds a pop-up on show.
    ASSERT_TRUE(popup_->OpenStatistics(T::TeamPossession));
    popup_->Appear();
    RunFor(0.5);
    EventManager::Trigger(Ev::FinalWhistleEvent(request_->homeTeam, request_->awayTeam));
    // No time is run after the trigger, so the whistle has to hide the pop-up at once.
    EXPECT_FALSE(popup_->IsActive());
    manager_->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Special);
    // More than twice the twelve-second wait, so a check that was still scheduled would have come
    // due.
    RunFor(30.0);
    EXPECT_FALSE(popup_->IsActive()) << "nothing opens after the final whistle";
}

} // namespace
} // namespace Halvex::Tests
