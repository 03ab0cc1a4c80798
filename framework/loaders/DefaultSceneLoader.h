#pragma once

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace Halvex::Loaders {

/// Loads its scene when it starts; a failure ends that start only (it is logged).
class DefaultSceneLoader : public Engine::Component {
public:
    Engine::SceneRef defaultSceneAsset;

protected:
    void OnStart() override;
};

} // namespace Halvex::Loaders
