/*
 * Loads scenes in a headless world and steps its frames until the returned task is done. The
 * fixture maps a reference key to a registered scene, so a load goes from key to name to active
 * scene. A failed load shows up in the awaited task, or in the error log when a component started
 * it.
 */
#include "framework/loaders/SceneLoader.h"

#include "engine/core/Scene.h"
#include "framework/loaders/DefaultSceneLoader.h"
#include "tests/support/HeadlessWorld.h"

namespace Halvex::Tests {
namespace {

using Halvex::Loaders::SceneLoader;

class SceneLoading : public HeadlessWorld {
protected:
    SceneLoading() {
        Engine::SceneRegistry::Register("LoaderTestMenu",
                                        [](Engine::Scene&) { Engine::Object::Create("menu"); });
        // Key and scene name differ: the log line checked below carries the key, while the loaded
        // instance reports the name.
        Engine::Scenes::RegisterReference("scenes/menu-ref", "LoaderTestMenu");
    }
};

TEST_F(SceneLoading, LoadSceneLogsAndCompletesWithTheActiveScene) {
    Engine::Task<Engine::SceneInstance> task = SceneLoader::LoadScene(Engine::SceneRef("scenes/menu-ref"));
    EXPECT_EQ(1, LogLines().Count("[SceneLoader] Load scene scenes/menu-ref"));
    EXPECT_FALSE(task.IsDone());
    RunUntil([&] { return task.IsDone(); }, 10);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(&World().ActiveScene(), task.Result().GetScene());
    EXPECT_EQ("LoaderTestMenu", task.Result().Name());
}

TEST_F(SceneLoading, LoadDefaultSceneLeavesOnlyTheDefaultSceneLoaded) {
    auto& stadium = Make("stadium");
    // Turns false once the old scene takes its object down; the plain `stadium` reference would
    // dangle after the load and must not be used then.
    Engine::Ref<Engine::Object> stadiumRef(&stadium);
    Engine::Task<> task = SceneLoader::LoadDefaultScene();
    RunUntil([&] { return task.IsDone(); }, 10);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(stadiumRef);
    ASSERT_EQ(1u, World().LoadedScenes().size());
    EXPECT_EQ("DefaultScene", World().LoadedScenes()[0]->Name());
}

TEST_F(SceneLoading, AFailedLoadFailsTheAwaitingTaskAndADefaultSceneLoaderLogsIt) {
    Engine::Task<Engine::SceneInstance> task = SceneLoader::LoadScene(Engine::SceneRef("NoSuchScene"));
    RunUntil([&] { return task.IsDone(); }, 10);
    EXPECT_TRUE(task.IsFaulted());

    auto& loader = Make("boot").AddComponent<Halvex::Loaders::DefaultSceneLoader>();
    loader.defaultSceneAsset = Engine::SceneRef("AlsoMissing");
    Step(3);
    EXPECT_EQ(1, LogLines().CountContaining("scene not found: AlsoMissing", Engine::LogLevel::Error));
}

} // namespace
} // namespace Halvex::Tests
