#pragma once
/// One timed change of a tween query. Its progress runs from 0 to 1 at `speed` per real second;
/// the action has finished when its progress is 1.
///
/// Actions are shared between the caller and the queries holding them: create them with
/// `MakeAction` (or `std::make_shared`), e.g. `MakeAction<TimerAction>(2.0f)->GetQuery()`.

#include "framework/animation/AnimationQuery.h"

#include "engine/async/BlockPool.h"

#include <memory>
#include <utility>

namespace Halvex::Animation {

class BaseAction : public std::enable_shared_from_this<BaseAction> {
public:
    virtual ~BaseAction() = default;
    BaseAction(const BaseAction&) = delete;
    BaseAction& operator=(const BaseAction&) = delete;

    /// 0 at construction, 1 once finished.
    float Progress() const { return progress_; }

    /// Advances by `deltaTime` real seconds and applies the new state to the target; true once
    /// the progress is 1. Throws `TargetLostError` when the target was destroyed.
    virtual bool Update(float deltaTime) = 0;
    /// Jumps to the end state; a destroyed target is left alone.
    virtual void Finish() = 0;

    /// A new query holding only this action.
    AnimationQuery GetQuery();
    AnimationQuery GetQuery(std::shared_ptr<AnimationQuery::ProgressEvents> progressEvents);

protected:
    /// `speed` in progress per real second. A speed that is not above 0, or infinite, makes the
    /// action finish at its first update: a zero or negative duration is an immediate action.
    explicit BaseAction(float speed) : speed_(speed) {}

    /// Moves the progress on by deltaTime × speed, capped at 1; true once it is 1.
    bool Advance(float deltaTime);
    void MarkFinished() { progress_ = 1.0f; }

private:
    float speed_;
    float progress_ = 0.0f;
};

/// A new shared action in a recycled block: timers and fades are made in play all the time.
template <class T, class... Args> std::shared_ptr<T> MakeAction(Args&&... args) {
    return std::allocate_shared<T>(Engine::Detail::PoolAllocator<T>{}, std::forward<Args>(args)...);
}

} // namespace Halvex::Animation
