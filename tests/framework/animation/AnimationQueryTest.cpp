/*
 * Checks the tweens frame by frame: actions turn elapsed real time into a progress from 0 to 1,
 * and a query runs several of them in parallel on a host component. Starting a query takes its
 * first step at once and goes on as a routine of the host; progress events follow the average of
 * the actions, and the completion comes when the longest is done. Small fake targets receive the
 * values, the clock moves by 1/60 s a frame, and times are compared with a tolerance of a few
 * frames.
 */
#include "framework/animation/AnimationQuery.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "framework/animation/DynamicFloatAction.h"
#include "framework/animation/IDynamicFloat.h"
#include "framework/animation/IMovable.h"
#include "framework/animation/IScalable.h"
#include "framework/animation/MovementAction.h"
#include "framework/animation/RotateAction.h"
#include "framework/animation/ScaleAction.h"
#include "framework/animation/TimerAction.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"

#include <gmock/gmock.h>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::Animation;

// Has no behaviour: a run needs a component to carry its routine, and this one lends its lifetime.
class Host : public Engine::Component {};

/// A number on a scene component, counting its writes.
class FloatTarget : public Engine::Component, public IDynamicFloat {
public:
    float GetFloat() override { return value; }
    void SetFloat(float v) override {
        value = v;
        ++writes;
    }
    float value = 0.0f;
    int writes = 0;
};

/// The pose of the component's own object.
class PoseTarget : public Engine::Component, public IMovable, public IScalable {
public:
    // The getters read the live transform, so the moment an action calls them decides what it
    // takes as its start.
    Engine::Quaternion GetRotation() override { return GetTransform().Rotation(); }
    void SetRotation(const Engine::Quaternion& r) override { GetTransform().SetRotation(r); }
    Engine::Vector3 GetPosition() override { return GetTransform().Position(); }
    void SetPosition(const Engine::Vector3& p) override { GetTransform().SetPosition(p); }
    Engine::Vector3 GetScale() override { return GetTransform().LocalScale(); }
    void SetScale(const Engine::Vector3& s) override { GetTransform().SetLocalScale(s); }
};

// The eased value equals the progress, so the expected numbers are plain proportions: half the
// time is half the way.
Engine::KeyframeCurve LinearCurve() {
    return Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
}

class Tweens : public HeadlessWorld {
protected:
    double Now() { return World().GetClock().RealTime(); }
    /// A query of one timer per duration.
    AnimationQuery Timers(std::initializer_list<float> seconds,
                          std::shared_ptr<AnimationQuery::ProgressEvents> events = nullptr) {
        AnimationQuery query(std::move(events));
        for (float s : seconds) {
            query.AddToQuery(std::make_shared<TimerAction>(s));
        }
        return query;
    }
    // Speed is runs per second: 0.5 takes 2 s, 4 takes 0.25 s. Each call makes a new action on the
    // one shared target.
    std::shared_ptr<DynamicFloatAction> Fade(float start, float end, float speed) {
        return std::make_shared<DynamicFloatAction>(alpha, start, end, speed, LinearCurve());
    }

    Host& host = Make("host").AddComponent<Host>();
    FloatTarget& alpha = Make("alpha").AddComponent<FloatTarget>();
    int completions = 0;
    std::vector<double> completedAt;
    // Counts in the fixture, so a test that loops over cases has to reset completions itself;
    // completedAt keeps growing and is read there from its back.
    std::function<void()> onCompleted = [this] {
        ++completions;
        completedAt.push_back(Now());
    };
};

TEST_F(Tweens, TimersRunOnRealTimeWhateverTheTimeScale) {
    for (float timeScale : {0.0f, 1.0f, 1.5f}) {
        SCOPED_TRACE(timeScale);
        World().GetClock().SetTimeScale(timeScale);
        completions = 0;
        const double start = Now();
        // The query and the action's pointer are temporaries that end with this statement; the run
        // has to keep alive what it needs.
        std::make_shared<TimerAction>(2.0f)->GetQuery().Start(host, onCompleted);
        RunFor(1.9);
        EXPECT_EQ(0, completions);
        RunFor(0.2);
        ASSERT_EQ(1, completions);
        EXPECT_NEAR(2.0, completedAt.back() - start, 0.05);
    }
}

TEST_F(Tweens, ParallelTimersCompleteOnceWithTheLongestAndAverageTheirProgress) {
    AnimationQuery query = Timers({1.0f, 2.0f});
    query.Start(host, onCompleted);
    RunFor(1.0);
    float sum = 0.0f;
    for (const auto& action : query.Actions()) {
        sum += action->Progress();
    }
    // After 1 s the timers stand at 1 and 0.5, and (1 + 0.5) / 2 = 0.75.
    EXPECT_NEAR(0.75f, sum / 2.0f, 0.02f);
    EXPECT_EQ(0, completions);
    RunFor(1.5);
    ASSERT_EQ(1, completions);
    EXPECT_NEAR(2.0, completedAt[0], 0.05);
}

TEST_F(Tweens, ARunUpdatesOnlyTheActionsItStartedWithAndARestartFromItsCompletionRunsThemAll) {
    AnimationQuery query = Timers({0.5f});
    auto late = std::make_shared<TimerAction>(2.0f);
    int runs = 0;
    std::vector<double> ends;
    std::function<void()> again = [&] {
        ends.push_back(Now());
        if (++runs == 1) {
            query.Start(host, again); // the second run's completion is this one again
        }
    };
    query.Start(host, again);
    query.AddToQuery(late);
    // The first run ends at 0.5 s and restarts inside its completion; the remaining 0.5 s is a
    // quarter of the late timer's 2 s.
    RunFor(1.0);
    ASSERT_EQ(1, runs);
    EXPECT_NEAR(0.5, ends[0], 0.05);
    EXPECT_NEAR(0.25f, late->Progress(), 0.02f) << "updated from the restart on, not before";
    RunFor(2.0);
    ASSERT_EQ(2, runs);
    EXPECT_NEAR(2.5, ends[1], 0.05);
    RunFor(1.0);
    EXPECT_EQ(2, runs);
}

TEST_F(Tweens, ProgressEventsFireOnTheAverageAndBeforeTheCompletion) {
    std::vector<std::string> seen;
    std::vector<double> firedAt;
    auto events = std::make_shared<AnimationQuery::ProgressEvents>();
    events->push_back({0.5f, [&] {
                           seen.push_back("half");
                           firedAt.push_back(Now());
                       }});
    events->push_back({1.0f, [&] {
                           seen.push_back("end");
                           firedAt.push_back(Now());
                       }});
    Timers({2.0f}, events).Start(host, [&] { seen.push_back("completed"); });
    RunFor(2.1);
    EXPECT_THAT(seen, ::testing::ElementsAre("half", "end", "completed"));
    ASSERT_EQ(2u, firedAt.size());
    EXPECT_NEAR(1.0, firedAt[0], 0.05);
    EXPECT_NEAR(2.0, firedAt[1], 0.05);

    // The flags live in the caller's list: a second query over it fires nothing again.
    seen.clear();
    Timers({0.1f}, events).Start(host, [&] { seen.push_back("second completed"); });
    RunFor(0.5);
    EXPECT_THAT(seen, ::testing::ElementsAre("second completed"));

    // The average, not any one action, reaches the event: 1 s and 3 s timers reach 0.7 at 1.2 s.
    auto pending = std::make_shared<AnimationQuery::ProgressEvents>();
    pending->push_back({0.7f, [&] { firedAt.push_back(Now()); }});
    firedAt.clear();
    const double start = Now();
    // At 1.2 s the short timer is held at 1 and the long one is at 1.2 / 3 = 0.4: (1 + 0.4) / 2 =
    // 0.7.
    Timers({1.0f, 3.0f}, pending).Start(host);
    RunFor(3.5);
    ASSERT_EQ(1u, firedAt.size());
    EXPECT_NEAR(1.2, firedAt[0] - start, 0.05);
}

TEST_F(Tweens, AnEmptyQueryCompletesAtOnceEvenOnAnInactiveHost) {
    host.GetObject().SetActive(false);
    // With no action there is nothing to run over time, so the state of the host does not matter
    // and the callback runs before Start returns.
    AnimationQuery().Start(host, onCompleted);
    EXPECT_EQ(1, completions);
    Step(3);
    EXPECT_EQ(1, completions);
}

TEST_F(Tweens, AnInactiveOrDisabledHostRunsNothingEver) {
    auto& inactive = Make("inactive").AddComponent<Host>();
    inactive.GetObject().SetActive(false);
    auto& disabled = Make("disabled").AddComponent<Host>();
    disabled.SetEnabled(false);
    for (Host* h : {&inactive, &disabled}) {
        alpha.writes = 0;
        AnimationQuery query = Fade(0.0f, 1.0f, 10.0f)->GetQuery();
        query.Start(*h, onCompleted);
        // Waking the host must not revive the run: the refused Start was dropped, not put off. A
        // fade at speed 10 needs 0.1 s, so the second below would show it.
        h->GetObject().SetActive(true);
        h->SetEnabled(true);
        RunFor(1.0);
        query.StopWithInstantFinish(); // never started a routine: nothing to finish
        EXPECT_EQ(0, alpha.writes);
        EXPECT_FALSE(query.IsRunning());
    }
    EXPECT_EQ(0, completions);
    // The query looks at the host before it asks for a routine, so the engine has no refusal to
    // log.
    EXPECT_EQ(0, LogLines().CountContaining("Cannot start a routine", Engine::LogLevel::Warning));
}

TEST_F(Tweens, ARunDiesWithItsHostObjectButNotWithADisabledHostComponent) {
    struct Case {
        const char* name;
        std::function<void(Host&)> act;
        int completions;
    };
    // The routine belongs to the object: it ends when the object is deactivated or destroyed,
    // while disabling the component that started it changes nothing.
    const Case cases[] = {
        {"deactivated", [](Host& h) { h.GetObject().SetActive(false); }, 0},
        {"destroyed", [](Host& h) { Engine::Destroy(&h.GetObject()); }, 0},
        {"component disabled", [](Host& h) { h.SetEnabled(false); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completions = 0;
        auto& runner = Make(c.name).AddComponent<Host>();
        AnimationQuery query = Timers({1.0f});
        query.Start(runner, onCompleted);
        RunFor(0.5);
        c.act(runner);
        RunFor(1.0);
        EXPECT_EQ(c.completions, completions);
        EXPECT_FALSE(query.IsRunning());
    }
}

TEST_F(Tweens, StopKeepsTheValuesWhileStopWithInstantFinishJumpsToTheEndAndCompletesOnce) {
    struct Case {
        const char* name;
        bool instantFinish;
        float value;
        int completions;
    };
    const Case cases[] = {{"Stop", false, 0.5f, 0}, {"StopWithInstantFinish", true, 1.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completions = 0;
        alpha.value = 0.0f;
        AnimationQuery query = Fade(0.0f, 1.0f, 0.5f)->GetQuery();
        // Outlasts the fade, so at 1 s one action is at 0.5 and the other at 0.2, and an instant
        // finish has to bring both to 1.
        query.AddToQuery(std::make_shared<TimerAction>(5.0f));
        query.Start(host, onCompleted);
        RunFor(1.0);
        ASSERT_TRUE(query.IsRunning());
        c.instantFinish ? query.StopWithInstantFinish() : query.Stop();
        EXPECT_NEAR(c.value, alpha.value, 0.02f);
        EXPECT_EQ(c.completions, completions);
        EXPECT_FALSE(query.IsRunning());
        if (c.instantFinish) {
            EXPECT_EQ(1.0f, query.Actions()[1]->Progress());
        }
        // Longer than the 4 s the timer had left, so a routine that survived the stop would write
        // or complete here.
        RunFor(5.0);
        EXPECT_NEAR(c.value, alpha.value, 0.02f);
        EXPECT_EQ(c.completions, completions);
        query.StopWithInstantFinish(); // forgotten by both: nothing more
        EXPECT_EQ(c.completions, completions);
    }
}

TEST_F(Tweens, ACompletionRunsAtMostOnce) {
    AnimationQuery query = Fade(0.0f, 1.0f, 4.0f)->GetQuery();
    query.Start(host, onCompleted);
    RunFor(0.5);
    ASSERT_EQ(1, completions);
    // A marker value: a late jump to the end would overwrite it with 1.
    alpha.value = 0.25f;
    query.StopWithInstantFinish(); // after a natural completion: no second completion, no jump
    EXPECT_EQ(1, completions);
    EXPECT_EQ(0.25f, alpha.value);

    // An event at 1.0 that finishes its own query fires in the step where the timer ends: the
    // routine's own completion must not follow the one StopWithInstantFinish ran.
    AnimationQuery* self = nullptr;
    auto events = std::make_shared<AnimationQuery::ProgressEvents>();
    events->push_back({1.0f, [&self] { self->StopWithInstantFinish(); }});
    AnimationQuery finishing = Timers({1.0f}, events);
    self = &finishing;
    completions = 0;
    finishing.Start(host, onCompleted);
    RunFor(2.0);
    EXPECT_TRUE(events->at(0).Achieved);
    EXPECT_EQ(1, completions);
}

TEST_F(Tweens, ZeroNegativeOrEndlessDurationsFinishAtTheirFirstUpdate) {
    // Before the first frame the unscaled step is 0: a 0 s timer would compute 0 × ∞.
    struct Case {
        const char* name;
        std::shared_ptr<BaseAction> action;
    };
    const Case cases[] = {
        {"timer 0 s", std::make_shared<TimerAction>(0.0f)},
        {"timer -1 s", std::make_shared<TimerAction>(-1.0f)},
        {"fade speed 0", Fade(0.0f, 1.0f, 0.0f)},
        {"fade speed -2", Fade(0.0f, 1.0f, -2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completions = 0;
        c.action->GetQuery().Start(host, onCompleted);
        // No frame is stepped in this loop, so the finish can come from nowhere but the first step
        // inside Start.
        EXPECT_EQ(1, completions) << "completes inside Start";
        EXPECT_EQ(1.0f, c.action->Progress());
    }
    EXPECT_EQ(1.0f, alpha.value);
}

TEST_F(Tweens, TheFirstStepRunsInsideStartAndLaterStepsAtTheEndOfEachFrame) {
    Step(); // a frame has passed: the unscaled step is one frame
    AnimationQuery query = Fade(0.0f, 6.0f, 1.0f)->GetQuery();
    query.Start(host);
    // 6 × 1/60 = 0.1 for the step inside Start; two more frames make three writes and 0.3.
    EXPECT_EQ(1, alpha.writes);
    EXPECT_NEAR(0.1f, alpha.value, 1e-4f);
    Step(2);
    EXPECT_EQ(3, alpha.writes);
    EXPECT_NEAR(0.3f, alpha.value, 1e-4f);
}

TEST_F(Tweens, AnOvershootingCurveStaysBetweenStartAndEnd) {
    // Between 2 and 4 the peaks would give 2 + 2 × 1.6 = 5.2 and 2 - 2 × 0.6 = 0.8; the action
    // holds them at the bounds.
    Engine::KeyframeCurve overshoot({{0.0f, 0.0f}, {0.5f, 1.6f}, {1.0f, 1.0f}});
    Engine::KeyframeCurve undershoot({{0.0f, 0.0f}, {0.5f, -0.6f}, {1.0f, 1.0f}});
    float low = 100.0f;
    float high = -100.0f;
    for (const auto* curve : {&overshoot, &undershoot}) {
        std::make_shared<DynamicFloatAction>(alpha, 2.0f, 4.0f, 1.0f, *curve)->GetQuery().Start(host);
        // The run lasts 60 frames; 70 take it past its end before the next curve uses the same
        // target.
        for (int i = 0; i < 70; ++i) {
            Step();
            low = std::min(low, alpha.value);
            high = std::max(high, alpha.value);
        }
    }
    EXPECT_EQ(2.0f, low);
    EXPECT_EQ(4.0f, high);
}

TEST_F(Tweens, ADestroyedTargetEndsTheQuerySilently) {
    int halfway = 0;
    auto events = std::make_shared<AnimationQuery::ProgressEvents>();
    events->push_back({0.5f, [&] { ++halfway; }});
    AnimationQuery query = Fade(0.0f, 1.0f, 1.0f)->GetQuery(events);
    query.Start(host, onCompleted);
    RunFor(0.2);
    // Drops what was logged up to here, so the check below covers the time after the target is
    // gone.
    LogLines().Clear();
    // At progress 0.2, before the event at 0.5: both it and the completion are then given up with
    // the run.
    Engine::Destroy(&alpha.GetObject());
    RunFor(2.0);
    EXPECT_EQ(0, halfway);
    EXPECT_EQ(0, completions);
    EXPECT_FALSE(query.IsRunning());
    EXPECT_THAT(LogLines().Lines(), ::testing::IsEmpty()) << JoinLines(LogLines());
}

TEST_F(Tweens, StartValuesAreReadAtConstructionAndEndValuesSetByFinish) {
    auto& body = Make("body").AddComponent<PoseTarget>();
    auto move = std::make_shared<MovementAction>(body, Engine::Vector3(10, 0, 0), 1.0f, LinearCurve());
    auto turn = std::make_shared<RotateAction>(body, Engine::Euler(0, 90, 0), 1.0f, LinearCurve());
    auto grow = std::make_shared<ScaleAction>(body, Engine::Vector3(3, 3, 3), 1.0f, LinearCurve());
    body.GetTransform().SetPosition({4, 0, 0}); // after construction: not a start value
    body.GetTransform().SetLocalScale({5, 5, 5});

    AnimationQuery query;
    query.AddToQuery(move).AddToQuery(turn).AddToQuery(grow);
    query.Start(host);
    // Halfway from the values at construction: 0 to 10 gives 5. Read at Start, the path from 4
    // would give 7, and the scale from 5 would give 4.
    RunFor(0.5);
    // One frame is 1/60 of each path.
    EXPECT_NEAR(5.0f, body.GetTransform().Position().x, 0.2f);
    EXPECT_NEAR(45.0f, body.GetTransform().EulerAngles().y, 2.0f);
    EXPECT_NEAR(2.0f, body.GetTransform().LocalScale().x, 0.05f);

    // Sets the ends themselves, whatever progress was reached, hence the much tighter tolerances.
    query.StopWithInstantFinish();
    EXPECT_NEAR(10.0f, body.GetTransform().Position().x, 1e-5f);
    EXPECT_NEAR(90.0f, body.GetTransform().EulerAngles().y, 1e-3f);
    EXPECT_NEAR(3.0f, body.GetTransform().LocalScale().x, 1e-5f);
}

TEST_F(Tweens, AMovementLooksAlongItsPathAndKeepsItsFacingOnVerticalOrEmptySteps) {
    auto& body = Make("body").AddComponent<PoseTarget>();
    body.GetTransform().SetRotation(Engine::Euler(0, 30, 0));
    // Straight up and down on the spot: no direction to face.
    Engine::KeyframeCurve hop({{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}});
    std::make_shared<MovementAction>(body, Engine::Vector3(0, 0, 0), 2.0f, LinearCurve(), hop, true)
        ->GetQuery()
        .Start(host, onCompleted);
    RunFor(1.0);
    ASSERT_EQ(1, completions);
    // Normalizing a step without length would divide by zero and put NaN into the rotation.
    EXPECT_TRUE(Engine::IsFinite(body.GetTransform().Rotation()));
    EXPECT_NEAR(30.0f, body.GetTransform().EulerAngles().y, 1e-3f);

    // Along +x with a hop: faces +x (yaw 90), the height follows the raw progress.
    auto run =
        std::make_shared<MovementAction>(body, Engine::Vector3(6, 0, 0), 1.0f, LinearCurve(), hop, true);
    run->GetQuery().Start(host);
    RunFor(0.5);
    // Half of the 6 units along x, and the top of the hop at its middle key of 2.
    EXPECT_NEAR(3.0f, body.GetTransform().Position().x, 0.2f);
    EXPECT_NEAR(2.0f, body.GetTransform().Position().y, 0.05f);
    EXPECT_NEAR(90.0f, body.GetTransform().EulerAngles().y, 2.0f);
}

} // namespace
} // namespace Halvex::Tests
