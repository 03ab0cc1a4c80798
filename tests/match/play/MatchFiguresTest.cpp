// A handful of seeded computer matches play like football, in the figures a watcher sees: the
// ball mostly passed along the ground, often enough and mostly to a team-mate, shots at both
// ends with a share of them on target, restarts when the ball goes out, and no flood of goals.
// (The 50-match check with the exact ranges is bench_MatchSeries; these bounds are looser so
// that a few matches can carry them.)

#include "content/match/HeadlessMatch.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Content::HeadlessMatch;
using Content::HeadlessMatchOptions;
using Content::HeadlessMatchResult;

TEST(MatchFigures, AFewSeededMatchesPassAlongTheGroundShootAndGoOutOfPlayLikeFootball) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    const std::vector<std::string> teams = HeadlessMatch::TeamNames();
    ASSERT_GE(teams.size(), 8u);
    struct Pairing {
        std::size_t home;
        std::size_t away;
        std::uint64_t seed;
    };
    const Pairing pairings[] = {{0, 5, 21}, {7, 1, 22}, {3, 6, 23}};

    int matches = 0;
    int goals = 0;
    int shots = 0;
    int passes = 0;
    int successfulPasses = 0;
    int shotsOnTarget = 0;
    int outOfPlay = 0;
    int passKicks = 0;
    int groundPassKicks = 0;
    std::uint64_t playing = 0;
    std::uint64_t flight = 0;
    for (const Pairing& p : pairings) {
        HeadlessMatchOptions options;
        options.home = teams[p.home];
        options.away = teams[p.away];
        options.seed = p.seed;
        const HeadlessMatchResult r = HeadlessMatch::Play(options);
        SCOPED_TRACE(HeadlessMatch::FinalLine(r));
        ASSERT_FALSE(r.failed) << r.note;
        EXPECT_TRUE(r.finalWhistle) << r.note;
        ++matches;
        goals += r.homeGoals + r.awayGoals;
        for (const auto& side : r.statistics) {
            shots += side.shots;
            passes += side.passes;
            successfulPasses += side.successfulPasses;
            shotsOnTarget += side.shotsOnTarget;
            outOfPlay += side.throwIns + side.goalKicks + side.corners;
        }
        passKicks += r.play.passKicks;
        groundPassKicks += r.play.groundPassKicks;
        playing += r.play.playingFrames;
        flight += r.play.flightFrames;
    }
    ASSERT_GT(passKicks, 0);
    ASSERT_GT(playing, 0u);
    EXPECT_GE(passes, 35 * matches) << "passes a match";
    EXPECT_GE(groundPassKicks * 2, passKicks) << "at least half the passes along the ground";
    EXPECT_LT(static_cast<double>(flight) / static_cast<double>(playing), 0.6) << "ball in flight";
    EXPECT_GE(successfulPasses * 100, 60 * passes) << "passes that find a team-mate";
    EXPECT_GE(shots, 10 * matches) << "shots a match";
    EXPECT_GE(shotsOnTarget * 100, 20 * shots) << "shots on target";
    EXPECT_LE(shotsOnTarget * 100, 60 * shots) << "shots on target";
    EXPECT_LE(goals, 4 * matches) << "goals a match";
    EXPECT_GE(outOfPlay, 4 * matches) << "throw-ins, goal kicks and corners a match";
}

} // namespace
} // namespace Halvex::Tests
