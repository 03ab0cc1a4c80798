/*
 * Answers queries about a scene's root objects and keeps the table of named scene builders.
 * Destroyed roots can still sit in the list, so Roots and FindRoot skip them, while Root goes by
 * raw position and may return one.
 */
#include "engine/core/Scene.h"

#include "engine/core/Object.h"

namespace Engine {

Scene::Scene(World& world, std::string name) : world_(world), name_(std::move(name)) {}

// Defined here, where Object is a complete type, because destroying the owned roots needs its
// destructor.
Scene::~Scene() = default;

Object* Scene::Root(int index) const {
    if (index < 0 || index >= RootCount()) {
        return nullptr;
    }
    return roots_[static_cast<size_t>(index)].get();
}

std::vector<Object*> Scene::Roots() const {
    std::vector<Object*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) {
        if (!r->IsDestroyed()) {
            out.push_back(r.get());
        }
    }
    return out;
}

Object* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_) {
        if (!r->IsDestroyed() && r->Name() == name) {
            return r.get();
        }
    }
    return nullptr;
}

std::map<std::string, SceneBuilder>& SceneRegistry::Table() {
    // The engine's own empty scene, so that every world can be emptied by a load.
    static std::map<std::string, SceneBuilder> table{{"DefaultScene", [](Scene&) {}}};
    return table;
}

void SceneRegistry::Register(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    Table()[name] = std::move(builder);
}

bool SceneRegistry::Contains(const std::string& name) {
    return Table().count(name) != 0;
}

// The pointer survives registration of other names, since map entries do not move.
const SceneBuilder* SceneRegistry::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

} // namespace Engine
