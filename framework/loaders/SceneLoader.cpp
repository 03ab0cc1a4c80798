/*
 * Waits for loading and activation by yielding a frame at a time, so the game keeps running
 * meanwhile.
 */
#include "framework/loaders/SceneLoader.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace Halvex::Loaders {

Engine::Task<Engine::SceneInstance> SceneLoader::LoadScene(Engine::SceneRef sceneAsset) {
    Engine::Log::Info("[SceneLoader] Load scene {0}", sceneAsset.key);
    Engine::SceneInstance scene = co_await sceneAsset.LoadAsync(LOAD_PRIORITY);
    auto activation = scene.ActivateAsync();
    // Without this wait the caller could receive a scene not yet active.
    while (!activation->IsDone()) {
        co_await Engine::NextFrame();
    }
    co_return scene;
}

Engine::Task<> SceneLoader::LoadDefaultScene() {
    auto op = Engine::Scenes::LoadAsync(DEFAULT_SCENE_NAME);
    while (!op->IsDone()) {
        co_await Engine::NextFrame();
    }
    // A failed operation also counts as done; unchecked, the task would complete as if the scene
    // had loaded.
    if (!op->Succeeded()) {
        throw std::runtime_error(op->Error());
    }
}

} // namespace Halvex::Loaders
