/*
 * Decides when a suspended task resumes, ends early or has its frame freed. Waits go to the active
 * world's scheduler, and without a world the waiting task is cancelled. ResumeOrCancel checks the
 * owner and token before any code runs again. A finished task passes control to its awaiter
 * through FinalAwaiter, while Cancel ends the awaiters above it as well. The frame lives while the
 * coroutine runs or a Task refers to it.
 */
#include "engine/async/Task.h"

#include "engine/async/Operation.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
Scheduler* ActiveScheduler() {
    World* w = World::Active();
    return w ? &w->GetScheduler() : nullptr;
}
} // namespace

namespace Detail {

bool TaskPromiseBase::MustCancel(const CancellationToken* token) const {
    // An unbound task skips this test; only an owner that was set and has since died ends the
    // task.
    if (!owner_.IsNone() && !HandleTable::IsAlive(owner_)) {
        return true;
    }
    return token != nullptr && token->IsCancelled();
}

void TaskPromiseBase::ResumeOrCancel(TaskPromiseBase* promise, const CancellationToken* token) {
    if (promise == nullptr || promise->state_ != State::Running) {
        return;
    }
    if (promise->MustCancel(token)) {
        Cancel(promise);
        return;
    }
    promise->handle_.resume();
}

void TaskPromiseBase::Cancel(TaskPromiseBase* promise) {
    if (promise == nullptr || promise->state_ != State::Running) {
        return;
    }
    // The state changes first, so a repeated Cancel of this task returns at its guard.
    promise->state_ = State::Cancelled;
    // Taken out before the release, because these fields may go with the frame.
    TaskPromiseBase* awaiter = std::exchange(promise->continuationPromise_, nullptr);
    promise->continuation_ = {};
    promise->ReleaseRunning(); // may destroy the frame: `promise` is not touched after this
    Cancel(awaiter);
}

void TaskPromiseBase::ReleaseRunning() {
    running_ = false;
    DestroyIfUnreferenced();
}

void TaskPromiseBase::ReleaseTaskRef() {
    --taskRefs_;
    DestroyIfUnreferenced();
}

void TaskPromiseBase::DestroyIfUnreferenced() {
    if (running_ || taskRefs_ > 0) {
        return;
    }
    // Reported only here, once no Task is left that could still observe the error.
    if (state_ == State::Faulted && !errorObserved_) {
        try {
            std::rethrow_exception(error_);
        } catch (const std::exception& e) {
            Log::Error("[Task] Unobserved task failure: {0}", e.what());
        } catch (...) {
            Log::Error("[Task] Unobserved task failure");
        }
    }
    if (Scheduler* s = ActiveScheduler()) {
        s->ForgetTask(this);
    }
    // Emptied first, so a call that re-enters while the frame is being destroyed finds no handle
    // to destroy twice.
    auto h = std::exchange(handle_, {});
    if (h) {
        h.destroy();
    }
}

std::coroutine_handle<> TaskPromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    TaskPromiseBase* p = self;
    std::coroutine_handle<> next = std::noop_coroutine();
    TaskPromiseBase* awaiter = std::exchange(p->continuationPromise_, nullptr);
    std::coroutine_handle<> continuation = std::exchange(p->continuation_, {});
    if (continuation) {
        // The awaiter's owner may have died during the wait. Its chain is then cancelled, and the
        // no-op coroutine gives control back to whoever resumed this task.
        if (awaiter != nullptr && awaiter->MustCancel(nullptr)) {
            Cancel(awaiter);
        } else {
            next = continuation;
        }
    }
    // The awaiter holds a Task of this one while it waits, so the frame outlives the transfer.
    p->ReleaseRunning();
    return next;
}

void WaitForOperation(TaskPromiseBase* promise, std::shared_ptr<OperationBase> op) {
    if (Scheduler* s = ActiveScheduler()) {
        s->ScheduleTaskOnOperation(promise, std::move(op));
    } else {
        Log::Error("[Task] No world to wait in; the task ends here");
        TaskPromiseBase::Cancel(promise);
    }
}

void EnqueueOperation(std::shared_ptr<OperationBase> op) {
    if (Scheduler* s = ActiveScheduler()) {
        s->EnqueueOperation(std::move(op));
    } else {
        Log::Error("[Operation] No world to run in");
    }
}

} // namespace Detail

void DelayAwaiter::Schedule(Detail::TaskPromiseBase* promise) {
    if (Scheduler* s = ActiveScheduler()) {
        s->ScheduleTaskAt(promise, dueRealTime, token);
    } else {
        Log::Error("[Task] No world to wait in; the task ends here");
        Detail::TaskPromiseBase::Cancel(promise);
    }
}

DelayAwaiter Delay(int milliseconds, CancellationToken token) {
    double now = Time::RealTime();
    // Delay(250) at real time 10.0 is due at 10.25. A negative delay counts as 0, which gives the
    // same due time as NextFrame.
    return DelayAwaiter{now + std::max(0, milliseconds) / 1000.0, std::move(token)};
}

DelayAwaiter NextFrame(CancellationToken token) {
    return DelayAwaiter{Time::RealTime(), std::move(token)};
}

} // namespace Engine
