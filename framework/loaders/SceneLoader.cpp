#include "framework/loaders/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <stdexcept>

namespace Halvex::Loaders {

namespace {
Engine::World& ActiveWorld() {
    Engine::World* world = Engine::World::Active();
    if (world == nullptr) {
        throw std::logic_error("no world to load a scene into");
    }
    return *world;
}
} // namespace

Engine::Task<Engine::Scene*> SceneLoader::LoadScene(std::string sceneKey) {
    Engine::Log::Info("[SceneLoader] Load scene {0}", sceneKey);
    auto op = ActiveWorld().LoadSceneAsync(sceneKey);
    // A single-mode load is active once it completes, so the activation poll ends at once.
    Engine::Scene* scene = co_await op;
    co_return scene;
}

Engine::Task<> SceneLoader::LoadDefaultScene() {
    auto op = ActiveWorld().LoadSceneAsync(DEFAULT_SCENE_NAME);
    while (!op->IsDone()) {
        co_await Engine::NextFrame();
    }
    if (!op->Succeeded()) {
        throw std::runtime_error(op->Error());
    }
}

} // namespace Halvex::Loaders
