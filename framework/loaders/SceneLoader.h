#pragma once
/// Replaces the loaded scenes with a referenced scene, or with the empty "DefaultScene".

#include "engine/assets/SceneRef.h"
#include "engine/assets/Scenes.h"
#include "engine/async/Task.h"

namespace Halvex::Loaders {

class SceneLoader {
public:
    static constexpr const char* DEFAULT_SCENE_NAME = "DefaultScene";
    static constexpr int LOAD_PRIORITY = 100;

    /// Logs "[SceneLoader] Load scene {0}", loads the scene in single mode, requests its
    /// activation and completes with the scene instance once it is active. A failed load fails
    /// the task.
    static Engine::Task<Engine::SceneInstance> LoadScene(Engine::SceneRef sceneAsset);
    /// Loads "DefaultScene" in single mode, polling once per frame until done.
    static Engine::Task<> LoadDefaultScene();
};

} // namespace Halvex::Loaders
