#pragma once
/// Bound callbacks with identity: a member function on a target, or a free function.
///
/// Two callbacks are equal when both are empty, or when they call the same function on the
/// same target, so a subscriber can remove itself with a callback built the same way it
/// subscribed. When the target is an engine object (a component, or anything behind one),
/// a callback whose target was destroyed reads as dead and is skipped by its invokers.

#include "engine/core/Handle.h"

#include <array>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>

namespace Engine {

namespace Detail {
/// One counter for every callable type, so two lambdas never share an identity.
inline std::uint64_t NextCallableId() {
    static std::uint64_t next = 0;
    return ++next;
}
} // namespace Detail

template <class Sig> class Callback;

template <class R, class... A> class Callback<R(A...)> {
public:
    Callback() = default;

    /// A member function of `target`. When `target` is a component (or an interface of
    /// one), the callback dies with it.
    template <class T> Callback(T* target, R (T::*method)(A...)) { Bind(target, method); }
    template <class T> Callback(T* target, R (T::*method)(A...) const) { Bind(target, method); }

    /// A free or static function.
    Callback(R (*function)(A...)) {
        if (function != nullptr) {
            fn_ = function;
            kind_ = &typeid(function);
            StoreKey(function);
        }
    }

    /// A lambda or other callable with no identity: equal only to copies of itself.
    template <class F> static Callback FromCallable(F&& callable) {
        Callback c;
        c.fn_ = std::forward<F>(callable);
        c.kind_ = &typeid(Callback);
        c.StoreKey(Detail::NextCallableId());
        return c;
    }

    /// The same, bound to the lifetime of `owner` (a component or object).
    template <class F, class O> static Callback FromCallable(O* owner, F&& callable) {
        Callback c = FromCallable(std::forward<F>(callable));
        c.target_ = owner;
        c.handle_ = Detail::HandleOfAny<O>(owner);
        c.tracked_ = !c.handle_.IsNone();
        return c;
    }

    bool IsEmpty() const { return kind_ == nullptr; }
    /// False when empty or when its engine target was destroyed.
    bool IsAlive() const { return !IsEmpty() && (!tracked_ || Detail::HandleTable::IsAlive(handle_)); }

    /// Calls the function. Calling a dead callback does nothing and returns R{}.
    R operator()(A... args) const {
        if (!IsAlive()) {
            if constexpr (!std::is_void_v<R>) {
                return R{};
            } else {
                return;
            }
        }
        return fn_(std::forward<A>(args)...);
    }

    friend bool operator==(const Callback& a, const Callback& b) {
        bool sameKind =
            a.kind_ == b.kind_ || (a.kind_ != nullptr && b.kind_ != nullptr && *a.kind_ == *b.kind_);
        return sameKind && a.target_ == b.target_ && a.key_ == b.key_;
    }

private:
    template <class T, class M> void Bind(T* target, M method) {
        if (target == nullptr || method == nullptr) {
            return;
        }
        target_ = target;
        handle_ = Detail::HandleOfAny<T>(target);
        tracked_ = !handle_.IsNone();
        kind_ = &typeid(M);
        StoreKey(method);
        fn_ = [target, method](A... args) -> R { return (target->*method)(std::forward<A>(args)...); };
    }

    template <class K> void StoreKey(const K& k) {
        static_assert(sizeof(K) <= sizeof(key_), "callback key does not fit");
        key_.fill(0);
        std::memcpy(key_.data(), &k, sizeof(K));
    }

    std::function<R(A...)> fn_;
    const std::type_info* kind_ = nullptr;
    const void* target_ = nullptr;
    std::array<unsigned char, 16> key_{};
    HandleId handle_;
    bool tracked_ = false;
};

} // namespace Engine
