// The game's executable: opens the window (or runs headless), starts the engine and runs
// frames until closed.

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AppRunner.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

namespace {

struct Options {
    bool headless = false;
    long long frames = 0;
    std::uint64_t seed = 1;
};

constexpr std::uint64_t HEADLESS_DEFAULT_FRAMES = 600;

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Halvex Football: eleven-a-side matches against computer-run teams."};
    cli.add_flag("--headless", options.headless, "Run without a window (the virtual clock, 1/60 s frames)");
    cli.add_option("--frames", options.frames, "Stop after N frames (headless default: 600)")
        ->check(CLI::Range(0LL, 1LL << 40), "a frame count of 0 or more");
    cli.add_option("--seed", options.seed, "Seed of the random source");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "halvex: %s\nRun 'halvex --help' for the options.\n", e.what());
        return 2;
    }

    Engine::Platform::RunOptions run;
    run.headless = options.headless;
    run.maxFrames = static_cast<std::uint64_t>(options.frames);
    Engine::Platform::AppRunner runner;
    if (!runner.Open(run)) {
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

    std::uint64_t frames = runner.Run(world);
    if (run.headless) {
        std::printf("Headless run: %llu frames, %.2f s of real time, %.2f s of game time.\n",
                    static_cast<unsigned long long>(frames), world.GetClock().RealTime(),
                    world.GetClock().GameTime());
    }
    return 0;
}
