/*
 * Loads scenes by name or by registered key and reports the outcome as an operation carrying a
 * SceneInstance. RegisterReference fills a process-wide table that the SceneRef route reads to get
 * a name. Both routes then meet in Load, which queues the world's load and a second operation that
 * reads its result.
 */
#include "engine/assets/Scenes.h"

#include "engine/assets/SceneRef.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <map>
#include <stdexcept>

namespace Engine {

namespace {

// Built on the first call, so registering a reference does not depend on static initialisation
// order.
std::map<std::string, std::string, std::less<>>& References() {
    static std::map<std::string, std::string, std::less<>> table;
    return table;
}

/// An operation that is done when it is made.
template <class T> class CompletedOperation : public Operation<T> {
public:
    explicit CompletedOperation(T value) : Operation<T>([value] { return value; }) { this->Execute(); }
};

World& ActiveWorld() {
    World* world = World::Active();
    if (world == nullptr) {
        // Reaches the caller of LoadAsync as an exception, not as a failed operation, since it is
        // thrown before anything is queued.
        throw std::logic_error("loading a scene needs a world");
    }
    return *world;
}

std::shared_ptr<Operation<SceneInstance>> Load(const std::string& name, const std::string& key) {
    // The world's load and this one are queued back to back, so this one runs right after it,
    // in the same phase, and reports its outcome.
    std::shared_ptr<Operation<Scene*>> load = ActiveWorld().LoadSceneAsync(name);
    return StartOperation<SceneInstance>([load, name, key]() {
        // A load that is not done has no error text to pass on, so that case gets its own message.
        if (load->Status() != OperationStatus::Succeeded) {
            throw std::runtime_error(load->IsDone() ? load->Error()
                                                    : "scene load of " + name + " did not run");
        }
        return SceneInstance(name, key, *load->Result());
    });
}

} // namespace

Scene* SceneInstance::GetScene() const {
    World* world = World::Active();
    if (world == nullptr || scene_ == nullptr) {
        return nullptr;
    }
    for (Scene* s : world->LoadedScenes()) {
        // The stored pointer may dangle, so it is only compared, and the loaded scene is the one
        // read. The name is checked too, because a later scene can occupy the same address.
        if (s == scene_ && s->Name() == name_) {
            return s;
        }
    }
    return nullptr;
}

std::shared_ptr<Operation<SceneInstance>> SceneInstance::ActivateAsync() const {
    return std::make_shared<CompletedOperation<SceneInstance>>(*this);
}

void Scenes::RegisterReference(const std::string& key, const std::string& sceneName) {
    References()[key] = sceneName;
}

std::string Scenes::SceneNameOf(const std::string& key) {
    auto it = References().find(key);
    return it == References().end() ? std::string() : it->second;
}

std::shared_ptr<Operation<SceneInstance>> Scenes::LoadAsync(const std::string& name,
                                                            [[maybe_unused]] int priority) {
    return Load(name, name);
}

std::shared_ptr<Operation<SceneInstance>> Scenes::LoadAsync(const SceneRef& ref,
                                                            [[maybe_unused]] int priority) {
    const std::string name = SceneNameOf(ref.key);
    // A key registered with an empty name also counts as unknown here.
    if (name.empty()) {
        const std::string key = ref.key;
        return StartOperation<SceneInstance>(
            [key]() -> SceneInstance { throw std::runtime_error("scene not found: " + key); });
    }
    return Load(name, ref.key);
}

std::shared_ptr<Operation<SceneInstance>> SceneRef::LoadAsync(int priority) const {
    return Scenes::LoadAsync(*this, priority);
}

} // namespace Engine
