#pragma once
/// The headless world for tests: a world on the virtual clock (1/60 s frames), a log capture,
/// and a seeded random source, so a test can say "after 2 real seconds the callback ran once".

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Halvex::Tests {

class HeadlessWorld : public ::testing::Test {
protected:
    explicit HeadlessWorld(double frameStepSeconds = 1.0 / 60.0, std::uint64_t seed = 7);
    ~HeadlessWorld() override;
    /// Ends the world before the test's own members go, since the hooks of its last objects
    /// still run then. Fixtures that override it call it last.
    void TearDown() override;

    Engine::World& World() { return *world_; }
    Engine::LogCapture& LogLines() { return capture_; }

    void Step(int frames = 1) { world_->StepFrames(frames); }
    void RunFor(double realSeconds) { world_->RunFor(realSeconds); }
    bool RunUntil(const std::function<bool()>& done, int frameLimit = 100000) {
        return world_->RunUntil(done, frameLimit);
    }
    /// A new root object in the active scene.
    Engine::Object& Make(const std::string& name, Engine::Object* parent = nullptr) {
        return Engine::Object::Create(name, parent);
    }

private:
    Engine::LogCapture capture_;
    std::unique_ptr<Engine::World> world_;
};

} // namespace Halvex::Tests
