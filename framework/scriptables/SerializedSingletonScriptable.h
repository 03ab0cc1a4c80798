#pragma once
/// Base of data assets that exist once: `Current` loads "Singletons/<ShortTypeName>" on first
/// use and keeps it while the resource store keeps its assets: once the store has been pointed
/// at a root again (and so forgot what it loaded), the next read loads the asset afresh, so no
/// one reads a table the store no longer has. A missing asset answers null and is looked for
/// again on the next read.

#include "engine/assets/DataAsset.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/TypeName.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Halvex::Scriptables {

template <class T> class SerializedSingletonScriptable : public Engine::DataAsset {
public:
    /// The short type name of T, without namespace ("EngineSettings").
    static const std::string& ObjectName() { return Engine::ShortTypeName<T>(); }

    static T* Current() {
        Cached& cache = Cache();
        const std::uint64_t generation = Engine::ResourceStore::Generation();
        if (!cache.asset || cache.generation != generation) {
            cache.asset = Engine::ResourceStore::Get<T>("Singletons/" + ObjectName());
            cache.generation = generation;
        }
        return cache.asset.get();
    }

    /// Forgets the cached asset, for tests that replace files under the same root.
    static void ForgetCurrentForTests() { Cache().asset.reset(); }

private:
    struct Cached {
        std::shared_ptr<T> asset;
        std::uint64_t generation = 0;
    };
    static Cached& Cache() {
        static Cached cache;
        return cache;
    }
};

} // namespace Halvex::Scriptables
