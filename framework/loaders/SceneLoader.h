#pragma once
/// Replaces the loaded scenes with a named scene, or with the empty "DefaultScene".

#include "engine/async/Task.h"

#include <string>

namespace Engine {
class Scene;
}

namespace Halvex::Loaders {

class SceneLoader {
public:
    static constexpr const char* DEFAULT_SCENE_NAME = "DefaultScene";

    /// Logs "[SceneLoader] Load scene {0}", loads the scene in single mode and completes with
    /// the loaded scene once it is active. A failed load fails the task.
    static Engine::Task<Engine::Scene*> LoadScene(std::string sceneKey);
    /// Loads "DefaultScene" in single mode, polling once per frame until done.
    static Engine::Task<> LoadDefaultScene();
};

} // namespace Halvex::Loaders
