// Frames per second of the renderer at 1280 × 720: the showcase stadium with 22 players, on
// whatever OpenGL the display offers (Mesa's software rasteriser under Xvfb). Each frame is the
// whole engine frame (the players' motion and the camera included) and waits for the GPU to
// finish, so the rate is what a window would show. Skipped without a display.

#include "content/scenes/ContentScenes.h"
#include "content/scenes/ShowcaseScene.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

void RenderShowcaseFrame(benchmark::State& state, Halvex::Content::DayTime time) {
    Engine::World world;
    Engine::RenderSystemOptions options;
    options.backend = Engine::RenderBackendKind::OpenGL;
    options.offscreen = true;
    options.width = 1280;
    options.height = 720;
    std::string error;
    std::unique_ptr<Engine::RenderSystem> render = Engine::RenderSystem::Create(world, options, &error);
    if (!render) {
        state.SkipWithError(("no OpenGL display: " + error).c_str());
        return;
    }
    render->Quality().Set(static_cast<int>(state.range(0)));
    Halvex::Content::RegisterContentScenes();
    world.LoadSceneAsync(Halvex::Content::ShowcaseSceneName(time));
    // Load, upload and compile before timing.
    world.StepFrames(5);
    render->Finish();
    for (auto _ : state) {
        world.StepFrame();
        render->Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = render->LastFrameStats().draws;
    state.counters["shadow_draws"] = render->LastFrameStats().shadowDraws;
    state.counters["triangles"] = render->LastFrameStats().triangles;
    state.SetLabel(render->Quality().Name(static_cast<int>(state.range(0))));
}

void BM_RenderFrameAfternoon(benchmark::State& state) {
    RenderShowcaseFrame(state, Halvex::Content::DayTime::Afternoon);
}
void BM_RenderFrameNight(benchmark::State& state) {
    RenderShowcaseFrame(state, Halvex::Content::DayTime::Night);
}

// The default level (Medium) first, then every other level from Very Low to Ultra.
BENCHMARK(BM_RenderFrameAfternoon)
    ->Arg(2)
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RenderFrameNight)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
