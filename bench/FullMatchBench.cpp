// A whole computer-against-computer match, headless on the virtual clock, built and played as
// the game plays it: the wall time of one match, and the mean wall time of one frame of match
// play (everything a frame runs: 22 players and the officials, physics, animation, the null
// renderer).

#include "content/match/HeadlessMatch.h"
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
    for (auto _ : state) {
        const Halvex::Content::HeadlessMatchResult result = Halvex::Content::HeadlessMatch::Play(options);
        if (result.failed) {
            state.SkipWithError(result.note.c_str());
            return;
        }
        frameSeconds += result.meanFrameSeconds;
        frames += static_cast<double>(result.frames);
        minutes += result.finalWhistle ? 90.0 : static_cast<double>(result.minutes);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = benchmark::Counter(frameSeconds / n * 1000.0);
    state.counters["frames"] = benchmark::Counter(frames / n);
    state.counters["game_minutes"] = benchmark::Counter(minutes / n);
    state.counters["sim_fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FullMatch)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
