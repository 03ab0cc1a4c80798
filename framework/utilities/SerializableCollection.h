#pragma once
/// A value table: an ordered list of (key, value) entries edited in data, read as
/// `[{"Id": "Balanced", "Val": {...}}, ...]`. Keys need not be unique; a lookup takes the first
/// entry with the key, and a key no entry has gets the first entry's value, so an authored
/// table must hold at least one entry.

#include "engine/assets/AssetFields.h"
#include "framework/utilities/KeyedEntries.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Halvex::Utilities {

template <class Key, class Value> struct Entry {
    Key Id{};
    Value Val{};

    void Describe(Engine::AssetFields& f) {
        f.Field("Id", Id);
        f.Field("Val", Val);
    }
};

template <class Key, class Value> class SerializableCollection {
public:
    std::vector<Entry<Key, Value>> Entries;

    /// The value of the first entry with `key`; without one, the first entry's value (no log:
    /// the first entry is the table's default). The reference lives as long as the table is
    /// not edited. Throws std::out_of_range when the table is empty, since then there is no
    /// value to answer with.
    const Value& Find(const Key& key) const {
        if (const Entry<Key, Value>* entry = FirstEntryWith(Entries, key)) {
            return entry->Val;
        }
        if (Entries.empty()) {
            throw std::out_of_range("[SerializableCollection] No entry for " + KeyText(key) +
                                    " and the table is empty: it needs at least one entry");
        }
        return Entries.front().Val;
    }

    void Describe(Engine::AssetFields& f) { f.AsValue(Entries); }
};

} // namespace Halvex::Utilities
