#pragma once
/// An asset table: an ordered list of (key, asset reference) entries edited in data, read as
/// `[{"Id": "Morning", "Val": {"$asset": "TimeOfDay/Morning"}}, ...]`. Keys need not be unique;
/// a lookup takes the first entry with the key, and a key no entry has finds nothing.
///
/// With `Value` = Engine::Object the entries reference object templates and the table makes
/// instances (Instantiate / ReleaseInstantiated); otherwise they reference `Value` assets and
/// the table loads them (FindAsync / Release / ReleaseAll). What the table hands out belongs to
/// the caller until released through the same table, and a release always goes through the
/// entry the lookup used (the first with the key), once per request: with duplicate keys the
/// later entries never loaded anything and must not drop references or destroy the instance
/// again.

#include "engine/assets/Asset.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TemplateRef.h"
#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "framework/utilities/KeyedEntries.h"

#include <type_traits>
#include <vector>

namespace Halvex::Utilities {

template <class Value>
using AssetEntryReference =
    std::conditional_t<std::is_same_v<Value, Engine::Object>, Engine::TemplateRef, Engine::AssetRef<Value>>;

template <class Key, class Value> struct AssetEntry {
    Key Id{};
    AssetEntryReference<Value> Val;

    void Describe(Engine::AssetFields& f) {
        f.Field("Id", Id);
        f.Field("Val", Val);
    }
};

template <class Key, class Value> class SerializableAssetCollection {
public:
    static constexpr bool MAKES_INSTANCES = std::is_same_v<Value, Engine::Object>;

    std::vector<AssetEntry<Key, Value>> Entries;

    /// The key of the last FindAsync or Instantiate request, found or not (run-time state,
    /// not part of the data).
    const Key& LastLoadedKey() const { return lastLoadedKey_; }

    /// Loads the asset of the first entry with `key`, adding one reference held by that entry,
    /// and completes with it; completes with an empty handle, silently, when no entry has the
    /// key. A failed load fails the task. The table is read only during this call.
    Engine::Task<Engine::Asset<Value>> FindAsync(Key key) requires(!MAKES_INSTANCES) {
        lastLoadedKey_ = key;
        AssetEntry<Key, Value>* entry = FirstEntryWith(Entries, key);
        if (entry == nullptr) {
            co_return Engine::Asset<Value>{};
        }
        co_return co_await entry->Val.LoadAsync();
    }

    /// Starts loading the asset of every key, through the first entry with it (the one
    /// FindAsync loads through), each adding one reference to that entry. A later FindAsync
    /// then only counts one more and reads no file; it still completes in the same frame, as
    /// every load does. Failed loads are left for the FindAsync of their key to report.
    /// ReleaseAll drops these references with the others.
    void LoadAllAsync() requires(!MAKES_INSTANCES) {
        for (AssetEntry<Key, Value>& entry : Entries) {
            if (FirstEntryWith(Entries, entry.Id) == &entry) {
                (void)entry.Val.LoadAsync();
            }
        }
    }

    /// Drops one reference of the asset loaded for LastLoadedKey(), through the entry that
    /// loaded it. Nothing when no entry has that key; a warning when that entry holds no
    /// completed load.
    void Release() requires(!MAKES_INSTANCES) {
        if (AssetEntry<Key, Value>* entry = FirstEntryWith(Entries, lastLoadedKey_)) {
            entry->Val.Release();
        }
    }

    /// Drops every reference any entry holds. Entries that loaded nothing are left alone.
    void ReleaseAll() requires(!MAKES_INSTANCES) {
        for (AssetEntry<Key, Value>& entry : Entries) {
            while (entry.Val.LoadCount() > 0) {
                entry.Val.Release();
            }
        }
    }

    /// Makes an instance of the first entry's template with `key` under `holder` (placed by its
    /// local pose; null: at the root of the active scene) and completes with its root;
    /// completes empty, silently, when no entry has the key. A failed instantiation fails the
    /// task. The table is read only during this call.
    Engine::Task<Engine::Ref<Engine::Object>> Instantiate(Key key,
                                                          Engine::Object* holder) requires MAKES_INSTANCES {
        lastLoadedKey_ = key;
        AssetEntry<Key, Value>* entry = FirstEntryWith(Entries, key);
        if (entry == nullptr) {
            co_return Engine::Ref<Engine::Object>{};
        }
        co_return co_await entry->Val.InstantiateAsync(holder, false);
    }

    /// Destroys `instance`, made by Instantiate(key, ...), through the entry that made it.
    /// Returns false when no entry has the key, or (with a warning) when `instance` is not a
    /// live instance of that entry's template.
    bool ReleaseInstantiated(const Key& key,
                             const Engine::Ref<Engine::Object>& instance) requires MAKES_INSTANCES {
        const AssetEntry<Key, Value>* entry = FirstEntryWith(Entries, key);
        return entry != nullptr && entry->Val.ReleaseInstance(instance);
    }

    /// Editing: one entry per key, in order; existing references stay in place.
    void Resize(const std::vector<Key>& keys) { ResizeEntries(Entries, keys); }

    void Describe(Engine::AssetFields& f) { f.AsValue(Entries); }

private:
    Key lastLoadedKey_{};
};

} // namespace Halvex::Utilities
