#pragma once
/// The main-thread scheduler of one world: routines, delayed calls, task resumptions and
/// asset/scene operations. The world calls its phase functions; game code uses the facades
/// on `Component` (routines, delayed calls) and `Task.h` (delays, spawning).

#include "engine/async/Cancellation.h"
#include "engine/async/Routine.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Clock;
class Component;
class OperationBase;

namespace Detail {
class TaskPromiseBase;
}

class Scheduler {
public:
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Routines ---------------------------------------------------------------------------
    RoutineHandle StartRoutine(Component& host, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& host);
    bool IsRoutineRunning(RoutineHandle handle) const;
    int RoutineCount() const;

    // Delayed calls (scaled time) ----------------------------------------------------------
    void CallLater(Component& host, std::string name, float seconds, std::function<void()> fn);
    void CancelCalls(const Component& host, const std::string& name);
    /// Drops every pending call of `host` (its object was deactivated or destroyed).
    void CancelAllCalls(const Component& host);

    // Tasks ----------------------------------------------------------------------------------
    /// Resumes the task in phase 4 of the first frame after this one whose real time reaches
    /// `dueRealTime`.
    void ScheduleTaskAt(Detail::TaskPromiseBase* promise, double dueRealTime, CancellationToken token);
    /// Resumes the task in phase 4 once `op` is done (this frame when it completes this frame).
    void ScheduleTaskOnOperation(Detail::TaskPromiseBase* promise, std::shared_ptr<OperationBase> op);
    /// Forgets every pending resumption of a promise whose coroutine is being destroyed.
    void ForgetTask(const Detail::TaskPromiseBase* promise);
    int PendingTaskCount() const;

    // Operations -----------------------------------------------------------------------------
    void EnqueueOperation(std::shared_ptr<OperationBase> op);

    // Phases (called by the world) -----------------------------------------------------------
    /// Phase 4: routines due, delayed calls due, operations, task continuations.
    void RunPhase4();
    /// Phase 9: routines waiting for the end of the frame.
    void RunEndOfFrame();
    /// Destroys every routine and pending wait (world shutdown).
    void Shutdown();
    bool InEndOfFrame() const { return inEndOfFrame_; }

private:
    struct RoutineRecord;
    struct DelayedCall;
    struct TaskWait;

    enum class Pass { Phase4, AfterOperations, EndOfFrame };
    void RunRoutines(Pass pass);
    bool IsRoutineDue(const RoutineRecord& r, Pass pass) const;
    void StepRoutine(RoutineRecord& r);
    void FinishRoutine(RoutineRecord& r);
    void CompactRoutines();
    void RunDelayedCalls();
    void RunOperations();
    void RunTaskWaits();

    const Clock& clock_;
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    /// Records of ended routines, reused by the next starts.
    std::vector<std::unique_ptr<RoutineRecord>> spareRoutines_;
    std::vector<DelayedCall> calls_;
    std::vector<TaskWait> taskWaits_;
    std::vector<TaskWait> ready_;
    std::deque<std::pair<std::uint64_t, std::shared_ptr<OperationBase>>> operations_;
    std::uint64_t nextRoutineId_ = 1;
    std::uint64_t nextSeq_ = 1;
    bool inEndOfFrame_ = false;
};

} // namespace Engine
