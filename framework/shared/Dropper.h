#pragma once
/// A weighted random pick over items that declare an integer rate.
///
/// The draw a is uniform in [0, total) and the first item whose running sum of rates reaches
/// at least a wins, so the first item also takes a draw of exactly its rate: with two or more
/// items the first wins with (rate + 1) / total and the last with (rate − 1) / total. `total`
/// is summed once, at construction; the rates are read again at every pick, so a caller
/// makes a new dropper whenever the items or their rates may have changed.

#include "engine/core/Random.h"
#include "framework/shared/IDroppable.h"

#include <concepts>
#include <memory>
#include <vector>

namespace Shared {

template <class T>
requires std::derived_from<T, IDroppable>
class Dropper {
public:
    /// A view over `items` (they must outlive the dropper); null entries count as rate 0.
    explicit Dropper(std::vector<T*> items) : randomizables_(std::move(items)) {
        count_ = static_cast<int>(randomizables_.size());
        for (T* item : randomizables_) {
            total_ += item != nullptr ? item->Rate() : 0;
        }
    }
    explicit Dropper(const std::vector<std::shared_ptr<T>>& items) : Dropper(Pointers(items)) {}

    /// The picked item, or null when there are no items (or, with rates lowered since the
    /// construction, when no running sum reaches the draw).
    T* Select() const {
        if (count_ == 0) {
            return nullptr;
        }
        const int a = Engine::Random::Range(0, total_);
        int sum = 0;
        for (T* item : randomizables_) {
            sum += item != nullptr ? item->Rate() : 0;
            if (sum >= a) {
                return item;
            }
        }
        return nullptr;
    }

    int Total() const { return total_; }
    int Count() const { return count_; }

private:
    static std::vector<T*> Pointers(const std::vector<std::shared_ptr<T>>& items) {
        std::vector<T*> out;
        out.reserve(items.size());
        for (const auto& item : items) {
            out.push_back(item.get());
        }
        return out;
    }

    std::vector<T*> randomizables_;
    int total_ = 0;
    int count_ = 0;
};

} // namespace Shared
