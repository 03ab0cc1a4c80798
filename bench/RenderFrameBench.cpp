// Frames per second of the renderer at 1280 × 720 with 22 players, on whatever OpenGL the
// display offers (Mesa's software rasteriser under Xvfb): the showcase stadium, and a watched
// computer match (both sides dressed, three referees, the broadcast camera and the scoreboard).
// Each frame is the whole engine frame (the match's logic, the players' motion and the camera
// included) and waits for the GPU to finish, so the rate is what a window would show. The CPU
// column is the whole process's processor time a frame, the software rasteriser's own threads
// included: on a shared machine it moves far less with the load than the rate does. The
// watched match also reports its peak resident memory, from the build of the match to the last
// timed frame. Skipped without a display.

#include "content/match/HeadlessMatch.h"
#include "content/scenes/ContentScenes.h"
#include "content/scenes/ShowcaseScene.h"
#include "content/scenes/StadiumScene.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "presentation/graphics/GraphicLoaders.h"
#include "engine/render/RenderSystem.h"
#include "framework/events/EventManager.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "match/MatchDetails.h"
#include "match/MatchManager.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"
#include "ui/matchui/MatchPausePanel.h"

#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif
#include <algorithm>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace {

/// Starts the process's peak resident memory again from what is resident now, so a benchmark's
/// peak is not one an earlier benchmark of the same run left. False where the kernel cannot.
bool ResetPeakResidentMemory() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

/// The process's peak resident memory since the last reset, in megabytes (0 if unknown).
double PeakResidentMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

/// An offscreen OpenGL renderer of 1280 × 720 at the benchmark's quality level; none (and the
/// benchmark skipped) without a display.
std::unique_ptr<Engine::RenderSystem> OpenRenderer(Engine::World& world, benchmark::State& state) {
    Engine::RenderSystemOptions options;
    options.backend = Engine::RenderBackendKind::OpenGL;
    options.offscreen = true;
    options.width = 1280;
    options.height = 720;
    std::string error;
    std::unique_ptr<Engine::RenderSystem> render = Engine::RenderSystem::Create(world, options, &error);
    if (!render) {
        state.SkipWithError(("no OpenGL display: " + error).c_str());
        return nullptr;
    }
    render->Quality().Set(static_cast<int>(state.range(0)));
    return render;
}

/// The processor time of the calling thread so far, in milliseconds.
double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Times whole frames, each waiting for the GPU, and reports the rate and the last frame's load.
/// `main_ms` is the benchmark thread's own processor time a frame: the game, the submission of
/// the draws and what the rasteriser does on the submitting thread (vertex work, binning), which
/// no number of rasteriser threads shortens.
void TimeFrames(Engine::World& world, Engine::RenderSystem& render, benchmark::State& state) {
    // The game may have chosen a level of its own while loading; a rate under another level's
    // name would mislead.
    if (render.Quality().Current() != static_cast<int>(state.range(0))) {
        state.SkipWithError("the scene left another quality level than the one asked for");
        return;
    }
    render.Finish();
    // Under callgrind started with --instr-atstart=no, only the timed frames are counted (the
    // rasteriser's threads included), which is steadier than any clock on a shared machine.
    CALLGRIND_START_INSTRUMENTATION;
    const double mainStart = ThreadMilliseconds();
    for (auto _ : state) {
        world.StepFrame();
        render.Finish();
    }
    const double mainTime = ThreadMilliseconds() - mainStart;
    CALLGRIND_STOP_INSTRUMENTATION;
    state.counters["main_ms"] = mainTime / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = render.LastFrameStats().draws;
    state.counters["shadow_draws"] = render.LastFrameStats().shadowDraws;
    state.counters["triangles"] = render.LastFrameStats().triangles;
    state.counters["shadow_triangles"] = render.LastFrameStats().shadowTriangles;
    state.SetLabel(render.Quality().Name(static_cast<int>(state.range(0))));
}

void RenderShowcaseFrame(benchmark::State& state, Halvex::Content::DayTime time) {
    Engine::World world;
    std::unique_ptr<Engine::RenderSystem> render = OpenRenderer(world, state);
    if (!render) {
        return;
    }
    Halvex::Content::RegisterContentScenes();
    world.LoadSceneAsync(Halvex::Content::ShowcaseSceneName(time));
    // Load, upload and compile before timing.
    world.StepFrames(5);
    TimeFrames(world, *render, state);
}

/// Frames from the build to the moment timing starts: the kick-off placement is done and the
/// counter runs, so every player and referee is on the pitch.
constexpr int MATCH_WARM_UP_FRAMES = 120;

void BM_RenderMatchFrame(benchmark::State& state) {
    const bool peakFromHere = ResetPeakResidentMemory();
    Engine::World world;
    std::unique_ptr<Engine::RenderSystem> render = OpenRenderer(world, state);
    if (!render) {
        return;
    }
    // The match's own lines would drown the report.
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Engine::Random::Seed(1);
    world.GetClock().SetTimeScale(1.5f);
    Halvex::Content::RegisterContentScenes();
    auto load = world.LoadSceneAsync(Halvex::Content::StadiumSceneName(Halvex::Content::DayTime::Afternoon));
    world.RunUntil([&load] { return load->IsDone(); }, 30);
    Halvex::Content::InstantiateMatchTemplate();
    Halvex::MatchEngine::MatchManager* manager = Halvex::MatchEngine::MatchManager::Current();
    const auto home = Halvex::Content::HeadlessMatch::FindTeam("Portugal");
    const auto away = Halvex::Content::HeadlessMatch::FindTeam("Brazil");
    if (manager == nullptr || !home || !away) {
        state.SkipWithError("the stadium or its teams did not load");
        return;
    }
    // The match interface's pause panel applies the stored level when it wakes, as it does for a
    // player: store the level to measure.
    Engine::Prefs::SetInt(Halvex::MatchEngine::UI::MatchPausePanel::SETTING_QUALITY,
                          static_cast<int>(state.range(0)));
    auto request = std::make_shared<Shared::Responses::MatchCreateRequest>(home, away);
    request->userTeam = Shared::Responses::MatchCreateRequest::UserTeam::None;
    // The match interface with its boards drawn over the match.
    Engine::Instantiate(Halvex::Content::MATCH_UI_TEMPLATE);
    Halvex::Events::EventManager::Trigger(Halvex::UI::MatchThemes::MatchEvents::UpcomingMatchEvent(*request));
    Halvex::MatchEngine::MatchDetails details(request, false, true);
    Halvex::MatchEngine::MatchManager::SetMatchDetailsEarly(details);
    Engine::Task<void> build = Halvex::MatchEngine::MatchManager::CreateMatch(details);
    world.RunUntil([&] { return build.IsDone(); }, 120);
    if (!build.IsCompleted()) {
        state.SkipWithError("the match was not built");
        return;
    }
    // The drawn ball, as the game's loader makes it once the match is built.
    Engine::Task<void> ball = Halvex::Graphics::GraphicLoaders::Current()->ballLoader->LoadRandomBall();
    world.RunUntil([&] { return ball.IsDone(); }, 30);
    world.StepFrames(MATCH_WARM_UP_FRAMES);
    TimeFrames(world, *render, state);
    // The most a window watching this match held: the stadium, both sides, the interface and
    // the rasteriser's buffers, with whatever the process still held when the benchmark began
    // (without the reset, the peak of every earlier benchmark of the run as well).
    state.counters[peakFromHere ? "peak_rss_mb" : "process_peak_rss_mb"] = PeakResidentMegabytes();
    manager->ClearMatch();
    world.StepFrame();
}

void BM_RenderFrameAfternoon(benchmark::State& state) {
    RenderShowcaseFrame(state, Halvex::Content::DayTime::Afternoon);
}
void BM_RenderFrameNight(benchmark::State& state) {
    RenderShowcaseFrame(state, Halvex::Content::DayTime::Night);
}

// Frames timed on the wall clock, with the whole process's CPU (the rasteriser's threads too).
void FrameTimes(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
// The default level (Medium) first, then every other level from Very Low to Ultra.
void EveryLevel(benchmark::internal::Benchmark* b) {
    for (int level : {2, 0, 1, 3, 4, 5}) {
        b->Arg(level);
    }
    FrameTimes(b);
}

BENCHMARK(BM_RenderFrameAfternoon)->Apply(EveryLevel);
BENCHMARK(BM_RenderFrameNight)->Arg(2)->Apply(FrameTimes);
// A watched match at every level.
BENCHMARK(BM_RenderMatchFrame)->Apply(EveryLevel);

} // namespace

BENCHMARK_MAIN();
