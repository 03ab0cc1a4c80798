// Once a match is playing, its frames take no heap memory: seeded stretches of play through the
// headless runner, with every allocation inside a play frame counted and its call site printed.
// A program of its own, as it replaces the global operator new.

#include "bench/AllocationCounter.h"
#include "content/match/HeadlessMatch.h"
#include "engine/core/FrameProbe.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Halvex::Tests {
namespace {

TEST(PlayFrames, TakeNoHeapMemoryThroughSeededStretchesOfPlay) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    const struct {
        const char* home;
        const char* away;
        std::uint64_t seed;
        std::uint64_t frames;
    } cases[] = {
        // The first quarter of two matches: the kick-off and the first restarts.
        {"Argentina", "Portugal", 11, 2800},
        {"Portugal", "Velmoor Rovers", 123, 2800},
        // Further on in a match: a failed tackle on a quick holder asks for the spin's blockers.
        {"Argentina", "Velmoor Rovers", 2024, 1200},
        // A scramble of ball hits: more one-shots sounding at once from one source than a few.
        {"Brazil", "Ostravik FK", 186, 2400},
    };
    for (const auto& c : cases) {
        Bench::AllocationSites::Instance().Enable();
        Bench::AllocationSites::Instance().Clear();
        Bench::PlayFrameProbe probe;
        Engine::FrameProbe* previous = Engine::FrameProbe::Install(&probe);
        Content::HeadlessMatchOptions options;
        options.home = c.home;
        options.away = c.away;
        options.seed = c.seed;
        options.maxFrames = c.frames;
        const Content::HeadlessMatchResult result = Content::HeadlessMatch::Play(options);
        Engine::FrameProbe::Install(previous);
        ASSERT_FALSE(result.failed) << result.note;
        const std::string match = std::string(c.home) + " v " + c.away + ", seed " + std::to_string(c.seed);
        ASSERT_GT(probe.tally.Frames(), 0u) << match << ": play never started";
        int restarts = 0;
        for (const Content::HeadlessMatchSideStatistics& side : result.statistics) {
            restarts += side.throwIns + side.goalKicks + side.corners;
        }
        EXPECT_GT(restarts, 0) << match << ": the stretch should hold a restart, the frames that make the most";
        if (probe.tally.Allocations() > 0) {
            Bench::PrintAllocationSites(10, probe.tally.Frames());
        }
        EXPECT_EQ(0u, probe.tally.Allocations())
            << match << ": " << probe.tally.Allocations() << " allocations in " << probe.tally.Frames()
            << " frames of play, the first in play frame " << probe.tally.FirstAllocatingFrame() << " (sites above)";
    }
}

} // namespace
} // namespace Halvex::Tests
