/*
 * Gives asset keys back to AssetCatalogue::Drop when the component holding them ends.
 * OfActiveScene finds or makes the holder and Adopt adds keys to its list. OnDestroy and the
 * destructor both empty that list through DropAll.
 */
#include "engine/assets/SceneAssets.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <stdexcept>

namespace Engine {

SceneAssets::~SceneAssets() {
    // A holder whose object never became active got no OnCreate, so no OnDestroy either.
    DropAll();
}

Ref<SceneAssets> SceneAssets::OfActiveScene() {
    World* world = World::Active();
    if (world == nullptr) {
        throw std::logic_error("assets for a scene need a world");
    }
    for (Object* root : world->ActiveScene().Roots()) {
        if (auto* holder = root->GetComponent<SceneAssets>()) {
            return Ref<SceneAssets>(holder);
        }
    }
    return Ref<SceneAssets>(&Object::Create(OBJECT_NAME).AddComponent<SceneAssets>());
}

void SceneAssets::Adopt(const Ref<SceneAssets>& holder, const std::string& key) {
    if (SceneAssets* h = holder.Get()) {
        h->keys_.push_back(key);
    } else {
        AssetCatalogue::Drop(key);
    }
}

void SceneAssets::OnDestroy() {
    DropAll();
}

void SceneAssets::DropAll() {
    // The list is emptied before the first Drop, so the destructor running after OnDestroy finds
    // no key to drop twice. A key adopted twice is dropped twice.
    std::vector<std::string> keys = std::move(keys_);
    keys_.clear();
    for (const std::string& key : keys) {
        AssetCatalogue::Drop(key);
    }
}

} // namespace Engine
