#pragma once
/// The target of a tween action, seen through one of the target interfaces.
///
/// A target that is a component (or an interface of one) is tracked: once it is destroyed,
/// `Get` reads null and `Require` throws, which ends the running query silently. Any other
/// target is not tracked, and its owner keeps it alive while a query can touch it.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <stdexcept>

namespace Halvex::Animation {

/// Thrown by an action whose target was destroyed.
class TargetLostError : public std::runtime_error {
public:
    TargetLostError() : std::runtime_error("the target of a tween action was destroyed") {}
};

template <class I> class ActionTarget {
public:
    explicit ActionTarget(I& target) : raw_(&target), ref_(&target), tracked_(ref_.IsAlive()) {}

    /// The target, or null once a tracked target is destroyed.
    I* Get() const { return tracked_ ? ref_.Get() : raw_; }
    I& Require() const {
        I* target = Get();
        if (target == nullptr) {
            throw TargetLostError();
        }
        return *target;
    }

private:
    I* raw_;
    Engine::Ref<I> ref_;
    bool tracked_;
};

} // namespace Halvex::Animation
