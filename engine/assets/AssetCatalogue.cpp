/*
 * Keeps one process-wide table from key to loader, loaded asset and reference count. Acquiring
 * runs Load, then the type check, then AddReference, so a failed request adds no count. Drop
 * counts down and lets the asset go at zero, while the entry and its loader remain for the next
 * load.
 */
#include "engine/assets/AssetCatalogue.h"

#include "engine/assets/ResourcePath.h"
#include "engine/assets/ResourceStore.h"

#include <map>
#include <stdexcept>

namespace Engine {

namespace {

struct Entry {
    Detail::AssetLoader loader; // empty: the data asset at the key's resource path
    Detail::LoadedAsset loaded;
    int references = 0;
};

std::map<std::string, Entry, std::less<>>& Table() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

Detail::LoadedAsset LoadDataAsset(const std::string& path) {
    Detail::LoadedAsset out;
    if (!Detail::IsValidResourcePath(path)) {
        return out;
    }
    if (std::shared_ptr<DataAsset> asset = ResourceStore::GetAsset(path)) {
        // The concrete class is not known here; Cast reaches it through dataAsset with a
        // dynamic_cast.
        out.type = &typeid(DataAsset);
        out.dataAsset = asset.get();
        out.object = std::move(asset);
    }
    return out;
}

std::string TypeNameOf(const Detail::LoadedAsset& a) {
    return a.dataAsset != nullptr ? ShortTypeName(typeid(*a.dataAsset)) : ShortTypeName(*a.type);
}

} // namespace

void AssetCatalogue::AddLoader(const std::string& key, Detail::AssetLoader loader) {
    // An asset already loaded under this key stays in place; the new loader is used at the next
    // load.
    Table()[key].loader = std::move(loader);
}

int AssetCatalogue::ReferenceCount(const std::string& key) {
    auto it = Table().find(key);
    return it == Table().end() ? 0 : it->second.references;
}

int AssetCatalogue::TotalReferenceCount() {
    int total = 0;
    for (const auto& [key, entry] : Table()) {
        total += entry.references;
    }
    return total;
}

std::map<std::string, int> AssetCatalogue::HeldReferences() {
    std::map<std::string, int> held;
    for (const auto& [key, entry] : Table()) {
        if (entry.references > 0) {
            held[key] = entry.references;
        }
    }
    return held;
}

bool AssetCatalogue::IsLoaded(const std::string& key) {
    auto it = Table().find(key);
    return it != Table().end() && it->second.loaded.object != nullptr;
}

const Detail::LoadedAsset& AssetCatalogue::Load(const std::string& key) {
    // A map reference stays valid when other keys are inserted, so a loader may itself load other
    // assets, and the returned reference survives AddReference.
    Entry& entry = Table()[key];
    if (!entry.loaded.object) {
        Detail::LoadedAsset made = entry.loader ? entry.loader() : LoadDataAsset(key);
        if (!made.object) {
            if (!entry.loader) {
                Table().erase(key); // keep no entry for every key that was ever missing
            }
            throw std::runtime_error("asset not found: " + key);
        }
        entry.loaded = std::move(made);
    }
    return entry.loaded;
}

void AssetCatalogue::AddReference(const std::string& key) {
    ++Table()[key].references;
}

void AssetCatalogue::RefuseType(const std::string& key, const std::string& wanted) {
    Entry& entry = Table()[key];
    // Taken before the reset below, which clears the type the name is read from.
    const std::string found = TypeNameOf(entry.loaded);
    // Others may hold the asset under its right type; only one that was loaded for this request
    // alone is let go.
    if (entry.references == 0) {
        entry.loaded = {};
    }
    throw std::runtime_error("asset " + key + " is a " + found + ", not the " + wanted + " asked for");
}

bool AssetCatalogue::Drop(const std::string& key) {
    auto it = Table().find(key);
    if (it == Table().end() || it->second.references == 0) {
        return false;
    }
    if (--it->second.references == 0) {
        it->second.loaded = {};
    }
    return true;
}

} // namespace Engine
