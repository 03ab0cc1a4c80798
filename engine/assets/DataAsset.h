#pragma once

#include "engine/assets/DataRecord.h"

#include <string>

namespace Engine {

namespace Detail {
class AssetIdentity;
} // namespace Detail

/// A typed data asset: one JSON file under the resource root, or a record made in code.
///
/// Assets loaded by resource path are owned by the resource store and live for the whole
/// process; code holds them through `std::shared_ptr`, and a back-reference to another asset
/// (a player to its team) through `std::weak_ptr`, so that records made in code never keep
/// each other alive in a cycle.
class DataAsset : public DataRecord {
public:
    DataAsset() = default;
    /// A copy is a record made in code: it has no name or path of its own.
    DataAsset(const DataAsset&) : DataRecord() {}
    DataAsset& operator=(const DataAsset&) { return *this; }

    /// The file stem ("Brazil" for "Database/Teams/Brazil"); empty for a record made in code.
    const std::string& Name() const { return name_; }
    /// The resource path it was loaded from; empty for a record made in code.
    const std::string& Path() const { return path_; }

private:
    friend class Detail::AssetIdentity;

    std::string name_;
    std::string path_;
};

namespace Detail {
/// Gives a loaded asset its path and name; used by the loader only.
class AssetIdentity {
public:
    static void Set(DataAsset& asset, const std::string& path) {
        asset.path_ = path;
        const auto slash = path.rfind('/');
        asset.name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    }
};
} // namespace Detail

} // namespace Engine
