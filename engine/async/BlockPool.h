#pragma once
/// Recycled blocks for the small objects a match makes and drops all the time: coroutine frames
/// (routines and tasks) and the shared pieces of tweens. They come in a handful of sizes, so a
/// freed block waits on a list of its size class (64-byte steps up to 4 KiB) for the next
/// object of that size instead of going back to the heap. Lists are per thread; a larger block
/// uses the heap. Blocks are aligned as operator new aligns.

#include <cstddef>
#include <new>

namespace Engine::Detail {

struct BlockPool {
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
    /// Tops the list of `size`'s class up to `count` waiting blocks (none taken away), so that a
    /// stretch known to take that many at once (a match's play after its set-up) finds them
    /// there instead of going to the heap. Sizes the pool does not keep are ignored.
    static void Reserve(std::size_t size, std::size_t count);
    /// Blocks waiting on this thread's list for `size`'s class (0 for sizes not kept).
    static std::size_t FreeCount(std::size_t size);
    /// The largest block the pool keeps.
    static constexpr std::size_t LARGEST = 4096;
    /// The step between two size classes.
    static constexpr std::size_t GRAIN = 64;
};

/// An allocator over the pool, for `std::allocate_shared` and containers.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

} // namespace Engine::Detail
