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

namespace Detail {
inline std::uint64_t singletonLoads = 0;
}

/// Counts the loads of every data singleton (a reload after the store changed root, after a
/// test forgot one, each read of a missing one): a result worked out from tuning values stays
/// good while this has not moved.
inline std::uint64_t SingletonLoads() {
    return Detail::singletonLoads;
}

template <class T> class SerializedSingletonScriptable : public Engine::DataAsset {
public:
    /// The short type name of T, without namespace ("EngineSettings").
    static const std::string& ObjectName() { return Engine::ShortTypeName<T>(); }

    /// Inline and without a guard: the match reads its tuning this way many thousand times a
    /// frame, and the asset stays the same until the store is pointed at a root again.
    static T* Current() {
        if (current_ != nullptr && generation_ == Engine::ResourceStore::Generation()) [[likely]] {
            return current_;
        }
        return Load();
    }

    /// Forgets the cached asset, for tests that replace files under the same root.
    static void ForgetCurrentForTests() {
        owned_.reset();
        current_ = nullptr;
    }

private:
    [[gnu::noinline]] static T* Load() {
        ++Detail::singletonLoads;
        owned_ = Engine::ResourceStore::Get<T>("Singletons/" + ObjectName());
        current_ = owned_.get();
        generation_ = Engine::ResourceStore::Generation();
        return current_;
    }

    // Plain statics, constant-initialised: no first-use guard on the read above.
    static inline std::shared_ptr<T> owned_;
    static inline T* current_ = nullptr;
    static inline std::uint64_t generation_ = 0;
};

} // namespace Halvex::Scriptables
