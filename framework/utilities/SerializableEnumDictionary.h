#pragma once
/// A flag table: an ordered list of (key, value) entries edited in data, read as
/// `[{"Id": "Pass_R", "Val": true}, ...]`. Keys need not be unique; a lookup takes the first
/// entry with the key.

#include "engine/assets/AssetFields.h"
#include "framework/utilities/KeyedEntries.h"

#include <vector>

namespace Halvex::Utilities {

template <class Key, class Value> struct EnumEntry {
    Key Id{};
    Value Val{};

    void Describe(Engine::AssetFields& f) {
        f.Field("Id", Id);
        f.Field("Val", Val);
    }
};

template <class Key, class Value> class SerializableEnumDictionary {
public:
    std::vector<EnumEntry<Key, Value>> Entries;

    /// The value of the first entry with `key`; Value's zero value (false) when none has it,
    /// an empty table included.
    Value Find(Key key) const {
        const EnumEntry<Key, Value>* entry = FirstEntryWith(Entries, key);
        return entry != nullptr ? entry->Val : Value{};
    }

    void Describe(Engine::AssetFields& f) { f.AsValue(Entries); }
};

} // namespace Halvex::Utilities
