#pragma once
/// Base of scene components that exist once: `Current` finds the live instance on first use
/// and caches a handle to it, so a destroyed instance (a scene change) is found afresh on the
/// next read. Subclasses that extend OnEnable call this base first.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace Halvex::Utilities {

template <class T> class SceneObjectSingleton : public Engine::Component {
public:
    /// The cached live instance; when none is cached (or it was destroyed), the first active
    /// T in creation order across the loaded scenes and the persistent set. Null when none.
    static T* Current() {
        if (T* cached = Cache().Get()) {
            return cached;
        }
        Cache() = Engine::Ref<T>(Engine::FindFirstOfType<T>());
        return Cache().Get();
    }

protected:
    void OnEnable() override {
        // The hook only warns: it neither fills nor clears the cache.
        T* cached = Cache().Get();
        if (cached != nullptr && cached != static_cast<T*>(this)) {
            Engine::Log::Warning(
                "{0} has multiple instances. It won't break things, but it doesnt sound good tho.",
                Engine::FullTypeName<T>());
        }
    }

private:
    static Engine::Ref<T>& Cache() {
        static Engine::Ref<T> cache;
        return cache;
    }
};

} // namespace Halvex::Utilities
