#pragma once
/// Data assets by resource path: "Singletons/EngineSettings" is the file
/// `<resource root>/Singletons/EngineSettings.json`. Paths are case-sensitive and use "/".
///
/// A load reads the asset and every asset it refers to with "$ref" as one unit: all of them
/// load, sharing one instance per path (reference cycles included), or none does and one
/// error line names the file, the field and what was expected. Loaded assets are kept for the
/// rest of the process, so every later request of a path answers the same instance. A path
/// that is missing or failed answers empty and is looked for again on the next request.
/// Main thread only.

#include "engine/assets/AssetTypes.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/TypeName.h"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ResourceStore {
public:
    /// The asset at `path` when it is a T (or derives from one), else null. T is registered
    /// as an asset type on the way.
    template <std::derived_from<DataAsset> T> static std::shared_ptr<T> Get(std::string_view path) {
        if constexpr (RegistrableRecord<T>) {
            AssetTypes::Register<T>();
        }
        std::shared_ptr<DataAsset> asset = GetAsset(path);
        if (!asset) {
            return nullptr;
        }
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) {
            ReportTypeMismatch(*asset, ShortTypeName<T>());
        }
        return typed;
    }

    /// Every asset of type T under `folder` and its sub-folders, in bytewise order of path.
    /// Assets of other types are skipped; files that fail to load are reported and skipped.
    /// An empty folder lists the whole resource root.
    template <std::derived_from<DataAsset> T>
    static std::vector<std::shared_ptr<T>> List(std::string_view folder) {
        if constexpr (RegistrableRecord<T>) {
            AssetTypes::Register<T>();
        }
        std::vector<std::shared_ptr<T>> result;
        for (const std::shared_ptr<DataAsset>& asset : ListAssets(folder)) {
            if (std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset)) {
                result.push_back(std::move(typed));
            }
        }
        return result;
    }

    /// The asset at "Singletons/" + the short type name of T ("Singletons/EngineSettings").
    template <std::derived_from<DataAsset> T> static std::shared_ptr<T> Singleton() {
        return Get<T>("Singletons/" + ShortTypeName<T>());
    }

    /// The asset at `path`, of whatever type it is; null when missing or failed.
    static std::shared_ptr<DataAsset> GetAsset(std::string_view path);
    /// Every asset under `folder`, in bytewise order of path.
    static std::vector<std::shared_ptr<DataAsset>> ListAssets(std::string_view folder);
    /// The resource paths of the files under `folder` that ListAssets reads, in its order,
    /// without reading any of them.
    static std::vector<std::string> ListPaths(std::string_view folder);

    /// The paths of the assets asked for that could not be used (each one's fault was logged
    /// once), in path order; an asset leaves the list once it loads. For a program that must
    /// not report results computed on broken content.
    static std::vector<std::string> BrokenAssets();

    /// The resource root: the one given to SetRoot(), else DefaultRoot().
    static std::filesystem::path Root();
    /// The file that holds the asset at resource path `path`, whether or not it exists.
    static std::filesystem::path FileOf(std::string_view path);
    /// The environment variable HALVEX_RESOURCE_ROOT when set; else the installed content
    /// beside the executable (`bin/../share/halvex/resources`) when there is one; else the
    /// content folder fixed when the build was configured (the source tree's).
    static std::filesystem::path DefaultRoot();
    /// Reads assets from `root` from now on and forgets the assets loaded so far (instances
    /// still held elsewhere stay valid). For start-up, tests and tools.
    static void SetRoot(std::filesystem::path root);
    /// Counts the SetRoot calls: a cache of assets read from the store is stale once this
    /// has changed since it was filled. Inline: every tuning read of a match compares it.
    static std::uint64_t Generation() { return generation_; }
    /// The assets loaded and kept since the root was last set: it grows whenever a file is read.
    static std::size_t LoadedCount();

private:
    static inline std::uint64_t generation_ = 0;

    static void ReportTypeMismatch(const DataAsset& asset, const std::string& expected);
};

} // namespace Engine
