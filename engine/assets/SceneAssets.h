#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace Engine {

/// Holds the asset references loaded for a scene (`AssetRef<T>::LoadForSceneAsync`) and drops
/// them when the scene goes. It sits on a root object named "SceneAssets" in its scene, made
/// on first use; a scene load destroys it with every other object of the replaced scene.
class SceneAssets : public Component {
public:
    static constexpr const char* OBJECT_NAME = "SceneAssets";

    SceneAssets() = default;
    ~SceneAssets() override;

    /// The holder of the active scene, made there when it has none yet.
    static Ref<SceneAssets> OfActiveScene();

    /// Takes over one reference to `key`, which the caller acquired; it is dropped with the
    /// scene. Called on a holder that is already destroyed, it drops the reference at once.
    static void Adopt(const Ref<SceneAssets>& holder, const std::string& key);

    /// The references held, one entry per reference.
    const std::vector<std::string>& Keys() const { return keys_; }

protected:
    void OnDestroy() override;

private:
    void DropAll();

    std::vector<std::string> keys_;
};

} // namespace Engine
