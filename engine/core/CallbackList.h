#pragma once
/// A bindable callback list: the authored entries of a template (see CallbackBinding), then the
/// listeners added at run time, invoked in that order. Buttons' click lists, panels' appearing
/// lists and selectors' change lists are these.
///
///     button.onClick.AddListener(Callback<void()>(this, &Menu::OnPlay));
///     button.onClick.RemoveListener(Callback<void()>(this, &Menu::OnPlay)); // by identity
///
/// An authored entry whose target is gone (never found, or destroyed since) is skipped, and so
/// is a listener whose target was destroyed. A listener added during an invocation first runs on
/// the next one; one removed during it is not called by it. An exception leaving an entry is
/// logged at error level and the rest still run. Main thread only.

#include "engine/core/Callback.h"
#include "engine/core/CallbackBinding.h"

#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Object;

/// The part of a list that does not depend on its arguments.
class CallbackListBase {
public:
    /// The object whose position authored paths start from (the component holding the list
    /// sets its own object).
    void SetOwner(Object* owner);
    Object* Owner() const { return owner_.Get(); }

    void AddBinding(CallbackBinding binding) { bindings_.push_back(std::move(binding)); }
    const std::vector<CallbackBinding>& Bindings() const { return bindings_; }
    std::vector<CallbackBinding>& Bindings() { return bindings_; }
    /// Reads a JSON array of bindings (see CallbackBinding::FromJson), appending them.
    void AddBindingsFromJson(const nlohmann::json& array, const std::string& path = {});

    /// Reports an exception that left an entry (engine boundary rule).
    static void ReportException(const char* what);

protected:
    /// Calls every authored entry in order; `dynamic` is the value for Dynamic arguments (null
    /// when the list has none to give).
    void InvokeBindings(const BindableArgument* dynamic);

private:
    std::vector<CallbackBinding> bindings_;
    Ref<Object> owner_;
};

template <class... A> class CallbackList : public CallbackListBase {
public:
    using Listener = Callback<void(A...)>;

    void AddListener(Listener listener) {
        if (!listener.IsEmpty()) {
            listeners_.push_back(std::make_shared<Entry>(Entry{std::move(listener)}));
        }
    }
    /// Adds a lambda; the returned copy removes it again.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Listener>) Listener AddListener(F&& callable) {
        Listener listener = Listener::FromCallable(std::forward<F>(callable));
        AddListener(listener);
        return listener;
    }
    /// Removes the first equal listener; false when there is none.
    bool RemoveListener(const Listener& listener) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if ((*it)->callback == listener) {
                (*it)->removed = true;
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    /// Run-time listeners only; the authored entries stay.
    void RemoveAllListeners() {
        for (auto& entry : listeners_) {
            entry->removed = true;
        }
        listeners_.clear();
    }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(A... args) {
        if constexpr (sizeof...(A) == 1) {
            const BindableArgument dynamic = ToArgument(args...);
            InvokeBindings(&dynamic);
        } else {
            InvokeBindings(nullptr);
        }
        const std::vector<std::shared_ptr<Entry>> snapshot = listeners_;
        for (const auto& entry : snapshot) {
            if (entry->removed) {
                continue;
            }
            try {
                entry->callback(args...);
            } catch (const std::exception& e) {
                ReportException(e.what());
            } catch (...) {
                ReportException("unknown exception");
            }
        }
    }

private:
    struct Entry {
        Listener callback;
        bool removed = false;
    };

    template <class V> static BindableArgument ToArgument(const V& v) {
        using T = std::remove_cvref_t<V>;
        if constexpr (std::is_same_v<T, bool>) {
            return BindableArgument::Bool(v);
        } else if constexpr (std::is_integral_v<T>) {
            return BindableArgument::Int(static_cast<int>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            return BindableArgument::Float(static_cast<float>(v));
        } else if constexpr (std::is_convertible_v<T, std::string>) {
            return BindableArgument::String(std::string(v));
        } else if constexpr (std::is_convertible_v<T, Object*>) {
            return BindableArgument::ObjectRef(Ref<Object>(v));
        } else {
            return BindableArgument{};
        }
    }

    std::vector<std::shared_ptr<Entry>> listeners_;
};

} // namespace Engine
