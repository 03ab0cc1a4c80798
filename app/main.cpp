// The game's executable: opens the window (or runs headless), starts the engine and runs
// frames until closed.

#include "content/scenes/ContentScenes.h"
#include "content/scenes/ShowcaseScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AppRunner.h"
#include "engine/render/RenderSystem.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

struct Options {
    bool headless = false;
    long long frames = 0;
    std::uint64_t seed = 1;
    std::string screenshot;
    Halvex::Content::DayTime dayTime = Halvex::Content::DayTime::Afternoon;
    int quality = -1;
};

constexpr std::uint64_t HEADLESS_DEFAULT_FRAMES = 600;
/// Frames drawn before a screenshot when --frames is not given.
constexpr std::uint64_t SCREENSHOT_DEFAULT_FRAMES = 3;

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Halvex Football: eleven-a-side matches against computer-run teams."};
    cli.add_flag("--headless", options.headless, "Run without a window (the virtual clock, 1/60 s frames)");
    cli.add_option("--frames", options.frames, "Stop after N frames (headless default: 600)")
        ->check(CLI::Range(0LL, 1LL << 40), "a frame count of 0 or more");
    cli.add_option("--seed", options.seed, "Seed of the random source");
    cli.add_option("--screenshot", options.screenshot,
                   "Draw the frames, then save the last one as this PNG file");
    const std::map<std::string, Halvex::Content::DayTime> dayTimes{
        {"morning", Halvex::Content::DayTime::Morning},
        {"afternoon", Halvex::Content::DayTime::Afternoon},
        {"night", Halvex::Content::DayTime::Night}};
    cli.add_option("--daytime", options.dayTime, "Lighting of the stadium: morning, afternoon or night")
        ->transform(CLI::CheckedTransformer(dayTimes, CLI::ignore_case));
    cli.add_option("--quality", options.quality, "Quality level, 0 (Very Low) to 5 (Ultra); default 2")
        ->check(CLI::Range(0, 5));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "halvex: %s\nRun 'halvex --help' for the options.\n", e.what());
        return 2;
    }

    const bool screenshot = !options.screenshot.empty();
    if (screenshot && options.headless) {
        std::fprintf(stderr,
                     "halvex: --screenshot draws in a window; it cannot be combined with --headless.\n");
        return 2;
    }
    Engine::Platform::RunOptions run;
    run.headless = options.headless;
    run.maxFrames = static_cast<std::uint64_t>(options.frames);
    if (screenshot && run.maxFrames == 0) {
        run.maxFrames = SCREENSHOT_DEFAULT_FRAMES;
    }
    Engine::Platform::AppRunner runner;
    if (!runner.Open(run)) {
        if (screenshot) {
            std::fprintf(stderr,
                         "halvex: --screenshot needs a display, and no window could be opened (%s).\n",
                         runner.Error().c_str());
            return 1;
        }
        std::fprintf(stderr, "halvex: no window could be opened (%s): running headless.\n",
                     runner.Error().c_str());
        run.headless = true;
        runner.Open(run);
    }
    if (run.headless && run.maxFrames == 0) {
        run.maxFrames = HEADLESS_DEFAULT_FRAMES;
        runner.Open(run);
    }

    Engine::World::Options worldOptions;
    worldOptions.virtualClock = run.headless;
    Engine::World world(worldOptions);
    Engine::Random::Seed(options.seed);
    world.GetClock().SetTimeScale(1.5f);
    world.GetClock().SetTargetFrameRate(60);
    // Player 0 joins before any scene loads; the window's devices reach it once the run starts.
    Engine::InputSystem input(world);

    // One switch: headless draws nothing (the null renderer), a window draws with OpenGL.
    Engine::RenderSystemOptions renderOptions;
    renderOptions.backend =
        run.headless ? Engine::RenderBackendKind::Null : Engine::RenderBackendKind::OpenGL;
    std::string renderError;
    std::unique_ptr<Engine::RenderSystem> render =
        Engine::RenderSystem::Create(world, renderOptions, &renderError);
    if (!render) {
        std::fprintf(stderr, "halvex: the renderer did not start (%s).\n", renderError.c_str());
        return 1;
    }
    if (options.quality >= 0) {
        render->Quality().Set(options.quality);
    }
    auto followWindow = [&runner, &render] {
        int w = 0;
        int h = 0;
        if (runner.DrawableSize(w, h)) {
            render->SetScreenSize(w, h);
        }
    };
    followWindow();
    runner.SetAfterFrame(followWindow);

    Halvex::Content::RegisterContentScenes();
    if (!run.headless) {
        // Until a match can be watched, the window shows the stadium showcase.
        world.LoadSceneAsync(Halvex::Content::ShowcaseSceneName(options.dayTime));
    }

    std::uint64_t frames = runner.Run(world);
    if (screenshot) {
        std::string error;
        if (!render->SaveScreenshot(options.screenshot, &error)) {
            std::fprintf(stderr, "halvex: the screenshot was not saved: %s\n", error.c_str());
            return 1;
        }
        std::printf("Screenshot of frame %llu saved to %s.\n", static_cast<unsigned long long>(frames),
                    options.screenshot.c_str());
    }
    if (run.headless) {
        std::printf("Headless run: %llu frames, %.2f s of real time, %.2f s of game time.\n",
                    static_cast<unsigned long long>(frames), world.GetClock().RealTime(),
                    world.GetClock().GameTime());
    }
    return 0;
}
