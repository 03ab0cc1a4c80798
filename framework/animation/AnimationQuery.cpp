#include "framework/animation/AnimationQuery.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/animation/BaseAction.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Halvex::Animation {

struct AnimationQuery::State {
    ActionList queryList;
    std::shared_ptr<ProgressEvents> progressEvents;
    std::size_t eventsLength = 0;
    Completion onCompleted;
    Engine::Ref<Engine::Component> host;
    Engine::RoutineHandle routine;
    // A run is one Start. Stop and every new Start move `run` on, so a routine that outlives its
    // run (stopped from inside its own step) ends without touching anything more.
    std::uint64_t run = 0;
    bool hasRoutine = false;
    bool completed = false;
};

AnimationQuery::AnimationQuery() : AnimationQuery(nullptr) {}

AnimationQuery::AnimationQuery(std::shared_ptr<ProgressEvents> progressEvents)
    : state_(std::allocate_shared<State>(Engine::Detail::PoolAllocator<State>{})) {
    state_->eventsLength = progressEvents ? progressEvents->size() : 0;
    state_->progressEvents = std::move(progressEvents);
}

AnimationQuery& AnimationQuery::AddToQuery(std::shared_ptr<BaseAction> action) {
    if (!action) {
        throw std::invalid_argument("a tween query cannot hold an empty action");
    }
    state_->queryList.push_back(std::move(action));
    return *this;
}

const AnimationQuery::ActionList& AnimationQuery::Actions() const {
    return state_->queryList;
}

void AnimationQuery::Start(Engine::Component& host, Completion onCompleted) {
    std::shared_ptr<State> keep = state_;
    State& s = *keep;
    StopRun(s);
    s.onCompleted = std::move(onCompleted);
    s.completed = false;
    if (s.queryList.empty()) {
        Complete(s);
        return;
    }
    s.host = Engine::Ref<Engine::Component>(&host);
    if (!host.IsEnabledInTree()) {
        return;
    }
    const std::uint64_t run = ++s.run;
    s.hasRoutine = true;
    Engine::RoutineHandle handle = host.StartRoutine(Run(keep, run));
    if (s.run == run) {
        s.routine = handle;
    }
}

void AnimationQuery::Stop() {
    std::shared_ptr<State> keep = state_;
    StopRun(*keep);
}

void AnimationQuery::StopWithInstantFinish() {
    std::shared_ptr<State> keep = state_;
    State& s = *keep;
    if (!s.hasRoutine || s.completed) {
        return;
    }
    const ActionList actions = s.queryList;
    for (const auto& action : actions) {
        action->Finish();
    }
    StopRun(s);
    Complete(s);
}

bool AnimationQuery::IsRunning() const {
    const State& s = *state_;
    if (!s.hasRoutine || s.completed || !s.routine) {
        return false;
    }
    Engine::World* world = Engine::World::Active();
    return world != nullptr && world->GetScheduler().IsRoutineRunning(s.routine);
}

void AnimationQuery::StopRun(State& s) {
    if (!s.hasRoutine) {
        return;
    }
    ++s.run;
    s.hasRoutine = false;
    Engine::RoutineHandle handle = std::exchange(s.routine, {});
    if (Engine::Component* host = s.host.Get(); host != nullptr && handle) {
        host->StopRoutine(handle);
    }
}

void AnimationQuery::FireProgressEvents(State& s, float averageProgress, std::uint64_t run) {
    if (!s.progressEvents) {
        return;
    }
    ProgressEvents& events = *s.progressEvents;
    // By index: an event may add to the caller's list, which can move its storage.
    for (std::size_t i = 0; i < s.eventsLength && i < events.size() && s.run == run; ++i) {
        if (events[i].Achieved || averageProgress < events[i].Time) {
            continue;
        }
        events[i].Achieved = true;
        if (std::function<void()> fire = events[i].Event) {
            fire();
        }
    }
}

Engine::Routine AnimationQuery::Run(std::shared_ptr<State> state, std::uint64_t run) {
    // The actions of the query when it started; later additions are not updated. The list only
    // ever grows, so its first `count` entries stay those actions (read by index: an action's
    // update may add to the list and move its storage).
    const std::size_t count = state->queryList.size();
    for (;;) {
        const float deltaTime = Engine::Time::UnscaledDeltaTime();
        float progressSum = 0.0f;
        bool allFinished = true;
        bool failed = false;
        try {
            for (std::size_t i = 0; i < count; ++i) {
                BaseAction& action = *state->queryList[i];
                allFinished = action.Update(deltaTime) && allFinished;
                progressSum += action.Progress();
            }
        } catch (...) {
            // A failing action (its target destroyed) ends the query without a word.
            failed = true;
        }
        if (failed || state->run != run) {
            co_return;
        }
        FireProgressEvents(*state, progressSum / static_cast<float>(count), run);
        if (state->run != run) {
            co_return;
        }
        if (allFinished) {
            break;
        }
        co_await Engine::WaitForEndOfFrame{};
        if (state->run != run) {
            co_return;
        }
    }
    Complete(*state);
}

void AnimationQuery::Complete(State& s) {
    s.completed = true;
    // Taken out, not copied: the completion may start the query again and set a new one, and
    // nothing calls a run's completion twice.
    if (Completion done = std::move(s.onCompleted)) {
        s.onCompleted = nullptr;
        done();
    }
}

} // namespace Halvex::Animation
