/*
 * Tests how a computer coach picks a tactic preset from score, ratings and possession, and when it
 * does so. The fixture builds a match with two sides, feeds the coach possession shares from an
 * array and records each announced tactic change. A test sets that state, calls Run() and then
 * compares the preset stored on the match team with the recorded events. Game time moves only
 * where a test asks for it, which lets the one-second limit between decisions be checked from both
 * sides. The last tests swap the fed shares for the real statistics, remove the opponent and build
 * the coaches through the factory.
 */
#include "match/aimanager/AIManagerHandler.h"

#include "engine/core/Time.h"
#include "framework/database/PlayerEntry.h"
#include "framework/database/TeamEntry.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/MatchTeam.h"
#include "match/statistics/StatisticsManager.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Halvex::Tests {
namespace {

using MatchEngine::GameTeam;
using MatchEngine::MatchManager;
using MatchEngine::MatchTeam;
using MatchEngine::AIManager::AIManagerHandler;
using MatchEngine::Events::TeamChangedTactic;
using MatchEngine::Tactics::TacticPresetTypes;

/// A team of eleven players with every skill at `rating`, so its Overall is `rating` whatever
/// the weights of the position schemas.
std::shared_ptr<Database::TeamEntry> TeamOfRating(int rating) {
    auto team = std::make_shared<Database::TeamEntry>();
    for (int i = 0; i < 11; ++i) {
        auto player = std::make_shared<Database::PlayerEntry>();
        player->team = team;
        for (int* skill : {&player->strength, &player->acceleration, &player->topSpeed, &player->dribbleSpeed,
                           &player->jump, &player->tackling, &player->ballKeeping, &player->passing,
                           &player->longBall, &player->agility, &player->shooting, &player->shootPower,
                           &player->positioning, &player->reaction, &player->ballControl}) {
            *skill = rating;
        }
        team->Players.push_back(player);
    }
    return team;
}

// Holds the manager, both sides and the event log. Both teams start at rating 70 with half the
// ball each, so a test that changes nothing gets Balanced.
class CoachTest : public HeadlessWorld {
protected:
    CoachTest() {
        auto& root = Make("Match");
        manager = &root.AddComponent<MatchManager>();
        home = &Make("Team1", &root).AddComponent<GameTeam>();
        // The ids double as indexes into `possession`: 0 is home and 1 is away.
        home->TeamId = 0;
        away = &Make("Team2", &root).AddComponent<GameTeam>();
        away->TeamId = 1;
        manager->GameTeam1 = home;
        manager->GameTeam2 = away;
        SetRatings(70, 70);
        Halvex::Events::EventManager::Subscribe<TeamChangedTactic>(handler);
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to leave the static event manager before
        // the fixture is gone.
        Halvex::Events::EventManager::UnSubscribe<TeamChangedTactic>(handler);
        HeadlessWorld::TearDown();
    }

    // Puts a new MatchTeam on both sides, which also discards the preset chosen earlier. A new
    // team starts at ParameterCount, so the next decision counts as a change and raises an event.
    void SetRatings(int homeRating, int awayRating) {
        for (auto [side, rating] : {std::pair{home, homeRating}, std::pair{away, awayRating}}) {
            side->Team = std::make_shared<MatchTeam>();
            side->Team->Team = TeamOfRating(rating);
        }
    }
    /// A coach of `side` that reads the possession shares from `possession` (home, away).
    std::unique_ptr<AIManagerHandler> CoachOf(GameTeam& side) {
        const bool isAway = &side == away;
        auto coach = std::make_unique<AIManagerHandler>(isAway, side, isAway ? home : away);
        // The array is read when the coach asks, not when it is built, so a test can change
        // `possession` between two runs. The coach must not outlive the fixture it reads from.
        coach->possessionReader = [this](int teamId) { return possession[static_cast<std::size_t>(teamId)]; };
        return coach;
    }

    MatchManager* manager = nullptr;
    GameTeam* home = nullptr;
    GameTeam* away = nullptr;
    // An empty optional stands for a match without statistics.
    std::array<std::optional<int>, 2> possession{50, 50};
    std::vector<std::pair<GameTeam*, TacticPresetTypes>> events;
    // Kept as a member because the same handler has to be passed to Subscribe and UnSubscribe. Its
    // initializer runs before the constructor body, where it is subscribed.
    Halvex::Events::EventManager::Handler<TeamChangedTactic> handler =
        Halvex::Events::EventManager::Handler<TeamChangedTactic>::FromCallable(
            [this](const TeamChangedTactic* e) { events.emplace_back(e->Team, e->TacticPreset); });
};

// The expected values follow o = (possession + rating difference / 100 + (9 + goals behind) / 9) /
// 3, then o x 6 rounded and clamped to the presets 0 to 5. For the last case that is 0.8 + 0.6 +
// 6/9 = 2.07, divided by 3 and times 6 gives 4.13, so 4, HighPressure.
TEST_F(CoachTest, ThePresetFollowsScoreRatingsAndPossession) {
    struct Case {
        const char* what;
        bool away;
        int ownGoals, opponentGoals;
        int ownRating, opponentRating;
        int ownPossession;
        TacticPresetTypes expected;
    };
    const Case cases[] = {
        {"level, equal, half the ball: o = 0.5", false, 0, 0, 70, 70, 50, TacticPresetTypes::Balanced},
        {"two behind: o = (0.5 + 0 + 11/9) / 3, o x 6 = 3.44", false, 1, 3, 70, 70, 50,
         TacticPresetTypes::Balanced},
        {"nine behind: o = 2.5 / 3", false, 0, 9, 70, 70, 50, TacticPresetTypes::Offensive},
        {"nine ahead: o = 0.5 / 3", false, 9, 0, 70, 70, 50, TacticPresetTypes::Defensive},
        {"30 % of the ball: o x 6 = 2.6", false, 0, 0, 70, 70, 30, TacticPresetTypes::Balanced},
        {"10 % counts as 20 %: o x 6 = 2.4", false, 0, 0, 70, 70, 10, TacticPresetTypes::CounterAttack},
        {"o x 6 = 4.5 rounds to the even 4", false, 0, 0, 90, 15, 50, TacticPresetTypes::HighPressure},
        {"stronger, all the ball, nine behind: 7 clamps to Offensive", false, 0, 9, 90, 60, 100,
         TacticPresetTypes::Offensive},
        {"weaker, little ball, nine ahead: -1 clamps to ParkTheBus", false, 9, 0, 20, 80, 20,
         TacticPresetTypes::ParkTheBus},
        {"the away side reads its own goals, rating and share", true, 0, 2, 70, 70, 50,
         TacticPresetTypes::Balanced},
        {"the away side nine behind", true, 0, 9, 70, 70, 50, TacticPresetTypes::Offensive},
        {"the away side stronger and leading", true, 3, 0, 95, 35, 80, TacticPresetTypes::HighPressure},
    };
    for (const Case& c : cases) {
        GameTeam& side = c.away ? *away : *home;
        // The cases are written from the coached side's view, so score, ratings and shares are
        // turned round when that side is away.
        manager->homeTeamScore = c.away ? c.opponentGoals : c.ownGoals;
        manager->awayTeamScore = c.away ? c.ownGoals : c.opponentGoals;
        SetRatings(c.away ? c.opponentRating : c.ownRating, c.away ? c.ownRating : c.opponentRating);
        possession = {c.away ? 100 - c.ownPossession : c.ownPossession,
                      c.away ? c.ownPossession : 100 - c.ownPossession};
        events.clear();

        // A new coach for each case decides on its first run, so no game time has to pass between
        // cases.
        CoachOf(side)->Run();

        EXPECT_EQ(c.expected, side.Team->TacticPresetType) << c.what;
        // Exactly one event is expected even when two neighbouring cases share a preset, because
        // SetRatings has just replaced the team.
        ASSERT_EQ(1u, events.size()) << c.what;
        EXPECT_EQ(&side, events[0].first) << c.what;
        EXPECT_EQ(c.expected, events[0].second) << c.what;
    }
}

// Halves go to the even neighbour: 4.5 becomes 4 and 1.5 becomes 2. Clamping comes after rounding:
// -0.27 x 6 = -1.62 gives -2 and ends at 0, while 5.5 gives 6 and ends at 5.
TEST_F(CoachTest, PresetForRoundsHalvesToEvenAndKeepsToTheSixPresets) {
    EXPECT_EQ(TacticPresetTypes::HighPressure, AIManagerHandler::PresetFor(0.75f));  // 4.5
    EXPECT_EQ(TacticPresetTypes::CounterAttack, AIManagerHandler::PresetFor(0.25f)); // 1.5
    EXPECT_EQ(TacticPresetTypes::ParkTheBus, AIManagerHandler::PresetFor(-0.27f));
    EXPECT_EQ(TacticPresetTypes::Offensive, AIManagerHandler::PresetFor(1.33f));
    EXPECT_EQ(TacticPresetTypes::Offensive, AIManagerHandler::PresetFor(11.0f / 12.0f)); // 5.5
}

TEST_F(CoachTest, DecidesOnItsFirstRunThenAtMostOncePerSecondAndOnlyAnnouncesChanges) {
    auto coach = CoachOf(*home);
    coach->Run();
    ASSERT_EQ(TacticPresetTypes::Balanced, home->Team->TacticPresetType);
    ASSERT_EQ(1u, events.size());

    manager->awayTeamScore = 9; // would ask for Offensive
    RunFor(0.5);
    coach->Run();
    EXPECT_EQ(TacticPresetTypes::Balanced, home->Team->TacticPresetType) << "within the second";

    // Together with the first wait this makes 1.05 s since the first decision, just past the
    // limit.
    RunFor(0.55);
    coach->Run();
    EXPECT_EQ(TacticPresetTypes::Offensive, home->Team->TacticPresetType);
    EXPECT_EQ(2u, events.size());

    // Nothing changes: the next decisions raise no event.
    RunFor(1.1);
    coach->Run();
    RunFor(1.1);
    coach->Run();
    // The coach reaches Offensive again in both runs, and an unchanged preset is not announced.
    EXPECT_EQ(2u, events.size());

    // A long gap without runs (a blocking scene): the next run decides at once.
    manager->awayTeamScore = 0;
    RunFor(5.0);
    coach->Run();
    EXPECT_EQ(TacticPresetTypes::Balanced, home->Team->TacticPresetType);
    EXPECT_EQ(3u, events.size());
    // The next decision is timed from now, not from the missed deadline. After a gap of five
    // seconds, the old deadline plus one second would still lie in the past.
    EXPECT_NEAR(Engine::Time::GameTime() + AIManagerHandler::UPDATE_TIME_OFFSET, coach->nextChange, 1e-4f);
}

TEST_F(CoachTest, WithoutStatisticsTheDecisionIsSkippedButTheTimingKept) {
    possession = {std::nullopt, std::nullopt};
    auto coach = CoachOf(*home);
    coach->Run();
    EXPECT_EQ(TacticPresetTypes::ParameterCount, home->Team->TacticPresetType);
    EXPECT_TRUE(events.empty());
    // A skipped decision still moves the deadline, so missing statistics do not make the coach try
    // again on each run.
    EXPECT_NEAR(Engine::Time::GameTime() + 1.0f, coach->nextChange, 1e-4f) << "the second still counts";
    RunFor(1.1);
    coach->Run();
    EXPECT_EQ(1, LogLines().CountContaining("No match statistics", Engine::LogLevel::Warning))
        << "logged once";

    // The statistics arrive: the next second decides.
    possession = {50, 50};
    // No time has passed since the previous run, whose skipped decision set a new deadline. The
    // arrival of statistics does not bring the decision forward.
    coach->Run();
    EXPECT_EQ(TacticPresetTypes::ParameterCount, home->Team->TacticPresetType) << "not before the second";
    RunFor(1.1);
    coach->Run();
    EXPECT_EQ(TacticPresetTypes::Balanced, home->Team->TacticPresetType);
}

TEST_F(CoachTest, TheMatchReaderTakesEachSidesShareFromTheStatisticsOnceThereAreAny) {
    ASSERT_EQ(nullptr, MatchManager::Statistics);
    EXPECT_EQ(std::nullopt, MatchEngine::AIManager::MatchPossessionPercent(0));
    // Built directly instead of through CoachOf, so the coach keeps its own possession reader and
    // goes to the match statistics.
    auto homeCoach = std::make_unique<AIManagerHandler>(false, *home, away);
    homeCoach->Run();
    EXPECT_EQ(TacticPresetTypes::ParameterCount, home->Team->TacticPresetType);

    MatchManager::Statistics = std::make_unique<MatchEngine::Statistics::StatisticsManager>();
    MatchManager::Statistics->possesioning.TeamPositioning = {10, 90};
    EXPECT_EQ(10, MatchEngine::AIManager::MatchPossessionPercent(0));
    EXPECT_EQ(90, MatchEngine::AIManager::MatchPossessionPercent(1));
    // An id that belongs to neither side gives no share, just as missing statistics do.
    EXPECT_EQ(std::nullopt, MatchEngine::AIManager::MatchPossessionPercent(2));

    // Home: (0.2 + 0 + 1) / 3 x 6 = 2.4; away: (0.9 + 0 + 1) / 3 x 6 = 3.8.
    RunFor(1.1);
    homeCoach->Run();
    // This coach has not run yet and so decides at once, whereas the home coach had to wait out
    // the second begun by its skipped decision.
    auto awayCoach = std::make_unique<AIManagerHandler>(true, *away, home);
    awayCoach->Run();
    // The statistics pointer is static and would outlive this test, breaking the null check with
    // which the test begins.
    MatchManager::Statistics.reset();
    EXPECT_EQ(TacticPresetTypes::CounterAttack, home->Team->TacticPresetType);
    EXPECT_EQ(TacticPresetTypes::HighPressure, away->Team->TacticPresetType);
}

TEST_F(CoachTest, AGoneOpponentCountsAsRatingZeroAndTheCoachStillDecides) {
    auto coach = CoachOf(*home);
    Engine::Destroy(&away->GetObject());
    // Once the step has run, the coach reports a null opponent. The test reaches the destroyed
    // side only through the coach from here on.
    Step();
    EXPECT_EQ(nullptr, coach->Opponent());
    // Zero enters the formula as a real rating: 70 - 0 adds 0.7 and lifts the result from Balanced
    // to HighPressure.
    EXPECT_EQ(0, coach->OpponentOverall());
    coach->Run(); // (0.5 + 0.7 + 1) / 3 x 6 = 4.4
    EXPECT_EQ(TacticPresetTypes::HighPressure, home->Team->TacticPresetType);
}

TEST_F(CoachTest, TheFactoryMakesTheComputerSidesCoachWithItsOpponent) {
    // The factories are set before SetTeam, after which TacticManager() is expected to hold the
    // coach.
    home->computerCoachFactory = MatchEngine::AIManager::MakeComputerCoach;
    away->computerCoachFactory = MatchEngine::AIManager::MakeComputerCoach;
    home->SetTeam(home->Team);
    away->SetTeam(away->Team);
    auto* homeCoach = dynamic_cast<AIManagerHandler*>(home->TacticManager());
    auto* awayCoach = dynamic_cast<AIManagerHandler*>(away->TacticManager());
    ASSERT_NE(nullptr, homeCoach);
    ASSERT_NE(nullptr, awayCoach);
    // The flag is true for the away side.
    EXPECT_FALSE(homeCoach->homeOrAway);
    EXPECT_TRUE(awayCoach->homeOrAway);
    EXPECT_EQ(away, homeCoach->Opponent());
    EXPECT_EQ(home, awayCoach->Opponent());
    EXPECT_EQ(&homeCoach->gameTeam, home);
}

} // namespace
} // namespace Halvex::Tests
