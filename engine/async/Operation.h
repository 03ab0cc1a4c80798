#pragma once
/// Asset, instance and scene operations. Every operation completes in phase 4 of a later frame,
/// never inside the call that requested it, in request order across all kinds.
///
/// Await one from a task (`auto scene = co_await op;` gives the result, or throws the failure),
/// poll it (`IsDone()`), or wait for it in a routine (`co_await *op;`).

#include "engine/async/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace Engine {

enum class OperationStatus { Pending, Succeeded, Failed };

class OperationBase {
public:
    virtual ~OperationBase() = default;
    OperationStatus Status() const { return status_; }
    bool IsDone() const { return status_ != OperationStatus::Pending; }
    bool Succeeded() const { return status_ == OperationStatus::Succeeded; }
    const std::string& Error() const { return error_; }
    /// 0 until done, then 1 (the loads have no finer progress).
    float Progress() const { return IsDone() ? 1.0f : 0.0f; }

protected:
    friend class Scheduler;
    /// Does the work, in phase 4 of a later frame; sets the result with Succeed or Fail.
    virtual void Execute() = 0;
    /// Pending again, for an operation object that is queued once more.
    void Rearm() {
        status_ = OperationStatus::Pending;
        error_.clear();
    }
    void MarkSucceeded() { status_ = OperationStatus::Succeeded; }
    void MarkFailed(std::string error) {
        status_ = OperationStatus::Failed;
        error_ = std::move(error);
    }

private:
    OperationStatus status_ = OperationStatus::Pending;
    std::string error_;
};

namespace Detail {
/// Resumes (or cancels) the task of `promise` once `op` is done.
void WaitForOperation(TaskPromiseBase* promise, std::shared_ptr<OperationBase> op);
void EnqueueOperation(std::shared_ptr<OperationBase> op);
} // namespace Detail

/// An operation whose work is a function returning the result, or throwing to fail.
template <class T> class Operation : public OperationBase {
public:
    explicit Operation(std::function<T()> work) : work_(std::move(work)) {}

    /// The result once succeeded (empty before).
    const std::optional<T>& Result() const { return result_; }

    struct Awaiter {
        std::shared_ptr<Operation> op;
        bool await_ready() const noexcept { return op->IsDone(); }
        template <class P> void await_suspend(std::coroutine_handle<P> h) {
            Detail::WaitForOperation(&h.promise(), op);
        }
        T await_resume() {
            if (op->Status() == OperationStatus::Failed) {
                throw std::runtime_error(op->Error());
            }
            return *op->result_;
        }
    };

protected:
    /// For an operation whose Execute does its own work (and sets the result with Succeed).
    Operation() = default;
    void Succeed(T value) {
        result_.emplace(std::move(value));
        MarkSucceeded();
    }
    /// Pending again with no result, to be queued once more.
    void Restart() {
        result_.reset();
        Rearm();
    }

    void Execute() override {
        try {
            result_.emplace(work_());
            MarkSucceeded();
        } catch (const std::exception& e) {
            MarkFailed(e.what());
        } catch (...) {
            MarkFailed("the operation failed");
        }
    }

private:
    std::function<T()> work_;
    std::optional<T> result_;
};

template <class T> typename Operation<T>::Awaiter operator co_await(const std::shared_ptr<Operation<T>>& op) {
    return typename Operation<T>::Awaiter{op};
}

/// Queues `work` as an operation of the active world; it runs in phase 4 of the next frame.
template <class T> std::shared_ptr<Operation<T>> StartOperation(std::function<T()> work) {
    auto op = std::make_shared<Operation<T>>(std::move(work));
    Detail::EnqueueOperation(op);
    return op;
}

} // namespace Engine
