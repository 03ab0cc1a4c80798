#pragma once
/// A tween query: a list of actions that run side by side, once per frame, on unscaled time, so
/// they keep running while the game is paused (time scale 0) and at real speed under any scale.
///
///     auto wait = std::make_shared<Animation::TimerAction>(1.0f);
///     wait->GetQuery().Start(*this, [this] { SetUpRestart(); });
///
/// `Start` runs the first step at once, inside the call, with the frame's unscaled time step;
/// the following steps run at the end of each frame (after rendering), so a change made by an
/// action shows in the next frame. Every step updates each action in order, then fires the
/// progress events whose time the average progress has reached, and once every action has
/// finished it calls the completion and ends. A query whose actions all finish at the first
/// step therefore completes inside `Start`.
///
/// The routine lives on the host component: it ends, with no completion, when the host's
/// object is deactivated or destroyed, or when an action fails (its target destroyed, or a
/// setter throwing); a failing action ends the query silently. The completion runs at most
/// once per run, whichever way the run ends.
///
/// A query is a handle: copies refer to the same query, and a started query runs on by itself
/// when every copy is gone. Main thread only.

#include "engine/async/BlockPool.h"
#include "engine/async/Routine.h"
#include "engine/core/InlineFunction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Component;
}

namespace Halvex::Animation {

class BaseAction;

class AnimationQuery {
public:
    /// Fires once when the query's average progress reaches `Time` (0 to 1). `Achieved` stays set
    /// in the caller's list, so an event fires at most once per list, even across queries.
    struct ProgressEvent {
        float Time = 0.0f;
        std::function<void()> Event;
        bool Achieved = false;
    };
    /// Owned by the caller and shared with the queries that read it.
    using ProgressEvents = std::vector<ProgressEvent>;
    /// The completion of a run, kept inside the query: a restart's timers and fades hand on
    /// callables holding a handle and a further callable, which std::function would put on the
    /// heap at every restart.
    using Completion = Engine::InlineFunction<void(), 80>;
    /// Queries come and go with every timer and fade: their lists live in recycled blocks.
    using ActionList = std::vector<std::shared_ptr<BaseAction>, Engine::Detail::PoolAllocator<std::shared_ptr<BaseAction>>>;

    /// An empty query without progress events.
    AnimationQuery();
    /// An empty query with progress events; only the first `size()` entries at this call count.
    explicit AnimationQuery(std::shared_ptr<ProgressEvents> progressEvents);
    AnimationQuery(const AnimationQuery&) = default;
    AnimationQuery& operator=(const AnimationQuery&) = default;
    ~AnimationQuery() = default;

    /// Appends an action. Actions added after `Start` are not updated by the running routine
    /// (`StopWithInstantFinish` still finishes them). A null action is a programming error.
    AnimationQuery& AddToQuery(std::shared_ptr<BaseAction> action);

    /// Runs the query on `host`. Without actions it calls `onCompleted` at once (even on an
    /// inactive host). A host that is not active and enabled runs nothing, and `onCompleted` is
    /// never called. Starting a query that is still running stops its earlier run first.
    void Start(Engine::Component& host, Completion onCompleted = {});
    /// Stops the running routine; targets keep their current values and the completion is
    /// not called.
    void Stop();
    /// When the query has a run that has not completed: finishes every action in list order
    /// (a destroyed target is left alone), stops the routine and calls the completion. Does
    /// nothing for a query that never started a routine or has already completed.
    void StopWithInstantFinish();

    /// True while the routine of the current run is alive and has not completed.
    bool IsRunning() const;
    const ActionList& Actions() const;

private:
    struct State;
    static Engine::Routine Run(std::shared_ptr<State> state, std::uint64_t run);
    static void FireProgressEvents(State& state, float averageProgress, std::uint64_t run);
    static void StopRun(State& state);
    /// Marks the run completed and calls its completion.
    static void Complete(State& state);

    std::shared_ptr<State> state_;
};

} // namespace Halvex::Animation
