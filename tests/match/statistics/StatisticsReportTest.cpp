/*
 * Checks the text report built from a match's statistics, first the distance format alone, then a
 * whole report for two named teams. The statistics are filled by hand with different home and away
 * values, so a swapped column would fail a pattern that must match the whole line.
 */
#include "match/statistics/StatisticsReport.h"

#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "tests/match/statistics/StatisticsFixture.h"

#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine::Statistics;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

TEST(StatisticsReportDistance, MetresBelowAHundredUnitsElseKilometres) {
    // One unit is ten metres: 42 units print as 420 m, while 250 units are 2500 m and print as 2.5
    // km. The last case is 41.234 km and keeps two decimals.
    EXPECT_EQ("420 m", FormatDistance(42.0f));
    EXPECT_EQ("0 m", FormatDistance(0.0f));
    EXPECT_EQ("2.5 km", FormatDistance(250.0f));
    EXPECT_EQ("41.23 km", FormatDistance(4123.4f));
}

class StatisticsReport : public StatisticsFixture {};

TEST_F(StatisticsReport, BothSidesOneLinePerStatisticAndTheBestRatedPlayer) {
    MakeStatistics();
    stats->possesioning.TeamPositioning = {62, 38};
    stats->shooting.Attempts = {12, 7};
    stats->shooting.AttemptsOnTarget = {5, 2};
    stats->passing.Passes = {310, 250};
    stats->passing.PassingPercentage = {82, 75};
    stats->corners.CornerCount = {6, 3};
    stats->setPieces.ThrowIns = {14, 11};
    stats->setPieces.GoalKicks = {4, 9};
    stats->saves.BallSaves = {2, 5};
    stats->tackling.Tackles = {8, 10};
    stats->runningDistance.TeamDistances = {4123.4f, 42.0f};
    stats->saves.PlayerBallSave[11] = 5;

    const std::vector<std::string> lines = FormatMatchStatistics(*stats, "Home FC", "Away United");
    // The header, the nine rows matched below and the closing best-player line make eleven, so one
    // further line is held by this count alone. Stopping here on a mismatch also protects
    // lines[0].
    ASSERT_EQ(12u, lines.size());
    EXPECT_THAT(lines[0], MatchesRegex("STATS +Home FC +Away United"));
    // Returns the first line containing the label. A label that is not found yields a text that
    // fails the pattern and names what was missing.
    auto row = [&](const std::string& label) {
        for (const std::string& line : lines) {
            if (line.find(label) != std::string::npos) {
                return line;
            }
        }
        return std::string("missing " + label);
    };
    EXPECT_THAT(row("Possession"), MatchesRegex("STATS Possession +62% +38%"));
    EXPECT_THAT(row("Shots"), MatchesRegex("STATS Shots \\(on target\\) +12 \\(5\\) +7 \\(2\\)"));
    EXPECT_THAT(row("Passes"), MatchesRegex("STATS Passes \\(accuracy\\) +310 \\(82%\\) +250 \\(75%\\)"));
    EXPECT_THAT(row("Corners"), MatchesRegex("STATS Corners +6 +3"));
    EXPECT_THAT(row("Throw-ins"), MatchesRegex("STATS Throw-ins +14 +11"));
    EXPECT_THAT(row("Goal kicks"), MatchesRegex("STATS Goal kicks +4 +9"));
    EXPECT_THAT(row("Saves"), MatchesRegex("STATS Saves +2 +5"));
    EXPECT_THAT(row("Tackles"), MatchesRegex("STATS Tackles +8 +10"));
    EXPECT_THAT(row("Distance"), MatchesRegex("STATS Distance run +41.23 km +420 m"));
    EXPECT_EQ("BEST Player 11 (Away United) 10.0", lines.back());
}

} // namespace
} // namespace Halvex::Tests
