#pragma once
/// A move-only callable kept inside the object, for the completions that timers, fades and
/// restarts hand on during play: std::function keeps only 16 bytes inside and puts anything
/// larger (a lambda holding a handle and a second callable, say) on the heap. Here a callable
/// up to `Capacity` bytes lives in place, and a larger one does not compile, so a capture that
/// grows past the bound is seen at once instead of allocating in every restart.
///
///     Engine::InlineFunction<void(), 48> done = [self, name] { ... };
///     done();
///
/// Empty when default-made, made from nullptr, or made from an empty std::function or null
/// function pointer; calling an empty one throws std::bad_function_call, as std::function does.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, std::size_t Capacity> class InlineFunction;

namespace Detail {
template <class T> struct IsStdFunction : std::false_type {};
template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};
template <class T> struct IsInlineFunction : std::false_type {};
template <class S, std::size_t C> struct IsInlineFunction<InlineFunction<S, C>> : std::true_type {};
} // namespace Detail

template <class R, class... A, std::size_t Capacity> class InlineFunction<R(A...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, A...>)
    InlineFunction(F&& callable) {
        using T = std::decay_t<F>;
        static_assert(sizeof(T) <= Capacity, "the callable does not fit inside: keep its captures small");
        static_assert(alignof(T) <= alignof(std::max_align_t), "the callable is aligned beyond the storage");
        static_assert(std::is_nothrow_move_constructible_v<T>, "a kept callable must move without throwing");
        if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> || Detail::IsStdFunction<T>::value ||
                      Detail::IsInlineFunction<T>::value) {
            if (!callable) {
                return;
            }
        }
        ::new (static_cast<void*>(storage_)) T(std::forward<F>(callable));
        ops_ = &OpsOf<T>;
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    /// Calls the callable (a mutable lambda may change its captures, as under std::function).
    R operator()(A... args) const {
        if (ops_ == nullptr) {
            throw std::bad_function_call();
        }
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<A>(args)...);
    }

private:
    struct Ops {
        R (*invoke)(void* self, A&&... args);
        /// Moves the callable from `from` into the raw storage `to` and ends the one at `from`.
        void (*relocate)(void* from, void* to) noexcept;
        void (*destroy)(void* self) noexcept;
    };
    template <class T>
    static constexpr Ops OpsOf{
        [](void* self, A&&... args) -> R { return std::invoke(*static_cast<T*>(self), std::forward<A>(args)...); },
        [](void* from, void* to) noexcept {
            T* source = static_cast<T*>(from);
            ::new (to) T(std::move(*source));
            source->~T();
        },
        [](void* self) noexcept { static_cast<T*>(self)->~T(); },
    };

    void Reset() noexcept {
        if (ops_ != nullptr) {
            ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }
    void TakeFrom(InlineFunction& other) noexcept {
        if (other.ops_ != nullptr) {
            other.ops_->relocate(other.storage_, storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

} // namespace Engine
