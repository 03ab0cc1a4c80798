#pragma once
/// A fixed number of slots holding the most recent members, newest first: adding pushes every
/// member one slot on and drops the oldest.
///
/// An empty slot holds the empty value of T. For types that can hold "no object" (pointers,
/// handles: anything comparable with nullptr) `Members` leaves empty slots out, and a handle
/// whose object was destroyed counts as empty. For every other type (enumerations, numbers)
/// nothing counts as empty: every slot is listed, and a slot never filled reads as T{} (0).

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace Halvex::MatchEngine::Utilities {

template <class T> class LimitedCollection {
public:
    /// `limit` empty slots. A limit of 0 makes a collection that stays empty.
    explicit LimitedCollection(int limit) {
        if (limit < 0) {
            throw std::invalid_argument("a limited collection needs a limit of 0 or more");
        }
        array_.resize(static_cast<std::size_t>(limit));
    }

    int Limit() const { return static_cast<int>(array_.size()); }

    /// Puts `member` in slot 0; the member in the last slot drops out.
    void Add(const T& member) {
        if (array_.empty()) {
            return;
        }
        for (std::size_t i = array_.size() - 1; i > 0; --i) {
            array_[i] = array_[i - 1];
        }
        array_[0] = member;
    }

    /// Newest to oldest.
    std::vector<T> Members() const {
        std::vector<T> out;
        out.reserve(array_.size());
        ForEachMember([&out](const T& member) { out.push_back(member); });
        return out;
    }

    /// Calls `f` with each of `Members`, in the same order, without making the list (for
    /// lookups made every frame). `f` must not add to the collection.
    template <class F> void ForEachMember(F&& f) const {
        for (const T& slot : array_) {
            if constexpr (requires(const T& t) { t == nullptr; }) {
                if (slot == nullptr) {
                    continue;
                }
            }
            f(slot);
        }
    }

    /// Empties every slot.
    void Clear() {
        for (T& slot : array_) {
            slot = T{};
        }
    }

private:
    std::vector<T> array_;
};

} // namespace Halvex::MatchEngine::Utilities
