#pragma once
/// Assets by reference key, with reference counts.
///
/// A key names either an asset whose loader was registered here (media generated in code,
/// assets made for tests) or, when no loader is registered, the data asset at that resource
/// path ("Cameras/Stadium" is `<resource root>/Cameras/Stadium.json`). The first reference
/// loads the asset; every further one only counts; when the last reference is dropped the
/// catalogue lets go of it, and its `Asset<T>` handles read empty unless something else still
/// holds it (the resource store holds every data asset it loaded, for the whole process).
///
/// The counts are process-wide, like the resource store. Game code goes through `AssetRef<T>`,
/// which loads asynchronously and keeps its own count so that it never releases more than it
/// loaded. Main thread only.

#include "engine/assets/Asset.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/TypeName.h"

#include <functional>
#include <memory>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Engine {

namespace Detail {
/// A loaded asset without its static type: the object, the type it was registered with, and
/// the same object seen as a data asset when it is one, so a typed reference can cast to it.
struct LoadedAsset {
    std::shared_ptr<void> object;
    const std::type_info* type = nullptr;
    DataAsset* dataAsset = nullptr;
};
using AssetLoader = std::function<LoadedAsset()>;
} // namespace Detail

class AssetCatalogue {
public:
    /// Makes the asset of `key` with `loader` from now on (replacing an earlier loader). The
    /// loader runs at the first reference after every unload; it hands over its result and
    /// keeps no copy, so the asset really goes at zero. Null means "not found". An
    /// `AssetRef<U>` reads it when U is T, or, for data assets, a base or derived type of T.
    template <class T>
    static void Register(const std::string& key, std::function<std::shared_ptr<T>()> loader) {
        AddLoader(key, [loader = std::move(loader)]() {
            Detail::LoadedAsset out;
            std::shared_ptr<T> made = loader();
            if (made) {
                out.type = &typeid(T);
                if constexpr (std::is_base_of_v<DataAsset, T>) {
                    out.dataAsset = made.get();
                }
                out.object = std::move(made);
            }
            return out;
        });
    }

    /// References held on `key` (0 when it is not loaded by reference).
    static int ReferenceCount(const std::string& key);
    /// References held on every key together (leak checks).
    static int TotalReferenceCount();
    /// The references held, by key, for the keys that hold any (leak reports).
    static std::map<std::string, int> HeldReferences();
    /// Whether the catalogue holds the asset of `key` (that is, it has references).
    static bool IsLoaded(const std::string& key);

    /// Adds one reference to the asset of `key`, loading it first when it is not loaded, and
    /// returns it as a T (registered as an asset type on the way). Throws std::runtime_error "asset not
    /// found: <key>" when there is no such asset, or when it is not a T (then no reference is added). Runs
    /// synchronously: `AssetRef<T>::LoadAsync` is the asynchronous entry point.
    template <class T> static Asset<T> Acquire(const std::string& key) {
        if constexpr (RegistrableRecord<T>) {
            AssetTypes::Register<T>(); // as ResourceStore::Get does, for the "$type" of its file
        }
        const Detail::LoadedAsset& loaded = Load(key);
        std::shared_ptr<T> typed = Cast<T>(loaded);
        if (!typed) {
            RefuseType(key, ShortTypeName<T>());
        }
        AddReference(key);
        return Asset<T>(typed);
    }
    /// Drops one reference; at zero the catalogue lets go of the asset. Returns false, and
    /// changes nothing, when `key` holds no reference.
    static bool Drop(const std::string& key);

private:
    static void AddLoader(const std::string& key, Detail::AssetLoader loader);
    /// The loaded asset of `key`, loaded now when needed; throws when there is none.
    static const Detail::LoadedAsset& Load(const std::string& key);
    static void AddReference(const std::string& key);
    /// Lets go of an asset that was loaded for a request that then failed; throws the error.
    [[noreturn]] static void RefuseType(const std::string& key, const std::string& wanted);

    template <class T> static std::shared_ptr<T> Cast(const Detail::LoadedAsset& a) {
        if (*a.type == typeid(T)) {
            return std::static_pointer_cast<T>(a.object);
        }
        if constexpr (std::is_polymorphic_v<T>) {
            if (a.dataAsset != nullptr) {
                if (T* t = dynamic_cast<T*>(a.dataAsset)) {
                    return std::shared_ptr<T>(a.object, t);
                }
            }
        }
        return nullptr;
    }
};

} // namespace Engine
