#pragma once
/// Owned render resources: per-renderer material copies, render targets, text textures.
///
/// An owned resource lives in a process-wide pool and is bound to an owner object at creation.
/// Every `Owned<T>` handle to it reads empty once it is released explicitly or once its owner
/// is destroyed (at the moment `Destroy` returns); its memory, and the GPU memory behind it, go
/// at the next sweep (every rendered frame, and every `LiveCount()`). A resource made without
/// an owner lives until it is released. Handles are cheap to copy and never dangle.
/// Main thread only.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {

template <class T> class OwnedPool {
public:
    static OwnedPool& Instance() {
        static OwnedPool pool;
        return pool;
    }

    std::pair<std::uint32_t, std::uint32_t> Add(std::unique_ptr<T> value, Object* owner) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
            // Every slot may come free at once: freeing one in play then takes no heap memory.
            free_.reserve(slots_.capacity());
        }
        Slot& s = slots_[index];
        s.value = std::move(value);
        s.owner = Ref<Object>(owner);
        s.bound = owner != nullptr;
        if (s.bound && !s.owner.IsAlive()) {
            sweptAt_ = NEVER_SWEPT; // bound to an owner that is already gone: the next sweep frees it
        }
        return {index, s.generation};
    }

    T* Get(std::uint32_t index, std::uint32_t generation) {
        if (index >= slots_.size()) {
            return nullptr;
        }
        Slot& s = slots_[index];
        if (s.generation != generation || !s.value) {
            return nullptr;
        }
        if (s.bound && !s.owner.IsAlive()) {
            Free(index);
            return nullptr;
        }
        return s.value.get();
    }

    void Release(std::uint32_t index, std::uint32_t generation) {
        if (index < slots_.size() && slots_[index].generation == generation && slots_[index].value) {
            Free(index);
        }
    }

    /// Frees every resource whose owner is gone. An owner goes only by releasing its handle, so
    /// while no handle has been released since the last walk there is nothing to look for: a
    /// frame in which nothing was destroyed sweeps for nothing.
    void Sweep() {
        const std::uint64_t releases = HandleTable::ReleaseCount();
        if (releases == sweptAt_) {
            return;
        }
        // Taken before the walk: a destructor releasing handles during it makes the next sweep walk.
        sweptAt_ = releases;
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (s.value && s.bound && !s.owner.IsAlive()) {
                Free(i);
            }
        }
    }

    int LiveCount() {
        Sweep();
        int n = 0;
        for (const Slot& s : slots_) {
            n += s.value ? 1 : 0;
        }
        return n;
    }

private:
    struct Slot {
        std::unique_ptr<T> value;
        Ref<Object> owner;
        bool bound = false;
        std::uint32_t generation = 1;
    };

    void Free(std::uint32_t index) {
        // The destructor may reach back into this pool (a material holding a render target),
        // so the slot is closed before the value goes.
        std::unique_ptr<T> dying = std::move(slots_[index].value);
        slots_[index].owner.Reset();
        slots_[index].bound = false;
        ++slots_[index].generation;
        free_.push_back(index);
        dying.reset();
    }

    static constexpr std::uint64_t NEVER_SWEPT = ~std::uint64_t{0};
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    /// HandleTable::ReleaseCount() when the last walk began.
    std::uint64_t sweptAt_ = NEVER_SWEPT;
};

} // namespace Detail

/// A handle to an owned resource of type T (see the top of this file).
template <class T> class Owned {
public:
    Owned() = default;

    /// Puts `value` into the pool, bound to `owner` (nullptr: until released).
    static Owned Adopt(std::unique_ptr<T> value, Object* owner) {
        if (!value) {
            return Owned();
        }
        auto [index, generation] = Detail::OwnedPool<T>::Instance().Add(std::move(value), owner);
        return Owned(index, generation);
    }

    /// The resource, valid for the current call only; nullptr once released.
    T* Get() const {
        return generation_ == 0 ? nullptr : Detail::OwnedPool<T>::Instance().Get(index_, generation_);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    /// Frees the resource now; every handle to it reads empty. Releasing twice does nothing.
    void Release() const {
        if (generation_ != 0) {
            Detail::OwnedPool<T>::Instance().Release(index_, generation_);
        }
    }

    /// Live resources of this type, after freeing those whose owner is gone (leak checks).
    static int LiveCount() { return Detail::OwnedPool<T>::Instance().LiveCount(); }
    /// Frees the resources of this type whose owner is gone.
    static void Sweep() { Detail::OwnedPool<T>::Instance().Sweep(); }

    friend bool operator==(const Owned& a, const Owned& b) {
        bool aEmpty = !a.IsAlive();
        bool bEmpty = !b.IsAlive();
        if (aEmpty || bEmpty) {
            return aEmpty == bEmpty;
        }
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }

private:
    Owned(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace Engine
