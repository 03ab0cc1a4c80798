/*
 * Maps short type names to factories, so a record can be made from the name found in data. The
 * first registration of a name wins; a later one is judged by comparing its type with the stored
 * one.
 */
#include "engine/assets/AssetTypes.h"

#include "engine/core/Log.h"

#include <map>

namespace Engine {

namespace {

struct Entry {
    const std::type_info* type;
    std::unique_ptr<DataRecord> (*factory)();
};

std::map<std::string, Entry, std::less<>>& Registry() {
    // Built on the first call, so a type registered during static initialization finds the map
    // ready.
    static std::map<std::string, Entry, std::less<>> registry;
    return registry;
}

} // namespace

bool AssetTypes::Add(const std::string& shortName, const std::type_info& type, Factory factory) {
    auto [it, added] = Registry().try_emplace(shortName, Entry{&type, factory});
    if (!added && *it->second.type != type) {
        Log::Error("Asset type {0} is already registered for {1}; {2} is not registered.", shortName,
                   FullTypeName(*it->second.type), FullTypeName(type));
        return false;
    }
    return true;
}

std::unique_ptr<DataRecord> AssetTypes::Create(std::string_view shortName) {
    auto it = Registry().find(shortName);
    return it == Registry().end() ? nullptr : it->second.factory();
}

bool AssetTypes::IsRegistered(std::string_view shortName) {
    return Registry().find(shortName) != Registry().end();
}

} // namespace Engine
