// The cost of the engine's frame itself: hooks over many components, routines and task waits,
// with no game logic. Headless, on the virtual clock.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

// Times World::StepFrame under three loads: components with hooks, sleeping tasks, and short-lived
// objects. Each benchmark constructs its World first, because objects and tasks are then created
// without naming one. Setup stays outside the timed loop, except where creation and destruction
// are themselves the load.
class Ticker : public Engine::Component {
public:
    float sum = 0.0f;

protected:
    void OnUpdate() override { sum += 1.0f; }
    void OnLateUpdate() override { sum -= 0.5f; }
    void OnFixedUpdate() override { sum += 0.25f; }
};

Engine::Routine Waiting() {
    for (;;) {
        co_await Engine::WaitForSeconds{0.1f};
    }
}

void FrameWithComponents(benchmark::State& state) {
    Engine::World world;
    world.GetClock().SetTimeScale(1.5f);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& o = Engine::Object::Create("ticker");
        auto& t = o.AddComponent<Ticker>();
        // One component in ten also runs an endless routine, so 1000 components carry 100 waits.
        if (i % 10 == 0) {
            t.StartRoutine(Waiting());
        }
    }
    // Keeps the first frame's start-up work out of the timing.
    world.StepFrame();
    for (auto _ : state) {
        world.StepFrame();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FrameWithComponents)->Arg(100)->Arg(1000)->Arg(5000);

Engine::Task<> Sleeper(int ms) {
    for (;;) {
        co_await Engine::Delay(ms);
    }
}

void FrameWithTaskWaits(benchmark::State& state) {
    Engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // Delays span 16 to 65 ms and repeat every 50 tasks, so 100 tasks put two on each delay.
        Engine::Spawn(Sleeper(16 + i % 50));
    }
    for (auto _ : state) {
        world.StepFrame();
    }
}
BENCHMARK(FrameWithTaskWaits)->Arg(100)->Arg(1000);

void CreateAndDestroyObjects(benchmark::State& state) {
    Engine::World world;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            auto& o = Engine::Object::Create("transient");
            o.AddComponent<Ticker>();
            Engine::Destroy(&o);
        }
        // Timed with the loop above, so any work left for the frame counts towards the 100
        // objects.
        world.StepFrame();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(CreateAndDestroyObjects);

} // namespace

BENCHMARK_MAIN();
