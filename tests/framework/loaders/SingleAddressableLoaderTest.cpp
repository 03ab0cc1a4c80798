/*
 * Drives a loader that holds at most one instance of a template through overlapping, repeated,
 * cancelled and failing loads. A first load returns a pending task and the instance arrives in a
 * later frame, so the tests step the world before they look at it. The template's reference count
 * shows whether an instance is still held, independently of what the loader reports.
 */
#include "framework/loaders/SingleAddressableLoader.h"

#include "engine/assets/ObjectTemplates.h"
#include "tests/support/HeadlessWorld.h"

namespace Halvex::Tests {
namespace {

using Halvex::Loaders::SingleAddressableLoader;

class SingleLoader : public HeadlessWorld {
protected:
    SingleLoader() {
        Engine::ObjectTemplates::Register(
            "Test/GeneralUI", []() -> Engine::Object& { return Engine::Object::Create("GeneralUI"); });
    }
    int Instances() const { return Engine::ObjectTemplates::ReferenceCount("Test/GeneralUI"); }
    SingleAddressableLoader loader{Engine::TemplateRef("Test/GeneralUI")};
};

TEST_F(SingleLoader, LoadTwiceWithoutAwaitingMakesOneRequestAndBothWaitForTheInstance) {
    Engine::Task<> first = loader.Load();
    Engine::Task<> second = loader.Load();
    EXPECT_TRUE(loader.IsLoading());
    EXPECT_FALSE(second.IsDone()) << "the second caller waits for the pending instance";
    RunUntil([&] { return first.IsDone() && second.IsDone(); }, 10);
    ASSERT_NE(nullptr, loader.CurrentInstantiated());
    EXPECT_EQ("GeneralUI", loader.CurrentInstantiated()->Name());
    EXPECT_EQ(1, Instances());
}

TEST_F(SingleLoader, LoadWhileHoldingKeepsTheInstanceAndUnloadReleasesIt) {
    Engine::Task<> t = loader.Load();
    RunUntil([&] { return t.IsDone(); }, 10);
    Engine::Object* held = loader.CurrentInstantiated();
    // The loader is full now, so this call leaves the held instance in place and logs a warning;
    // the count stays at 1.
    Engine::Task<> again = loader.Load();
    Step(2);
    EXPECT_EQ(held, loader.CurrentInstantiated());
    EXPECT_EQ(1, Instances());
    EXPECT_EQ(1, LogLines().CountContaining("already loaded", Engine::LogLevel::Warning));
    loader.Unload();
    EXPECT_EQ(nullptr, loader.CurrentInstantiated());
    EXPECT_EQ(0, Instances());
    loader.Unload(); // nothing held: nothing happens
    EXPECT_EQ(0, LogLines().CountContaining("not a live instance", Engine::LogLevel::Warning));
}

TEST_F(SingleLoader, UnloadDuringAPendingLoadReleasesTheInstanceOnArrival) {
    Engine::Task<> t = loader.Load();
    // Nothing has arrived yet, so there is nothing to release at this point. The request takes
    // effect later: the task still finishes, and the instance is let go when it comes in.
    loader.Unload();
    RunUntil([&] { return t.IsDone(); }, 10);
    Step();
    EXPECT_EQ(nullptr, loader.CurrentInstantiated());
    EXPECT_EQ(0, Instances());
    EXPECT_FALSE(loader.IsLoading());
}

TEST_F(SingleLoader, AMissingTemplateFailsTheLoad) {
    SingleAddressableLoader missing{Engine::TemplateRef("Test/NoSuchTemplate")};
    Engine::Task<> t = missing.Load();
    RunUntil([&] { return t.IsDone(); }, 10);
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_EQ(nullptr, missing.CurrentInstantiated());
}

} // namespace
} // namespace Halvex::Tests
