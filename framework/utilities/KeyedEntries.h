#pragma once
/// Shared lookups of the keyed tables: ordered `{Id, Val}` entries where keys need not be
/// unique and every lookup takes the first entry with the key.

#include "engine/core/EnumNames.h"

#include <string>
#include <type_traits>
#include <vector>

namespace Halvex::Utilities {

/// The first entry whose `Id` equals `key` (enums and integers by number, strings by exact,
/// case-sensitive text); null when none has it. The pointer lives as long as the vector is
/// not changed.
template <class Entry, class Key> Entry* FirstEntryWith(std::vector<Entry>& entries, const Key& key) {
    for (Entry& entry : entries) {
        if (entry.Id == key) {
            return &entry;
        }
    }
    return nullptr;
}

template <class Entry, class Key>
const Entry* FirstEntryWith(const std::vector<Entry>& entries, const Key& key) {
    return FirstEntryWith(const_cast<std::vector<Entry>&>(entries), key);
}

/// A key as log text: an enum member's name, an integer in decimal, a string as it is.
template <class Key> std::string KeyText(const Key& key) {
    if constexpr (Engine::ReflectedEnum<Key>) {
        return Engine::EnumName(key);
    } else if constexpr (std::is_enum_v<Key>) {
        return std::to_string(static_cast<std::underlying_type_t<Key>>(key));
    } else if constexpr (std::is_arithmetic_v<Key>) {
        return std::to_string(key);
    } else {
        return std::string(key);
    }
}

/// Makes `entries` exactly as long as `keys` and gives each entry the key at its position;
/// new entries start blank and existing values stay where they are. An editing operation.
template <class Entry, class Key>
void ResizeEntries(std::vector<Entry>& entries, const std::vector<Key>& keys) {
    entries.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        entries[i].Id = keys[i];
    }
}

} // namespace Halvex::Utilities
