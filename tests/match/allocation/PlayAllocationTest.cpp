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

/// Counts the allocations of each play frame and notes the first frame of play that made one.
class PlayAllocations final : public Engine::FrameProbe {
public:
    void OnPhase(const Engine::World& /*world*/, Engine::FramePhase phase) override {
        if (phase == Engine::FramePhase::Clocks) {
            tally.FrameBegins();
        } else if (phase == Engine::FramePhase::Idle) {
            tally.FrameEnds();
            if (firstAllocating == 0 && tally.Allocations() > 0) {
                firstAllocating = tally.Frames();
            }
        }
    }
    bool WatchesComponentHooks() const override { return false; }

    Bench::PlayFrameAllocations tally;
    std::uint64_t firstAllocating = 0;
};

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
    };
    for (const auto& c : cases) {
        Bench::AllocationSites::Instance().Enable();
        Bench::AllocationSites::Instance().Clear();
        PlayAllocations probe;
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
            << " frames of play, the first in play frame " << probe.firstAllocating << " (sites above)";
    }
}

} // namespace
} // namespace Halvex::Tests
