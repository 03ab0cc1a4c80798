// Whole computer matches through the headless runner: they are played (passes, shots, the final
// whistle), stay numerically sound, and repeat exactly with the same seed.

#include "content/match/HeadlessMatch.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Content::HeadlessMatch;
using Content::HeadlessMatchOptions;
using Content::HeadlessMatchResult;

HeadlessMatchOptions Match(std::uint64_t seed, std::uint64_t maxFrames = 0) {
    const std::vector<std::string> teams = HeadlessMatch::TeamNames();
    HeadlessMatchOptions options;
    options.home = teams.at(2);
    options.away = teams.at(3);
    options.seed = seed;
    options.maxFrames = maxFrames;
    return options;
}

/// Everything a reader of the match sees, in one comparable list.
std::vector<std::string> Transcript(const HeadlessMatchResult& r) {
    std::vector<std::string> lines{HeadlessMatch::FinalLine(r), std::to_string(r.frames)};
    for (const auto& goal : r.goals) {
        lines.push_back(std::to_string(goal.minute) + (goal.away ? " away " : " home ") + goal.scorer);
    }
    lines.insert(lines.end(), r.statisticsLines.begin(), r.statisticsLines.end());
    return lines;
}

TEST(SeededMatch, ARunLetsGoOfEveryAssetItHeldByReferenceSoTheNextMatchLoadsItsOwn) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    const std::map<std::string, int> before = Engine::AssetCatalogue::HeldReferences();
    const HeadlessMatchResult stopped = HeadlessMatch::Play(Match(5, 600));
    ASSERT_FALSE(stopped.failed) << stopped.note;
    EXPECT_EQ(before, Engine::AssetCatalogue::HeldReferences()) << "a run stopped early";
    // After the store has forgotten its assets, as a program that points it at its content
    // again does, the next match still finds its tactics.
    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
    const HeadlessMatchResult next = HeadlessMatch::Play(Match(5, 600));
    ASSERT_FALSE(next.failed) << next.note;
    EXPECT_EQ(before, Engine::AssetCatalogue::HeldReferences());
}

TEST(SeededMatch, AWholeMatchIsPlayedToTheFinalWhistleWithSoundNumbers) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    const HeadlessMatchResult r = HeadlessMatch::Play(Match(11));
    ASSERT_FALSE(r.failed) << r.note;
    EXPECT_TRUE(r.finalWhistle) << r.note;
    EXPECT_EQ(0u, r.nonFiniteFrames);
    EXPECT_EQ(r.homeGoals + r.awayGoals, static_cast<int>(r.goals.size())) << "every goal was heard";
    int passes = 0;
    int shots = 0;
    for (const auto& side : r.statistics) {
        passes += side.passes;
        shots += side.shots;
        EXPECT_GE(side.possession, 0);
        EXPECT_LE(side.possession, 100);
    }
    EXPECT_GT(passes, 10);
    EXPECT_GT(shots, 0);
    EXPECT_EQ(100, r.statistics[0].possession + r.statistics[1].possession);
    ASSERT_FALSE(r.statisticsLines.empty());
    EXPECT_EQ(0u, r.statisticsLines.back().rfind("BEST ", 0)) << "the best-rated player closes the report";
}

TEST(SeededMatch, TheSameSeedPlaysTheSameMatch) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    // Long enough for kicks, duels and a restart or two to have happened.
    const HeadlessMatchResult first = HeadlessMatch::Play(Match(5, 2400));
    const HeadlessMatchResult second = HeadlessMatch::Play(Match(5, 2400));
    ASSERT_FALSE(first.failed) << first.note;
    EXPECT_EQ(Transcript(first), Transcript(second));
    EXPECT_GT(first.statistics[0].passes + first.statistics[1].passes, 0);
}

} // namespace
} // namespace Halvex::Tests
