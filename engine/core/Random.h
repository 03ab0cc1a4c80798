#pragma once
/// The one random source of the game. A PCG32 generator written out here, with range
/// mappings of our own, so a seed gives the same draws with every compiler and standard
/// library. State is global and main-thread only; engine code never draws from it, so the
/// game's draws alone decide the sequence.

#include "engine/core/InlineVector.h"
#include "engine/core/MathTypes.h"
#include "engine/core/StableSort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

namespace Engine {

class Random {
public:
    /// Restarts the sequence. The same seed gives the same sequence of draws.
    static void Seed(std::uint64_t seed);

    /// 32 random bits: the generator's next output.
    static std::uint32_t NextBits();
    /// Integer in [a, b), upper bound excluded; `a` when b ≤ a. One draw.
    static int Range(int a, int b);
    /// a + (b − a)·u with u = 24 random bits / (2²⁴ − 1), so both ends can come out. An
    /// inverted range (b < a) gives values in [b, a]. One draw.
    static float Range(float a, float b);
    /// u in [0, 1], both ends included. One draw.
    static float Value();
    /// 64 random bits (two draws, high half first).
    static std::uint64_t FreshId();
    /// A point in the unit disc (two draws: radius, then angle).
    static Vector2 InsideUnitCircle();
    /// A unit vector (two draws: height, then angle).
    static Vector3 OnUnitSphere();

    /// Draws one FreshId per element, in element order, then stable-sorts the elements by
    /// their ids: a random choice among candidates takes the front.
    template <std::ranges::random_access_range R> static void OrderByFreshIds(R&& items);
    /// Fisher–Yates from the end: for i = n−1 down to 1, swap item i with item Range(0, i + 1).
    template <std::ranges::random_access_range R> static void Shuffle(R&& items);

    /// While alive, every draw takes its 32 bits from `source` instead of the generator, so a
    /// test can rig extreme draws. Restores the previous source when destroyed.
    class ScopedTestSource {
    public:
        explicit ScopedTestSource(std::function<std::uint32_t()> source);
        ~ScopedTestSource();
        ScopedTestSource(const ScopedTestSource&) = delete;
        ScopedTestSource& operator=(const ScopedTestSource&) = delete;

    private:
        std::function<std::uint32_t()> previous_;
    };
};

template <std::ranges::random_access_range R> void Random::OrderByFreshIds(R&& items) {
    using Value = std::ranges::range_value_t<R>;
    const auto count = static_cast<std::size_t>(std::ranges::distance(items));
    // Choices in play are made among a side or two (see InlineVector): no heap for those.
    constexpr std::size_t INLINE = 32;
    InlineVector<std::pair<std::uint64_t, std::size_t>, INLINE> ids;
    for (std::size_t i = 0; i < count; ++i) {
        ids.emplace_back(FreshId(), i);
    }
    StableSort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto first = std::ranges::begin(items);
    InlineVector<Value, INLINE> ordered;
    for (const auto& entry : ids) {
        ordered.push_back(std::move(first[static_cast<std::ptrdiff_t>(entry.second)]));
    }
    std::ranges::move(ordered, first);
}

template <std::ranges::random_access_range R> void Random::Shuffle(R&& items) {
    auto first = std::ranges::begin(items);
    const auto count = static_cast<int>(std::ranges::distance(items));
    for (int i = count - 1; i >= 1; --i) {
        const int j = Range(0, i + 1);
        std::ranges::iter_swap(first + i, first + j);
    }
}

} // namespace Engine
