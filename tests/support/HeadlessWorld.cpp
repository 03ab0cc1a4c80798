/*
 * Builds the virtual-clock world a test runs in, seeds the shared random source so runs repeat,
 * and ends the world in TearDown.
 */
#include "tests/support/HeadlessWorld.h"

#include "engine/core/Random.h"

namespace Halvex::Tests {

HeadlessWorld::HeadlessWorld(double frameStepSeconds, std::uint64_t seed) {
    Engine::World::Options options;
    options.virtualClock = true;
    options.frameStepSeconds = frameStepSeconds;
    world_ = std::make_unique<Engine::World>(options);
    Engine::Random::Seed(seed);
}

// The world is already null here if TearDown ran; a second reset does nothing.
HeadlessWorld::~HeadlessWorld() {
    world_.reset();
}

void HeadlessWorld::TearDown() {
    world_.reset();
}

} // namespace Halvex::Tests
