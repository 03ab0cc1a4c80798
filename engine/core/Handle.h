#pragma once
/// Handles to engine objects that read as empty once their target is destroyed.
///
/// Every scene object and component owns one slot in a process-wide table; destroying the
/// target bumps the slot's generation, so every handle to it fails its check at once, while
/// the target's memory lives on until the end of the frame. Slots are never freed back to
/// the system, so a handle kept in a static (a `Current` cache) stays safe across worlds.
/// Main thread only.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace Engine {

class Object;
class Component;

/// Identity of a live engine object: slot index and generation. Index 0 is "none".
struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    friend bool operator==(const HandleId&, const HandleId&) = default;
    bool IsNone() const { return index == 0; }
};

namespace Detail {

class HandleTable {
public:
    struct Slot {
        std::uint32_t generation = 1;
        bool alive = false;
    };

    static HandleId Allocate();
    /// Makes every handle with this id read empty; the slot is reused with a new generation.
    static void Release(HandleId id);
    /// Inline: every handle read asks it, many thousand times a frame.
    static bool IsAlive(HandleId id) {
        if (id.index >= slotCount_) {
            return false; // also every handle before the first allocation
        }
        const Slot& s = slots_[id.index];
        return s.alive && s.generation == id.generation;
    }
    /// How many handles have been released so far: while it stays the same, every handle that
    /// was alive still is, so a keeper of handles can skip looking for dead ones.
    static std::uint64_t ReleaseCount() { return releaseCount_; }

private:
    // A view of the table's storage (Handle.cpp owns it), refreshed whenever it grows. Plain
    // values, so no static initialisation or destruction order can leave it half made.
    static inline const Slot* slots_ = nullptr;
    static inline std::uint32_t slotCount_ = 0;
    static inline std::uint64_t releaseCount_ = 0;
};

HandleId HandleOfObject(const Object* object);
HandleId HandleOfComponent(const Component* component);
/// For interface types: the handle of the component behind `p`, or none when it is not one.
template <class T> HandleId HandleOfAny(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return HandleOfObject(p);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return HandleOfComponent(p);
    } else if constexpr (std::is_polymorphic_v<T>) {
        return HandleOfComponent(dynamic_cast<const Component*>(p));
    } else {
        return HandleId{};
    }
}

} // namespace Detail

/// A handle to a scene object, a component, or a component seen through one of its
/// interfaces. `Get()` gives a raw pointer that is valid for the current call only.
/// Two handles are equal when they name the same target (or both are empty).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Wraps a live target. A target that is already destroyed gives an empty handle.
    Ref(T* target) {
        if (target != nullptr) {
            id_ = Detail::HandleOfAny<T>(target);
            ptr_ = id_.IsNone() ? nullptr : target;
        }
    }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : ptr_(other.GetUnchecked()), id_(other.Id()) {}

    /// The target, or nullptr once it is destroyed.
    T* Get() const { return Detail::HandleTable::IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    /// The same target seen as another type, empty when it is not one.
    template <class U> Ref<U> As() const {
        T* p = Get();
        if (p == nullptr) {
            return Ref<U>();
        }
        return Ref<U>(dynamic_cast<U*>(p));
    }

    HandleId Id() const { return id_; }
    /// The stored pointer without the liveness check; for handle conversions only.
    T* GetUnchecked() const { return ptr_; }
    void Reset() {
        ptr_ = nullptr;
        id_ = {};
    }

    template <class U> friend bool operator==(const Ref& a, const Ref<U>& b) {
        bool aEmpty = !a.IsAlive();
        bool bEmpty = !b.IsAlive();
        if (aEmpty || bEmpty) {
            return aEmpty == bEmpty;
        }
        return a.id_ == b.Id();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }

private:
    T* ptr_ = nullptr;
    HandleId id_;
};

} // namespace Engine

template <class T> struct std::hash<Engine::Ref<T>> {
    size_t operator()(const Engine::Ref<T>& r) const noexcept {
        // Every handle whose target is gone equals the empty handle, so all of them hash alike.
        if (!r.IsAlive()) {
            return std::hash<std::uint64_t>()(0);
        }
        auto id = r.Id();
        return std::hash<std::uint64_t>()((std::uint64_t(id.index) << 32) | id.generation);
    }
};
