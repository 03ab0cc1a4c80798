#pragma once
/// A vector whose first `N` elements live inside it, for the short lists a frame builds and
/// drops (the players near a spot, one pass's candidates): within its bound such a list takes
/// no heap memory; past it, it grows on the heap like any vector, so a bound set too low costs
/// speed, never items.
///
///     Engine::InlineVector<PlayerBase*, 22> near;
///     near.push_back(p);
///
/// It is a std::pmr::vector over an arena inside the object, so it is neither copied nor
/// moved: hand it on as a span or a range.

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace Engine {

namespace Detail {
/// The arena, a base of the vector so that it is built before the vector that draws on it.
template <class T, std::size_t N> struct InlineArena {
    alignas(T) std::byte storage[N * sizeof(T)];
    std::pmr::monotonic_buffer_resource arena{storage, sizeof storage, std::pmr::new_delete_resource()};
};
} // namespace Detail

template <class T, std::size_t N>
class InlineVector : private Detail::InlineArena<T, N>, public std::pmr::vector<T> {
    static_assert(N > 0, "an inline vector holds at least one element inside");

public:
    InlineVector() : std::pmr::vector<T>(&this->arena) { this->reserve(N); }
    InlineVector(const InlineVector&) = delete;
    InlineVector& operator=(const InlineVector&) = delete;

    /// Whether the elements are still kept inside the object (not yet grown past `N`).
    bool Inline() const {
        const auto* at = reinterpret_cast<const std::byte*>(this->data());
        return at >= this->storage && at < this->storage + sizeof this->storage;
    }
};

} // namespace Engine

namespace Engine {

/// An empty vector with room for `n`: a working list kept by its owner and refilled in play,
/// whose bound is known when the owner is made, so that filling it never allocates.
template <class T> std::vector<T> Reserved(std::size_t n) {
    std::vector<T> list;
    list.reserve(n);
    return list;
}

} // namespace Engine
