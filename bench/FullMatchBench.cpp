// A whole computer-against-computer match, headless on the virtual clock, built and played as
// the game plays it: the wall time of one match, and the mean wall time of one frame of match
// play (everything a frame runs: 22 players and the officials, physics, animation, the null
// renderer), and the heap allocations inside the frames once play has started.

#include "bench/AllocationCounter.h"
#include "content/match/HeadlessMatch.h"
#include "engine/core/FrameProbe.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

void BM_FullMatch(benchmark::State& state) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    const std::vector<std::string> teams = Halvex::Content::HeadlessMatch::TeamNames();
    if (teams.size() < 2) {
        state.SkipWithError("the team database has fewer than two teams");
        return;
    }
    Halvex::Content::HeadlessMatchOptions options;
    options.home = teams[0];
    options.away = teams[1];
    options.seed = 7;
    double frameSeconds = 0.0;
    double frames = 0.0;
    double minutes = 0.0;
    Bench::PlayFrameProbe probe;
    Engine::FrameProbe* previous = Engine::FrameProbe::Install(&probe);
    for (auto _ : state) {
        const Halvex::Content::HeadlessMatchResult result = Halvex::Content::HeadlessMatch::Play(options);
        if (result.failed) {
            Engine::FrameProbe::Install(previous);
            state.SkipWithError(result.note.c_str());
            return;
        }
        frameSeconds += result.meanFrameSeconds;
        frames += static_cast<double>(result.frames);
        minutes += result.finalWhistle ? 90.0 : static_cast<double>(result.minutes);
    }
    Engine::FrameProbe::Install(previous);
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = benchmark::Counter(frameSeconds / n * 1000.0);
    state.counters["frames"] = benchmark::Counter(frames / n);
    state.counters["game_minutes"] = benchmark::Counter(minutes / n);
    state.counters["sim_fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    // Once play has started a frame should allocate nothing.
    state.counters["allocs_per_play_frame"] = benchmark::Counter(probe.tally.PerFrame());
    state.counters["most_allocs_in_a_frame"] = benchmark::Counter(static_cast<double>(probe.tally.Most()));
}

BENCHMARK(BM_FullMatch)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
