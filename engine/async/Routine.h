#pragma once
/// Per-frame routines: coroutines hosted on a component and stepped by the frame.
///
///     Engine::Routine Blink(Light& light) {
///         for (;;) {
///             light.Toggle();
///             co_await Engine::WaitForSeconds{0.5f};
///         }
///     }
///     component.StartRoutine(Blink(light));
///
/// The first step runs inside `StartRoutine`. Waits resume in phase 4 of the frame (the end
/// of frame in phase 9); routines due together resume in start order. A routine ends, without
/// resuming, when its host's object is deactivated or destroyed; disabling the host component
/// alone does not end it. An exception leaving a step ends that routine and is logged.

#include "engine/async/BlockPool.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

/// Resumes in phase 4 of the next frame.
struct WaitForNextFrame {};
/// Resumes in phase 4 of the first frame whose game time reaches now + seconds (scaled time:
/// frozen at time scale 0).
struct WaitForSeconds {
    float seconds = 0.0f;
};
/// Resumes in phase 4 of the first frame whose real time reaches now + seconds.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
/// Resumes at the end of this frame (of the next one when already at the end of a frame).
struct WaitForEndOfFrame {};
/// Polled in phase 4 of every frame from the next one on; resumes once it returns true.
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

/// Identifies a started routine; empty when nothing was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class Routine {
public:
    // Completion: a task or an operation; polled like a predicate and once more right after the
    // frame's operations ran, so a routine resumes in the same frame as a task awaiting the same.
    enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Predicate, Completion };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double due = 0.0;               // game or real time, by kind
        std::uint64_t armedFrame = 0;   // frame in which the wait was set
        bool armedAtEndOfFrame = false; // set while end-of-frame waits were running
        std::function<bool()> predicate;
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return Detail::BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { Detail::BlockPool::Free(frame, size); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForNextFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        /// Waits for another routine to end.
        std::suspend_always await_transform(RoutineHandle other);
        /// Waits for anything that reports completion: a task, an asset or scene operation.
        template <class T>
        requires requires(const T& t) {
            { t.IsDone() } -> std::convertible_to<bool>;
        }
        std::suspend_always await_transform(const T& awaitable) {
            const T* p = &awaitable;
            return AwaitCompletion([p] { return p->IsDone(); });
        }
        /// The same for a shared operation, which the routine keeps alive while it waits.
        template <class T>
        requires requires(const T& t) {
            { t.IsDone() } -> std::convertible_to<bool>;
        }
        std::suspend_always await_transform(const std::shared_ptr<T>& awaitable) {
            return AwaitCompletion([p = awaitable] { return p == nullptr || p->IsDone(); });
        }

    private:
        std::suspend_always AwaitCompletion(std::function<bool()> done);
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    /// Hands the coroutine to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    bool IsValid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

} // namespace Engine
