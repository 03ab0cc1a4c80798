#pragma once
/// Awaitable tasks: C++20 coroutines on the main-thread scheduler.
///
///     Engine::Task<> Kickoff::Run() {
///         co_await Engine::Delay(1000);   // real milliseconds
///         Whistle();
///     }
///
/// A task starts eagerly and runs synchronously up to its first suspension. Awaiting a finished
/// task continues at once; results and exceptions reach the awaiter. Continuations resume in
/// phase 4 of a frame, on the main thread.
///
/// Owner binding. A task whose coroutine is a member function of a component (or whose first
/// parameter is a component reference) is bound to that component: after every await, before
/// any more of its code runs, it checks its owner, and when the owner was destroyed the task
/// ends silently. A task can also be bound with `Spawn(task, owner)`. `co_await Unbind()`
/// opts out, for a tail that must outlive its object and touches only live handles.
///
/// A cancelled or owner-less task also cancels the task that awaits it, so chains end together.
/// Never write a capturing lambda as a coroutine and call it in place: the closure dies at the
/// end of the statement while the coroutine runs on. Pass the state as parameters (they live
/// in the coroutine frame) or use a member function.
///
/// A task that fails with nobody observing its exception (fire-and-forget) logs the failure at
/// error level; the failure ends only that task.

#include "engine/async/Cancellation.h"
#include "engine/async/BlockPool.h"
#include "engine/core/Handle.h"

#include <concepts>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace Engine {

class Component;

namespace Detail {

class TaskPromiseBase {
public:
    enum class State { Running, Completed, Faulted, Cancelled };

    TaskPromiseBase() = default;
    // Written as a conversion check rather than std::derived_from: the first parameter of a
    // lambda coroutine is its closure, which is incomplete while its body is compiled.
    template <class Self, class... Rest>
    requires requires(Self& s) { HandleOfComponent(&s); }
    explicit TaskPromiseBase(Self& self, Rest&...) { BindOwner(HandleOfComponent(&self)); }
    TaskPromiseBase(const TaskPromiseBase&) = delete;

    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

    State GetState() const { return state_; }
    bool IsDone() const { return state_ != State::Running; }
    void BindOwner(HandleId owner) { owner_ = owner; }
    void Unbind() { owner_ = {}; }
    /// True when the task must end instead of resuming.
    bool MustCancel(const CancellationToken* token) const;

    void AddTaskRef() { ++taskRefs_; }
    void ReleaseTaskRef();
    void SetContinuation(std::coroutine_handle<> h, TaskPromiseBase* p) {
        continuation_ = h;
        continuationPromise_ = p;
    }
    void MarkErrorObserved() { errorObserved_ = true; }
    std::exception_ptr Error() const { return error_; }

    /// Resumes `handle` (whose promise is `promise`) unless its owner is gone or `token` is
    /// cancelled, in which case the task is cancelled instead. Every resumption goes here.
    static void ResumeOrCancel(TaskPromiseBase* promise, const CancellationToken* token = nullptr);
    static void Cancel(TaskPromiseBase* promise);

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
        TaskPromiseBase* self;
    };

    void unhandled_exception() {
        error_ = std::current_exception();
        state_ = State::Faulted;
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return FinalAwaiter{this}; }

    struct UnbindAwaiter {
        bool await_ready() const noexcept { return true; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

protected:
    void SetHandle(std::coroutine_handle<> h) { handle_ = h; }
    void MarkCompleted() { state_ = State::Completed; }

private:
    void ReleaseRunning();
    void DestroyIfUnreferenced();

    std::coroutine_handle<> handle_;
    std::coroutine_handle<> continuation_;
    TaskPromiseBase* continuationPromise_ = nullptr;
    HandleId owner_;
    State state_ = State::Running;
    std::exception_ptr error_;
    bool errorObserved_ = false;
    bool running_ = true; // the coroutine has not reached its end (or been cancelled)
    int taskRefs_ = 0;
};

struct UnbindTag {};

template <class T> class TaskPromise : public TaskPromiseBase {
public:
    using TaskPromiseBase::TaskPromiseBase;
    template <class V> void return_value(V&& v) {
        value_.emplace(std::forward<V>(v));
        MarkCompleted();
    }
    T TakeValue() { return std::move(*value_); }
    const T& Value() const { return *value_; }

protected:
    std::optional<T> value_;
};

template <> class TaskPromise<void> : public TaskPromiseBase {
public:
    using TaskPromiseBase::TaskPromiseBase;
    void return_void() { MarkCompleted(); }
};

} // namespace Detail

/// Opts the running task out of its owner binding (see the file comment).
inline Detail::UnbindTag Unbind() {
    return {};
}

template <class T = void> class [[nodiscard]] Task {
public:
    struct promise_type : Detail::TaskPromise<T> {
        using Detail::TaskPromise<T>::TaskPromise;
        Task get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            this->SetHandle(h);
            return Task(this);
        }
        Detail::TaskPromiseBase::UnbindAwaiter await_transform(Detail::UnbindTag) {
            this->Unbind();
            return {};
        }
        template <class A> decltype(auto) await_transform(A&& awaitable) {
            return std::forward<A>(awaitable);
        }
    };

    Task() = default;
    Task(Task&& other) noexcept : promise_(std::exchange(other.promise_, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            promise_ = std::exchange(other.promise_, nullptr);
        }
        return *this;
    }
    ~Task() { Reset(); }

    bool IsValid() const { return promise_ != nullptr; }
    bool IsDone() const { return promise_ == nullptr || promise_->IsDone(); }
    bool IsCompleted() const {
        return promise_ && promise_->GetState() == Detail::TaskPromiseBase::State::Completed;
    }
    bool IsFaulted() const {
        return promise_ && promise_->GetState() == Detail::TaskPromiseBase::State::Faulted;
    }
    bool IsCancelled() const {
        return promise_ && promise_->GetState() == Detail::TaskPromiseBase::State::Cancelled;
    }

    /// The result of a completed task; rethrows the failure of a faulted one.
    decltype(auto) Result() {
        ThrowIfFaulted();
        if constexpr (!std::is_void_v<T>) {
            return promise_->Value();
        }
    }

    /// Binds the task to `owner` (see the file comment); returns the task for chaining.
    Task&& BoundTo(HandleId owner) && {
        if (promise_) {
            promise_->BindOwner(owner);
        }
        return std::move(*this);
    }

    /// Gives up this handle: the task runs on to its end by itself. A failure is logged.
    void Detach() { Reset(); }

    struct Awaiter {
        promise_type* child;
        bool await_ready() const noexcept { return child == nullptr || child->IsDone(); }
        template <class P> bool await_suspend(std::coroutine_handle<P> h) {
            child->SetContinuation(h, &h.promise());
            return true;
        }
        T await_resume() {
            if (child == nullptr) {
                if constexpr (std::is_void_v<T>) {
                    return;
                } else {
                    return T{};
                }
            }
            if (child->GetState() == Detail::TaskPromiseBase::State::Faulted) {
                child->MarkErrorObserved();
                std::rethrow_exception(child->Error());
            }
            if constexpr (!std::is_void_v<T>) {
                return child->TakeValue();
            }
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{promise_}; }
    Awaiter operator co_await() const&& noexcept { return Awaiter{promise_}; }

private:
    explicit Task(promise_type* p) : promise_(p) { promise_->AddTaskRef(); }
    void ThrowIfFaulted() {
        if (IsFaulted()) {
            promise_->MarkErrorObserved();
            std::rethrow_exception(promise_->Error());
        }
    }
    void Reset() {
        if (promise_) {
            std::exchange(promise_, nullptr)->ReleaseTaskRef();
        }
    }
    promise_type* promise_ = nullptr;
};

/// Resumes the awaiting task in phase 4 of the first frame whose real time reaches now + ms,
/// at the earliest the next frame (ms <= 0: the next frame).
struct DelayAwaiter {
    double dueRealTime;
    CancellationToken token;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) { Schedule(&h.promise()); }
    void await_resume() const noexcept {}
    void Schedule(Detail::TaskPromiseBase* promise);
};

DelayAwaiter Delay(int milliseconds, CancellationToken token = {});
/// Resumes the awaiting task in phase 4 of the next frame.
DelayAwaiter NextFrame(CancellationToken token = {});

/// Runs a task to its end with nobody awaiting it. With an owner, the task ends silently once
/// the owner is destroyed. A failure is logged at error level and ends only this task.
template <class T> void Spawn(Task<T>&& task) {
    task.Detach();
}
template <class T> void Spawn(Task<T>&& task, HandleId owner) {
    Task<T> bound = std::move(task).BoundTo(owner);
    bound.Detach();
}

} // namespace Engine
