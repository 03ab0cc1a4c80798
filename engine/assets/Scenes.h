#pragma once
/// The scene catalogue: scenes by name (SceneRegistry) and by reference key (SceneRef), with
/// the engine's empty "DefaultScene" always there. Loads are single mode only: a load replaces
/// every loaded scene; only the persistent set survives it. Main thread only.

#include "engine/async/Operation.h"

#include <memory>
#include <string>

namespace Engine {

class Scene;
class SceneRef;

/// What a scene load succeeds with: the scene's name and the key it was loaded by.
class SceneInstance {
public:
    SceneInstance() = default;
    SceneInstance(std::string name, std::string key, const Scene* scene)
        : name_(std::move(name)), key_(std::move(key)), scene_(scene) {}

    const std::string& Name() const { return name_; }
    /// The text form for logs: the reference key, or the name when loaded by name.
    const std::string& ToString() const { return key_; }
    /// The scene while it is still loaded in the active world, else null. For the current
    /// call only.
    Scene* GetScene() const;
    /// A loaded scene is active as soon as its load completes: this operation has already
    /// succeeded (with this instance) when it is returned.
    std::shared_ptr<Operation<SceneInstance>> ActivateAsync() const;

private:
    std::string name_;
    std::string key_;
    const Scene* scene_ = nullptr;
};

class Scenes {
public:
    static constexpr const char* DEFAULT_SCENE = "DefaultScene";
    static constexpr int DEFAULT_PRIORITY = 100;

    /// Makes `key` a reference to the scene registered (in SceneRegistry) as `sceneName`.
    static void RegisterReference(const std::string& key, const std::string& sceneName);
    /// The scene name `key` refers to; empty when it refers to none.
    static std::string SceneNameOf(const std::string& key);

    /// Loads the scene registered as `name` in single mode, through World::LoadSceneAsync: in
    /// phase 4 of a later frame (in request order with every other operation) every object
    /// outside the persistent set is destroyed, the scene is built and becomes active, and the
    /// operation succeeds. A missing scene fails it ("scene not found: <name>"). The priority
    /// is accepted and ignored.
    static std::shared_ptr<Operation<SceneInstance>> LoadAsync(const std::string& name,
                                                               int priority = DEFAULT_PRIORITY);
    /// The same by reference; a key that refers to no scene fails ("scene not found: <key>").
    static std::shared_ptr<Operation<SceneInstance>> LoadAsync(const SceneRef& ref,
                                                               int priority = DEFAULT_PRIORITY);
};

} // namespace Engine
