#pragma once
/// Base of data assets that exist once: `Current` loads "Singletons/<ShortTypeName>" on first
/// use and keeps it. A missing asset answers null and is looked for again on the next read.

#include "engine/assets/DataAsset.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/TypeName.h"

#include <memory>
#include <string>

namespace Halvex::Scriptables {

template <class T> class SerializedSingletonScriptable : public Engine::DataAsset {
public:
    /// The short type name of T, without namespace ("EngineSettings").
    static const std::string& ObjectName() { return Engine::ShortTypeName<T>(); }

    static T* Current() {
        std::shared_ptr<T>& cache = Cache();
        if (!cache) {
            cache = Engine::ResourceStore::Get<T>("Singletons/" + ObjectName());
        }
        return cache.get();
    }

    /// Forgets the cached asset, for tests that point the resource store at other content.
    static void ForgetCurrentForTests() { Cache().reset(); }

private:
    static std::shared_ptr<T>& Cache() {
        static std::shared_ptr<T> cache;
        return cache;
    }
};

} // namespace Halvex::Scriptables
