#pragma once
/// Holds at most one instance of a referenced object template: empty, loading or holding.
///
/// A second `Load` while a request is pending waits for that same instance (one request, one
/// instance); `Load` while holding keeps the held instance; `Unload` while loading releases
/// the instance as soon as it arrives, so no stale template outlives its unload.

#include "engine/assets/TemplateRef.h"
#include "engine/async/Operation.h"
#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <memory>

namespace Halvex::Loaders {

class SingleAddressableLoader {
public:
    SingleAddressableLoader() = default;
    explicit SingleAddressableLoader(Engine::TemplateRef templateRef);

    /// The template reference (editor data).
    Engine::TemplateRef reference;

    /// The live instance, or null.
    Engine::Object* CurrentInstantiated() const;
    bool IsLoading() const;

    /// Completes once the instance exists (or the request failed, which fails the task).
    Engine::Task<> Load();
    /// Releases the held instance; during a pending load, the instance is released on arrival.
    void Unload();

private:
    struct State {
        Engine::Ref<Engine::Object> currentInstantiatedTheme;
        std::shared_ptr<Engine::Operation<Engine::Ref<Engine::Object>>> operation;
        bool releaseOnArrival = false;
    };
    static Engine::Task<> Await(std::shared_ptr<State> state, Engine::TemplateRef reference);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Halvex::Loaders
