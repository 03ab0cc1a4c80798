#pragma once

#include "engine/assets/AssetKey.h"
#include "engine/assets/Scenes.h"

#include <memory>
#include <string>

namespace Engine {

/// A reference to a scene by key (see Scenes::RegisterReference), `{"$asset": "<key>"}` in a
/// data asset.
class SceneRef : public AssetKey {
public:
    SceneRef() = default;
    explicit SceneRef(std::string sceneKey) : AssetKey{std::move(sceneKey)} {}

    /// Scenes::LoadAsync(*this, priority).
    std::shared_ptr<Operation<SceneInstance>> LoadAsync(int priority = Scenes::DEFAULT_PRIORITY) const;
};

} // namespace Engine
