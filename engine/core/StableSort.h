#pragma once
/// A stable sort for the lists the match sorts every frame (a team's players, a step's contacts
/// and events): the same order as std::stable_sort, which takes a heap buffer on every call.
/// Short lists are sorted by insertion; longer ones by merging runs through a buffer that each
/// thread keeps per element type, so that after the first frames nothing is allocated.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {

template <class It, class Less> void InsertionSort(It first, It last, Less& less) {
    if (first == last) {
        return;
    }
    for (It i = std::next(first); i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        // Moves past strictly greater elements only, so equal ones keep their order.
        for (It k = j; j != first && less(value, *--k); j = k) {
            *j = std::move(*k);
        }
        *j = std::move(value);
    }
}

/// Merges the sorted runs of `width` in [from, from + n) pairwise into `to` (stable: on ties
/// the left run's element comes first).
template <class In, class Out, class Less>
void MergePass(In from, Out to, std::ptrdiff_t n, std::ptrdiff_t width, Less& less) {
    for (std::ptrdiff_t start = 0; start < n; start += 2 * width) {
        const std::ptrdiff_t mid = std::min(start + width, n);
        const std::ptrdiff_t end = std::min(start + 2 * width, n);
        std::merge(std::make_move_iterator(from + start), std::make_move_iterator(from + mid),
                   std::make_move_iterator(from + mid), std::make_move_iterator(from + end), to + start, less);
    }
}

/// The merge buffer of this thread for elements of type `T`.
template <class T> std::vector<T>& MergeBuffer() {
    static_assert(std::is_default_constructible_v<T>, "the merge buffer is made of default values");
    thread_local std::vector<T> buffer;
    return buffer;
}

} // namespace Detail

/// Gives this thread's merge buffer for `T` room for lists of `n`, for a caller that knows its
/// bound before the first long list comes (so that sorting it in play allocates nothing).
template <class T> void ReserveStableSort(std::size_t n) {
    Detail::MergeBuffer<T>().reserve(n);
}

template <class It, class Less> void StableSort(It first, It last, Less less) {
    constexpr std::ptrdiff_t RUN = 32;
    const std::ptrdiff_t n = std::distance(first, last);
    if (n <= RUN) {
        Detail::InsertionSort(first, last, less);
        return;
    }
    using T = typename std::iterator_traits<It>::value_type;
    for (std::ptrdiff_t start = 0; start < n; start += RUN) {
        Detail::InsertionSort(first + start, first + std::min(start + RUN, n), less);
    }
    std::vector<T>& buffer = Detail::MergeBuffer<T>();
    if (static_cast<std::ptrdiff_t>(buffer.size()) < n) {
        buffer.resize(static_cast<std::size_t>(n));
    }
    bool inBuffer = false;
    for (std::ptrdiff_t width = RUN; width < n; width *= 2) {
        if (inBuffer) {
            Detail::MergePass(buffer.begin(), first, n, width, less);
        } else {
            Detail::MergePass(first, buffer.begin(), n, width, less);
        }
        inBuffer = !inBuffer;
    }
    if (inBuffer) {
        std::move(buffer.begin(), buffer.begin() + n, first);
    }
}

} // namespace Engine
