#pragma once

#include <string>

namespace Engine {

/// A by-reference field, `{"$asset": "<key>"}` in JSON: only the key is read; the asset is
/// loaded later, when asked for, by the reference system. Typed references derive from it.
struct AssetKey {
    /// The reference key; empty when the field names nothing.
    std::string key;

    bool Empty() const { return key.empty(); }
    friend bool operator==(const AssetKey&, const AssetKey&) = default;
};

} // namespace Engine
