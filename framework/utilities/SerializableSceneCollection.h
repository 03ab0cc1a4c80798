#pragma once
/// A scene table: an ordered list of (key, scene reference) entries edited in data, read as
/// `[{"Id": "Classic", "Val": {"$asset": "Stadiums/Classic"}}, ...]`. Keys need not be
/// unique; a lookup takes the first entry with the key. Loading a key no entry has loads the
/// first entry's scene, so an authored table must hold at least one entry.

#include "engine/assets/AssetFields.h"
#include "engine/assets/SceneRef.h"
#include "engine/assets/Scenes.h"
#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "framework/loaders/SceneLoader.h"
#include "framework/utilities/KeyedEntries.h"

#include <stdexcept>
#include <vector>

namespace Halvex::Utilities {

template <class Key> struct SceneEntry {
    Key Id{};
    Engine::SceneRef Val;

    void Describe(Engine::AssetFields& f) {
        f.Field("Id", Id);
        f.Field("Val", Val);
    }
};

template <class Key> class SerializableSceneCollection {
public:
    std::vector<SceneEntry<Key>> Entries;

    /// The scene reference of the first entry with `key`; an empty reference when none has it.
    Engine::SceneRef Find(const Key& key) const {
        const SceneEntry<Key>* entry = FirstEntryWith(Entries, key);
        return entry != nullptr ? entry->Val : Engine::SceneRef{};
    }

    /// Loads the scene of `key` in single mode (it replaces every loaded scene) and completes
    /// once it is active. A key no entry has logs "[SerializableSceneCollection] Scene with
    /// <key> is not found." and loads the first entry's scene; in an empty table there is none,
    /// and the task fails with std::out_of_range. A failed scene load fails the task too.
    /// The table is read only during this call, so it may go before the task completes.
    Engine::Task<Engine::SceneInstance> Load(Key key) const {
        const SceneEntry<Key>* entry = FirstEntryWith(Entries, key);
        if (entry == nullptr) {
            Engine::Log::Info("[SerializableSceneCollection] Scene with {0} is not found.", KeyText(key));
            if (Entries.empty()) {
                throw std::out_of_range("[SerializableSceneCollection] No scene for " + KeyText(key) +
                                        " and the table is empty: it needs at least one entry");
            }
            entry = &Entries.front();
        }
        Engine::SceneInstance loaded = co_await Loaders::SceneLoader::LoadScene(entry->Val);
        Engine::Log::Info("[AssetCollectionBase] Scene loaded {0}", loaded.Name());
        co_return loaded;
    }

    /// Starts replacing the loaded scene with "DefaultScene" and returns at once. Scene loads
    /// complete in request order, so a Load requested after this call ends up loaded.
    void Unload() const { Engine::Spawn(Loaders::SceneLoader::LoadDefaultScene()); }

    /// Editing: one entry per key, in order; existing scene references stay in place.
    void Resize(const std::vector<Key>& keys) { ResizeEntries(Entries, keys); }

    void Describe(Engine::AssetFields& f) { f.AsValue(Entries); }
};

} // namespace Halvex::Utilities
