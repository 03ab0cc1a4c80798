/*
 * Turns each thing a routine can await into state on its promise and then suspends; resuming is
 * left to the scheduler. Arm first stamps the wait's kind and frame, then the overload adds a due
 * time or a predicate, and Scheduler::IsRoutineDue reads them in later passes.
 */
#include "engine/async/Routine.h"

#include "engine/async/Scheduler.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
const Clock* ActiveClock() {
    World* w = World::Active();
    return w ? &w->GetClock() : nullptr;
}

void Arm(Routine::promise_type& p, Routine::WaitKind kind) {
    p.waitKind = kind;
    if (const Clock* c = ActiveClock()) {
        p.armedFrame = c->FrameCount();
    }
    // The flag makes a wait set during the end-of-frame pass skip that same pass and resume in the
    // next frame's.
    World* w = World::Active();
    p.armedAtEndOfFrame = w != nullptr && w->GetScheduler().InEndOfFrame();
}
} // namespace

std::suspend_always Routine::promise_type::await_transform(WaitForNextFrame) {
    Arm(*this, WaitKind::NextFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    Arm(*this, WaitKind::ScaledSeconds);
    const Clock* c = ActiveClock();
    // Absolute time: 0.5 seconds armed at game time 2.0 gives 2.5.
    due = (c ? c->GameTime() : 0.0) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    Arm(*this, WaitKind::RealSeconds);
    const Clock* c = ActiveClock();
    due = (c ? c->RealTime() : 0.0) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    Arm(*this, WaitKind::EndOfFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    Arm(*this, WaitKind::Predicate);
    predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    Arm(*this, WaitKind::Predicate);
    predicate = [inner = std::move(w.predicate)] { return !inner(); };
    return {};
}

std::suspend_always Routine::promise_type::AwaitCompletion(std::function<bool()> done) {
    Arm(*this, WaitKind::Completion);
    predicate = std::move(done);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RoutineHandle other) {
    Arm(*this, WaitKind::Predicate);
    // An ended or empty handle counts as not running, so such a wait ends at its first poll, in
    // the next frame.
    predicate = [other] {
        World* w = World::Active();
        return w == nullptr || !w->GetScheduler().IsRoutineRunning(other);
    };
    return {};
}

} // namespace Engine
