/*
 * Keeps the routines, delayed calls, task waits and operations of one world and runs them at fixed
 * points of the frame. Work enters through StartRoutine, CallLater, the ScheduleTask functions and
 * EnqueueOperation; RunPhase4 then runs what is due, and RunEndOfFrame the routines parked for
 * that point. Code run from here may call back in to start, stop or cancel work, so routines,
 * calls and waits are marked first and removed later, outside the loops that run them. The clock
 * decides what is due, and sequence numbers settle ties.
 */
#include "engine/async/Scheduler.h"

#include "engine/async/Operation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StableSort.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"

#include <algorithm>

namespace Engine {

namespace {
// Frame steps summed in floating point land a hair below a due time that is a whole number of
// frames away; a wait due "at 0.5 s" must resume on the frame that reaches 0.5 s.
constexpr double TIME_EPSILON = 1e-7;
/// Routines a world runs at once: a match holds fewer than ten. Their records are made up
/// front, so that starting one in play allocates nothing; more are made when needed.
constexpr std::size_t ROUTINE_ROOM = 32;
} // namespace

struct Scheduler::RoutineRecord {
    std::uint64_t id = 0;
    Ref<Component> host;
    Routine::Handle handle;
    // True only while resume() is on the stack; the frame must not be destroyed then.
    bool running = false;
    // Set as soon as the routine is to end; the record stays in the list until CompactRoutines.
    bool finished = false;
};

struct Scheduler::DelayedCall {
    Ref<Component> host;
    std::string name;
    double due = 0.0;
    std::uint64_t seq = 0;
    std::function<void()> fn;
    // Also set by RunDelayedCalls on a call it has taken to run, so that one sweep removes both
    // kinds.
    bool cancelled = false;
};

struct Scheduler::TaskWait {
    // Null once the wait was taken to be resumed or its task was forgotten; such entries are swept
    // out by RunTaskWaits.
    Detail::TaskPromiseBase* promise = nullptr;
    std::uint64_t seq = 0;
    // First frame in which the wait may end, even when its time or operation is ready sooner.
    std::uint64_t minFrame = 0;
    double dueRealTime = 0.0;
    std::shared_ptr<OperationBase> op; // when set: wait for the operation instead of time
    CancellationToken token;
};

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {
    routines_.reserve(ROUTINE_ROOM);
    spareRoutines_.reserve(ROUTINE_ROOM);
    for (std::size_t i = 0; i < ROUTINE_ROOM; ++i) {
        spareRoutines_.push_back(std::make_unique<RoutineRecord>());
    }
}

Scheduler::~Scheduler() {
    Shutdown();
}

// Can run more than once, as the destructor calls it too: a later run finds the lists empty.
void Scheduler::Shutdown() {
    // Destroying a routine frame may destroy tasks that were awaited inside it; those forget
    // their waits through ForgetTask, so take the lists out first.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& r : routines) {
        if (r->handle) {
            r->handle.destroy();
            r->handle = {};
        }
    }
    calls_.clear();
    auto waits = std::move(taskWaits_);
    taskWaits_.clear();
    for (auto& w : waits) {
        Detail::TaskPromiseBase::Cancel(w.promise);
    }
    operations_.clear();
}

// Routines -------------------------------------------------------------------------------------

RoutineHandle Scheduler::StartRoutine(Component& host, Routine routine) {
    if (!routine.IsValid()) {
        return {};
    }
    std::unique_ptr<RoutineRecord> record;
    if (spareRoutines_.empty()) {
        record = std::make_unique<RoutineRecord>();
    } else {
        // A spare still carries the state of its last routine. Without the reset below, its old
        // finished flag would make StepRoutine end the new routine after one step.
        record = std::move(spareRoutines_.back());
        spareRoutines_.pop_back();
        *record = RoutineRecord{};
    }
    record->id = nextRoutineId_++;
    record->host = Ref<Component>(&host);
    record->handle = routine.Release();
    // Refers to the record on the heap, not to the vector's slot, so it holds even when the first
    // step starts more routines and the vector grows.
    RoutineRecord& r = *record;
    // Listed before the first step, so that the routine can already be found and stopped from
    // inside that step.
    routines_.push_back(std::move(record));
    StepRoutine(r);
    // A routine that ended within its first step gives an empty handle.
    return r.finished ? RoutineHandle{} : RoutineHandle{r.id};
}

void Scheduler::StepRoutine(RoutineRecord& r) {
    r.handle.promise().waitKind = Routine::WaitKind::None;
    r.running = true;
    r.handle.resume();
    r.running = false;
    auto& promise = r.handle.promise();
    // The promise can still be read here because a routine also suspends at its end; its frame
    // lives until FinishRoutine destroys it.
    if (promise.error) {
        Component* host = r.host.Get();
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error("[Routine] {0} on {1} failed: {2}", host ? ShortTypeName(typeid(*host)) : "routine",
                       host ? host->Name() : "(destroyed)", e.what());
        } catch (...) {
            Log::Error("[Routine] {0} on {1} failed", host ? ShortTypeName(typeid(*host)) : "routine",
                       host ? host->Name() : "(destroyed)");
        }
        FinishRoutine(r);
        return;
    }
    // The second test catches a routine that was stopped during its own step: FinishRoutine could
    // only mark it then, and now destroys the frame.
    if (r.handle.done() || r.finished) {
        FinishRoutine(r);
    }
}

void Scheduler::FinishRoutine(RoutineRecord& r) {
    r.finished = true;
    if (r.running) {
        return; // destroyed after its step returns
    }
    if (r.handle) {
        // The record lets go of the handle before the frame's destructors run, so code they call
        // finds nothing left to destroy a second time.
        auto h = std::exchange(r.handle, {});
        h.destroy();
    }
}

void Scheduler::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r->id == handle.id && !r->finished) {
            FinishRoutine(*r);
        }
    }
}

// Matches hosts by handle id, without resolving the reference.
void Scheduler::StopRoutinesOf(const Component& host) {
    HandleId id = host.Handle();
    for (auto& r : routines_) {
        if (!r->finished && r->host.Id() == id) {
            FinishRoutine(*r);
        }
    }
}

bool Scheduler::IsRoutineRunning(RoutineHandle handle) const {
    for (const auto& r : routines_) {
        if (r->id == handle.id) {
            return !r->finished;
        }
    }
    return false;
}

// Ended routines may still be listed until the next compaction, so they are left out of the count.
int Scheduler::RoutineCount() const {
    return static_cast<int>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->finished; }));
}

bool Scheduler::IsRoutineDue(const RoutineRecord& r, Pass pass) const {
    const auto& p = r.handle.promise();
    using K = Routine::WaitKind;
    if (pass == Pass::EndOfFrame) {
        // A wait set in phase 4 of frame 10 is due at the end of frame 10. One set during that
        // end-of-frame pass has the same frame number but carries the flag, so it is due in frame
        // 11.
        return p.waitKind == K::EndOfFrame && (p.armedFrame < clock_.FrameCount() || !p.armedAtEndOfFrame);
    }
    if (pass == Pass::AfterOperations && p.waitKind != K::Completion) {
        return false;
    }
    switch (p.waitKind) {
    case K::NextFrame:
        return p.armedFrame < clock_.FrameCount();
    case K::ScaledSeconds:
        // There is no frame check for timed waits: a zero wait set before phase 4 can resume in
        // the same frame.
        return clock_.GameTime() + TIME_EPSILON >= p.due;
    case K::RealSeconds:
        return clock_.RealTime() + TIME_EPSILON >= p.due;
    case K::Predicate:
    case K::Completion:
        // The frame test comes first, so a predicate is not called in the frame that armed it. An
        // empty predicate never becomes due.
        return p.armedFrame < clock_.FrameCount() && p.predicate && p.predicate();
    case K::None:
    case K::EndOfFrame:
        return false;
    }
    return false;
}

void Scheduler::RunRoutines(Pass pass) {
    // Routines started during this pass wait for their own first wait; iterate a fixed count.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // Steps and predicates may add routines and move the vector's storage, but records stay
        // where they are and none is removed before CompactRoutines, so both the index and this
        // reference hold.
        RoutineRecord& r = *routines_[i];
        if (r.finished) {
            continue;
        }
        Component* host = r.host.Get();
        // Checked on every pass, before the wait condition, so neither the predicate nor the
        // routine runs once the host is gone or inactive.
        if (host == nullptr || !host->GetObject().IsActiveInTree()) {
            FinishRoutine(r);
            continue;
        }
        bool due = false;
        try {
            due = IsRoutineDue(r, pass);
        } catch (const std::exception& e) {
            Log::Error("[Routine] wait condition failed: {0}", e.what());
            FinishRoutine(r);
            continue;
        } catch (...) {
            Log::Error("[Routine] wait condition failed");
            FinishRoutine(r);
            continue;
        }
        if (due) {
            StepRoutine(*routines_[i]);
        }
    }
    CompactRoutines();
}

void Scheduler::CompactRoutines() {
    // The records of ended routines are kept for the next starts; the rest keep their order.
    size_t kept = 0;
    // With A, an ended B and C, B goes to the spares, C moves to slot 1 and the list shrinks to
    // two, which keeps the start order for resuming.
    for (size_t i = 0; i < routines_.size(); ++i) {
        std::unique_ptr<RoutineRecord>& r = routines_[i];
        if (r->finished && !r->running && !r->handle) {
            spareRoutines_.push_back(std::move(r));
        } else {
            if (kept != i) {
                routines_[kept] = std::move(r);
            }
            ++kept;
        }
    }
    routines_.resize(kept);
}

// Delayed calls --------------------------------------------------------------------------------

void Scheduler::CallLater(Component& host, std::string name, float seconds, std::function<void()> fn) {
    // Due in game time, so pending calls stand still while the time scale is 0.
    calls_.push_back(DelayedCall{Ref<Component>(&host), std::move(name), clock_.GameTime() + seconds,
                                 nextSeq_++, std::move(fn), false});
}

void Scheduler::CancelCalls(const Component& host, const std::string& name) {
    for (auto& c : calls_) {
        if (c.host.Id() == host.Handle() && c.name == name) {
            c.cancelled = true;
        }
    }
}

void Scheduler::CancelAllCalls(const Component& host) {
    for (auto& c : calls_) {
        if (c.host.Id() == host.Handle()) {
            c.cancelled = true;
        }
    }
}

void Scheduler::RunDelayedCalls() {
    // Due calls are copied out before any runs, so a callback may add or cancel calls without
    // disturbing this loop. A call it adds, even with no delay, waits for the next phase 4.
    std::vector<DelayedCall> due;
    for (auto& c : calls_) {
        if (!c.cancelled && clock_.GameTime() + TIME_EPSILON >= c.due) {
            due.push_back(c);
            c.cancelled = true;
        }
    }
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [](const DelayedCall& c) { return c.cancelled; }),
        calls_.end());
    std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        // Earlier due time first, then request order: due 1.0 with number 5 runs before due 1.5
        // with number 2.
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& c : due) {
        Component* host = c.host.Get();
        // The call was already taken off the list, so it is dropped here, not put off until the
        // host is active again.
        if (host == nullptr || !host->GetObject().IsActiveInTree()) {
            continue;
        }
        try {
            c.fn();
        } catch (const std::exception& e) {
            Log::Error("[CallLater] {0} on {1} failed: {2}", c.name, host->Name(), e.what());
        } catch (...) {
            Log::Error("[CallLater] {0} on {1} failed", c.name, host->Name());
        }
    }
}

// Tasks ----------------------------------------------------------------------------------------

void Scheduler::ScheduleTaskAt(Detail::TaskPromiseBase* promise, double dueRealTime,
                               CancellationToken token) {
    // The minimum frame is the next one, so even a delay of zero gives up the rest of this frame.
    taskWaits_.push_back(
        TaskWait{promise, nextSeq_++, clock_.FrameCount() + 1, dueRealTime, nullptr, std::move(token)});
}

void Scheduler::ScheduleTaskOnOperation(Detail::TaskPromiseBase* promise, std::shared_ptr<OperationBase> op) {
    // The current frame is allowed here, so a task can go on in the frame in which its operation
    // completes.
    taskWaits_.push_back(TaskWait{promise, nextSeq_++, clock_.FrameCount(), 0.0, std::move(op), {}});
}

void Scheduler::ForgetTask(const Detail::TaskPromiseBase* promise) {
    for (auto& w : taskWaits_) {
        if (w.promise == promise) {
            w.promise = nullptr;
        }
    }
    // The ready list holds copies of waits, so a task destroyed by another's resumption must be
    // cleared there too, or RunTaskWaits would resume a dead frame.
    for (auto& w : ready_) {
        if (w.promise == promise) {
            w.promise = nullptr;
        }
    }
}

int Scheduler::PendingTaskCount() const {
    return static_cast<int>(std::count_if(taskWaits_.begin(), taskWaits_.end(),
                                          [](const TaskWait& w) { return w.promise != nullptr; }));
}

void Scheduler::RunTaskWaits() {
    // Continuations that become ready while this phase runs (an operation finished by an
    // earlier continuation) run in the same phase; timed waits always wait for a later frame.
    for (int pass = 0; pass < 64; ++pass) {
        ready_.clear();
        for (auto& w : taskWaits_) {
            if (w.promise == nullptr || clock_.FrameCount() < w.minFrame) {
                continue;
            }
            bool isReady = w.op ? w.op->IsDone() : clock_.RealTime() + TIME_EPSILON >= w.dueRealTime;
            if (isReady) {
                ready_.push_back(w);
                w.promise = nullptr;
            }
        }
        taskWaits_.erase(std::remove_if(taskWaits_.begin(), taskWaits_.end(),
                                        [](const TaskWait& w) { return w.promise == nullptr; }),
                         taskWaits_.end());
        if (ready_.empty()) {
            return;
        }
        // The same order as std::stable_sort, without its heap buffer on every frame with a wake.
        StableSort(ready_.begin(), ready_.end(), [](const TaskWait& a, const TaskWait& b) {
            // Operation waits sort as time 0, ahead of timed waits with a positive due time, and
            // among themselves in the order they were scheduled.
            double da = a.op ? 0.0 : a.dueRealTime;
            double db = b.op ? 0.0 : b.dueRealTime;
            return da != db ? da < db : a.seq < b.seq;
        });
        // Resuming one task may destroy another of this list; ForgetTask clears it here too.
        for (size_t i = 0; i < ready_.size(); ++i) {
            // Cleared before resuming, as the task may end and free its promise. New waits go to
            // the other list, so this one does not grow during the loop.
            Detail::TaskPromiseBase* p = std::exchange(ready_[i].promise, nullptr);
            if (p != nullptr) {
                CancellationToken token = ready_[i].token;
                Detail::TaskPromiseBase::ResumeOrCancel(p, token.CanBeCancelled() ? &token : nullptr);
            }
        }
    }
    ready_.clear();
}

// Operations -----------------------------------------------------------------------------------

void Scheduler::EnqueueOperation(std::shared_ptr<OperationBase> op) {
    // The stamp is the frame of the request; stamps rise along the queue, so RunOperations can
    // stop at the first that is not older than the current frame.
    operations_.emplace_back(clock_.FrameCount(), std::move(op));
}

void Scheduler::RunOperations() {
    // In request order; an operation requested this frame waits for the next one.
    while (!operations_.empty() && operations_.front().first < clock_.FrameCount()) {
        // Taken off the queue before it runs, so Execute may enqueue more. Those carry the current
        // frame and end the loop instead of extending it.
        auto op = std::move(operations_.front().second);
        operations_.pop_front();
        try {
            op->Execute();
        } catch (const std::exception& e) {
            op->MarkFailed(e.what());
        } catch (...) {
            op->MarkFailed("the operation failed");
        }
    }
}

// The order matters: an operation requested in frame 9 runs in frame 10 after the first routine
// pass saw it pending, and the second pass resumes its waiting routine still in frame 10. Tasks
// come last, so they see the operations' results as well.
void Scheduler::RunPhase4() {
    RunRoutines(Pass::Phase4);
    RunDelayedCalls();
    RunOperations();
    RunRoutines(Pass::AfterOperations);
    RunTaskWaits();
}

void Scheduler::RunEndOfFrame() {
    // Read by Arm while the pass runs, to tell waits set inside it from those set earlier in the
    // frame.
    inEndOfFrame_ = true;
    RunRoutines(Pass::EndOfFrame);
    inEndOfFrame_ = false;
}

} // namespace Engine
