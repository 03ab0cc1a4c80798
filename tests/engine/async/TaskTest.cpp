/*
 * Exercises coroutine tasks against a headless world whose frames advance only through Step and
 * RunFor. A test spawns a task, steps the world, then reads local variables that the task wrote
 * through references or pointers. The cases cover delays and eager starts, results and exceptions
 * passing to an awaiter, tasks ending with their owner or a cancelled token, and operations that
 * finish on the next frame. Since tasks write to test locals, each test must run its frames before
 * those locals leave scope.
 */
#include "engine/async/Task.h"

#include "engine/async/Operation.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

class Tasks : public HeadlessWorld {};

// The callback is taken by value, so it lives in the coroutine frame and survives the suspension.
// Variables it captured by reference must still outlast the task.
Engine::Task<> DelayThen(int ms, std::function<void()> then) {
    co_await Engine::Delay(ms);
    then();
}

TEST_F(Tasks, DelayResumesOnTheFirstFrameWhoseRealTimeReachesItAlsoAtTimeScaleZero) {
    // Scale 0 would hold a delay measured in scaled time forever, and 1.5 would end it early, so
    // passing both shows that real time is used.
    for (float scale : {1.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        World().GetClock().SetTimeScale(scale);
        double start = Engine::Time::RealTime();
        double resumedAt = -1;
        Engine::Spawn(DelayThen(1000, [&] { resumedAt = Engine::Time::RealTime(); }));
        RunFor(2.0);
        // Resumption happens on a frame boundary, so it may come up to 1/60 s late. The next check
        // rules out resuming early, apart from rounding.
        EXPECT_NEAR(1.0, resumedAt - start, 1.0 / 60.0 + 1e-9);
        EXPECT_GE(resumedAt - start, 1.0 - 1e-9);
    }
}

TEST_F(Tasks, ZeroDelayWaitsForTheNextFrameAndTasksStartEagerly) {
    std::vector<std::string> seen;
    // The state comes in as a parameter because the closure is a temporary that dies at the end of
    // this statement. Captures read after the delay would dangle, while parameters are kept in the
    // coroutine frame.
    Engine::Spawn([](std::vector<std::string>& seen) -> Engine::Task<> {
        seen.push_back("start");
        co_await Engine::Delay(0);
        seen.push_back("resumed");
    }(seen));
    // No frame has run yet, so "start" can only have been pushed inside Spawn itself.
    EXPECT_THAT(seen, ::testing::ElementsAre("start"));
    Step();
    EXPECT_THAT(seen, ::testing::ElementsAre("start", "resumed"));
}

Engine::Task<int> Answer(int ms) {
    co_await Engine::Delay(ms);
    co_return 42;
}

// Suspends before throwing, so the exception arises in a later frame and not inside the call to
// Spawn.
Engine::Task<int> Failing() {
    co_await Engine::NextFrame();
    throw std::runtime_error("load failed");
}

TEST_F(Tasks, ResultsAndExceptionsReachTheAwaiter) {
    int got = 0;
    std::string caught;
    Engine::Spawn([](int& got, std::string& caught) -> Engine::Task<> {
        got = co_await Answer(100);
        try {
            co_await Failing();
        } catch (const std::exception& e) {
            caught = e.what();
        }
    }(got, caught));
    RunFor(0.5);
    EXPECT_EQ(42, got);
    EXPECT_EQ("load failed", caught);
    // The awaiting coroutine handled the exception, so it must not also be reported as an
    // unhandled task failure.
    EXPECT_EQ(0, LogLines().CountContaining("load failed", Engine::LogLevel::Error));
}

TEST_F(Tasks, FireAndForgetFailureIsLoggedOnceAndTheFrameGoesOn) {
    int frames = 0;
    struct Counter : Engine::Component {
        int* frames;
        void OnUpdate() override { ++*frames; }
    };
    // The pointer has to be set before the first step, since OnUpdate dereferences it without a
    // check.
    Make("counter").AddComponent<Counter>().frames = &frames;
    Engine::Spawn(Failing());
    Step(5);
    EXPECT_EQ(5, frames);
    EXPECT_EQ(1, LogLines().CountContaining("load failed", Engine::LogLevel::Error));
}

/// A component whose member coroutine touches its own fields after a delay.
class Owner : public Engine::Component {
public:
    int* afterDelay = nullptr;
    Engine::Task<> Wait(int ms) {
        co_await Engine::Delay(ms);
        ++*afterDelay; // would touch freed memory if the task outlived its owner
    }
    // The counter is a parameter and so sits in the coroutine frame. After Unbind the body reads
    // no member, which lets it continue once the component is gone.
    Engine::Task<> WaitUnbound(int ms, int* counter) {
        co_await Engine::Unbind();
        co_await Engine::Delay(ms);
        ++*counter;
    }
};

TEST_F(Tasks, BoundTaskEndsSilentlyWhenItsOwnerIsDestroyedDuringADelay) {
    int resumed = 0;
    int chained = 0;
    auto& owner = Make("owner").AddComponent<Owner>();
    owner.afterDelay = &resumed;
    Engine::Spawn(owner.Wait(500));
    // A task awaiting the bound one ends with it.
    Engine::Spawn([](int& chained, Owner& o) -> Engine::Task<> {
        co_await o.Wait(500);
        ++chained;
    }(chained, owner));
    // One frame passes first, so the owner is destroyed while both 500 ms delays are under way.
    // The 1.0 s run then goes well past the moment they would have ended.
    Step();
    Engine::Destroy(&owner.GetObject());
    RunFor(1.0);
    EXPECT_EQ(0, resumed);
    EXPECT_EQ(0, chained);
    // Zero pending tasks shows that both coroutines were dropped, not merely left suspended.
    EXPECT_EQ(0, World().GetScheduler().PendingTaskCount());
    EXPECT_TRUE(LogLines().Lines().empty());
}

TEST_F(Tasks, UnboundTailRunsOnAfterItsObjectIsGone) {
    int tail = 0;
    auto& owner = Make("owner").AddComponent<Owner>();
    Engine::Spawn(owner.WaitUnbound(100, &tail));
    Engine::Destroy(&owner.GetObject());
    RunFor(0.5);
    EXPECT_EQ(1, tail);
}

TEST_F(Tasks, HandlesReadEmptyInContinuationsAfterTheirTargetIsDestroyed) {
    auto& obj = Make("target");
    Engine::Ref<Engine::Object> ref(&obj);
    bool emptyInTask = false;
    Engine::Spawn([](Engine::Ref<Engine::Object>& ref, bool& emptyInTask) -> Engine::Task<> {
        co_await Engine::Delay(100);
        emptyInTask = !ref;
    }(ref, emptyInTask));
    Engine::Destroy(&obj);
    RunFor(0.5);
    EXPECT_TRUE(emptyInTask);
}

// The first delay ends at 1.0 s and the second is due at 2.0 s. Cancelling at 1.5 s falls between
// them, and running on to 3.5 s would expose a second whistle.
TEST_F(Tasks, CancelledTokenEndsTheTaskAtItsNextResumption) {
    Engine::CancellationSource match;
    int whistles = 0;
    Engine::Spawn([](Engine::CancellationToken token, int& whistles) -> Engine::Task<> {
        co_await Engine::Delay(1000, token);
        ++whistles;
        co_await Engine::Delay(1000, token);
        ++whistles;
    }(match.Token(), whistles));
    RunFor(1.5);
    match.Cancel();
    RunFor(2.0);
    EXPECT_EQ(1, whistles);
    EXPECT_EQ(0, World().GetScheduler().PendingTaskCount());
}

TEST_F(Tasks, OperationsCompleteOneFrameLaterInRequestOrder) {
    std::vector<std::string> order;
    auto first = Engine::StartOperation<int>([&] {
        order.push_back("first");
        return 1;
    });
    // The return type is spelled out because a body that only throws would be deduced as returning
    // void.
    auto second = Engine::StartOperation<int>([&]() -> int {
        order.push_back("second");
        throw std::runtime_error("asset not found: x");
    });
    EXPECT_FALSE(first->IsDone());
    std::string error;
    int value = 0;
    // Both operations are copied into the coroutine frame. One Step must finish them and carry the
    // task through both awaits.
    Engine::Spawn([](auto first, auto second, int& value, std::string& error) -> Engine::Task<> {
        value = co_await first;
        try {
            co_await second;
        } catch (const std::exception& e) {
            error = e.what();
        }
    }(first, second, value, error));
    Step();
    EXPECT_THAT(order, ::testing::ElementsAre("first", "second"));
    EXPECT_EQ(1, value);
    EXPECT_EQ("asset not found: x", error);
}

} // namespace
} // namespace Halvex::Tests
