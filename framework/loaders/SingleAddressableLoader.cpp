#include "framework/loaders/SingleAddressableLoader.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace Halvex::Loaders {

SingleAddressableLoader::SingleAddressableLoader(Engine::TemplateRef templateRef)
    : reference(std::move(templateRef)) {}

Engine::Object* SingleAddressableLoader::CurrentInstantiated() const {
    return state_->currentInstantiatedTheme.Get();
}

bool SingleAddressableLoader::IsLoading() const {
    return state_->operation && !state_->operation->IsDone();
}

Engine::Task<> SingleAddressableLoader::Load() {
    if (state_->currentInstantiatedTheme) {
        Engine::Log::Warning("[SingleAddressableLoader] {0} is already loaded; keeping the instance held",
                             reference.key);
        return Await(state_, reference);
    }
    // A load asked for again after an unload of the pending one wants the instance after all.
    state_->releaseOnArrival = false;
    if (!IsLoading()) {
        state_->operation = reference.InstantiateAsync(nullptr, false);
    }
    return Await(state_, reference);
}

// Static, and holding the state by a shared pointer: the loader's owner may be destroyed while
// a load is pending, and the continuation must not touch it.
Engine::Task<> SingleAddressableLoader::Await(std::shared_ptr<State> state, Engine::TemplateRef reference) {
    auto op = state->operation;
    if (!op) {
        co_return;
    }
    while (!op->IsDone()) {
        co_await Engine::NextFrame();
    }
    if (!op->Succeeded()) {
        throw std::runtime_error(op->Error());
    }
    const Engine::Ref<Engine::Object>& instance = *op->Result();
    if (state->releaseOnArrival) {
        state->releaseOnArrival = false;
        reference.ReleaseInstance(instance);
        co_return;
    }
    if (instance && !state->currentInstantiatedTheme && op == state->operation) {
        state->currentInstantiatedTheme = instance;
    }
}

void SingleAddressableLoader::Unload() {
    if (Engine::Object* held = state_->currentInstantiatedTheme.Get()) {
        reference.ReleaseInstance(Engine::Ref<Engine::Object>(held));
        state_->currentInstantiatedTheme.Reset();
        return;
    }
    if (IsLoading()) {
        state_->releaseOnArrival = true;
    }
}

} // namespace Halvex::Loaders
