#pragma once
/// Working buffers kept from one call to the next, one set per nesting depth, for walks whose
/// callbacks may start the same walk again (a hook toggling another tree, an event handler
/// firing another event). A lease takes the buffers of the current depth, empty, and clears
/// them when it ends; their capacity stays, so a warmed-up walk allocates nothing.
///
///     Engine::ScratchStack<Lists> scratch;
///     Engine::ScratchStack<Lists>::Lease lists(scratch);
///     lists->objects.push_back(...);
///
/// `T` has a `Clear()` that empties it without giving its storage back. Single thread.

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

template <class T> class ScratchStack {
public:
    class Lease {
    public:
        explicit Lease(ScratchStack& stack) : stack_(stack), buffers_(stack.Take()) {}
        ~Lease() {
            buffers_.Clear();
            --stack_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        T& operator*() const { return buffers_; }
        T* operator->() const { return &buffers_; }

    private:
        ScratchStack& stack_;
        T& buffers_;
    };

    /// Depths that have buffers (the deepest nesting seen so far).
    std::size_t Levels() const { return levels_.size(); }

private:
    T& Take() {
        if (depth_ == levels_.size()) {
            levels_.push_back(std::make_unique<T>());
        }
        return *levels_[depth_++];
    }

    // By pointer: a deeper level added while a shallower lease is held must not move it.
    std::vector<std::unique_ptr<T>> levels_;
    std::size_t depth_ = 0;
};

} // namespace Engine
