/*
 * Hands the load to a spawned task, so start-up does not wait for it.
 */
#include "framework/loaders/DefaultSceneLoader.h"

#include "framework/loaders/SceneLoader.h"

namespace Halvex::Loaders {

void DefaultSceneLoader::OnStart() {
    Engine::Spawn(SceneLoader::LoadScene(defaultSceneAsset));
}

} // namespace Halvex::Loaders
