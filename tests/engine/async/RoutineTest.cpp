/*
 * Checks how routines and delayed calls behave while a headless world is stepped frame by frame. A
 * test starts coroutines on a host component, moves time on with Step or RunFor, then compares
 * counters or lists that the coroutines changed through references. Those references point at
 * locals of the test body, so frames may only run while the locals are alive. Counts from Ticker
 * include the step that runs inside StartRoutine, before a frame has passed.
 */
#include "engine/async/Operation.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"

#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

class Host : public Engine::Component {};

/// Counts the steps of a routine that waits with `wait` between steps.
template <class Wait> Engine::Routine Ticker(int& steps, Wait wait) {
    // The count goes up before the wait, so it equals one plus the number of resumes. The loop has
    // no exit: a ticker goes on until it is stopped or its host takes it down. The wait is a
    // by-value parameter, so it lives in the coroutine frame and can be awaited again each round.
    for (;;) {
        ++steps;
        co_await wait;
    }
}

class Routines : public HeadlessWorld {
protected:
    // The base class is constructed before this member, so Make already works in the initializer.
    Host& host = Make("host").AddComponent<Host>();
};

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
    int steps = 0;
    host.StartRoutine(Ticker(steps, Engine::WaitForNextFrame{}));
    EXPECT_EQ(1, steps);
    Step(3);
    // One step from the start plus one for each of the three frames.
    EXPECT_EQ(4, steps);
}

// Ended routines leave their bookkeeping and frames for the next starts to reuse.
TEST_F(Routines, ARoutineStartedAfterOthersEndedRunsLikeAFreshOne) {
    int first = 0;
    int second = 0;
    auto a = host.StartRoutine(Ticker(first, Engine::WaitForNextFrame{}));
    auto b = host.StartRoutine(Ticker(second, Engine::WaitForSeconds{0.1f}));
    // One frame is shorter than 0.1 seconds, so the first ticker reaches 2 while the second is
    // still waiting at 1.
    Step();
    host.StopRoutine(a);
    host.StopRoutine(b);
    Step(); // the ended ones are swept
    int later = 0;
    int latest = 0;
    auto c = host.StartRoutine(Ticker(later, Engine::WaitForNextFrame{}));
    auto d = host.StartRoutine(Ticker(latest, Engine::WaitForNextFrame{}));
    // Matters if the new routines took over the old bookkeeping: a handle matched by its place
    // alone would now stop c or d.
    host.StopRoutine(a); // an ended routine's handle stops nothing new
    host.StopRoutine(b);
    EXPECT_TRUE(World().GetScheduler().IsRoutineRunning(c));
    EXPECT_TRUE(World().GetScheduler().IsRoutineRunning(d));
    EXPECT_FALSE(World().GetScheduler().IsRoutineRunning(a));
    Step(3);
    EXPECT_EQ(4, later);
    EXPECT_EQ(4, latest);
    EXPECT_EQ(2, first);
    EXPECT_EQ(1, second);
    EXPECT_EQ(2, World().GetScheduler().RoutineCount());
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsRun) {
    struct Case {
        float timeScale;
        int scaledSteps; // WaitForSeconds(0.5) over 2 real seconds
        int realSteps;   // WaitForSecondsRealtime(0.5) over 2 real seconds
    };
    // A count is 1 plus the elapsed time divided by 0.5. At scale 1.5, two real seconds are three
    // game seconds, giving 1 + 6 = 7 scaled steps, while the real-time count stays at 1 + 4 = 5.
    // At scale 0 just the starting step is left.
    const Case cases[] = {{1.0f, 5, 5}, {1.5f, 7, 5}, {0.0f, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        World().GetClock().SetTimeScale(c.timeScale);
        int scaled = 0;
        int real = 0;
        auto a = host.StartRoutine(Ticker(scaled, Engine::WaitForSeconds{0.5f}));
        auto b = host.StartRoutine(Ticker(real, Engine::WaitForSecondsRealtime{0.5f}));
        RunFor(2.0);
        EXPECT_EQ(c.scaledSteps, scaled);
        EXPECT_EQ(c.realSteps, real);
        // Both tickers hold references to this pass's counters, so they must be stopped before the
        // next pass runs frames.
        host.StopRoutine(a);
        host.StopRoutine(b);
    }
}

TEST_F(Routines, DieWithTheirHostObjectButNotWithADisabledComponent) {
    int disabledSteps = 0;
    int deactivatedSteps = 0;
    int destroyedSteps = 0;
    auto& other = Make("other").AddComponent<Host>();
    auto& doomed = Make("doomed").AddComponent<Host>();
    host.StartRoutine(Ticker(disabledSteps, Engine::WaitForNextFrame{}));
    other.StartRoutine(Ticker(deactivatedSteps, Engine::WaitForNextFrame{}));
    doomed.StartRoutine(Ticker(destroyedSteps, Engine::WaitForNextFrame{}));

    host.SetEnabled(false);
    other.GetObject().SetActive(false);
    Engine::Destroy(&doomed.GetObject());
    Step(3);
    other.GetObject().SetActive(true); // reactivating does not bring a routine back
    Step(2);

    // Disabling the component costs nothing: 1 at the start, then 3 and 2 frames. The other two
    // hosts lost their routines before the first of those frames, so they stay at 1.
    EXPECT_EQ(6, disabledSteps);
    EXPECT_EQ(1, deactivatedSteps);
    EXPECT_EQ(1, destroyedSteps);
    EXPECT_EQ(1, World().GetScheduler().RoutineCount());
}

TEST_F(Routines, StartingOnAnInactiveHostStartsNothing) {
    host.SetEnabled(false);
    int steps = 0;
    // Ticker is called before StartRoutine can refuse, so zero steps also shows that creating a
    // routine runs none of its body. A disabled component keeps the routines it has but cannot
    // start new ones.
    auto handle = host.StartRoutine(Ticker(steps, Engine::WaitForNextFrame{}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(0, steps);
    EXPECT_EQ(1, LogLines().CountContaining("Cannot start a routine", Engine::LogLevel::Warning));
}

TEST_F(Routines, DueRoutinesResumeInStartOrder) {
    std::vector<int> order;
    // The coroutine reaches order through the closure, so writer must outlive the frames run
    // below; id is a parameter and sits in the coroutine frame.
    auto writer = [&order](int id) -> Engine::Routine {
        for (;;) {
            co_await Engine::WaitForSeconds{0.1f};
            order.push_back(id);
        }
    };
    host.StartRoutine(writer(1));
    host.StartRoutine(writer(2));
    // Long enough for one wait of 0.1 seconds and too short for a second, so each id is written
    // once.
    RunFor(0.12);
    EXPECT_THAT(order, ::testing::ElementsAre(1, 2));
}

TEST_F(Routines, ExceptionEndsOnlyThatRoutine) {
    int survivor = 0;
    host.StartRoutine([]() -> Engine::Routine {
        // The wait moves the throw out of StartRoutine and into a later frame, where the scheduler
        // has to deal with it while the survivor is also due.
        co_await Engine::WaitForNextFrame{};
        throw std::runtime_error("boom");
    }());
    host.StartRoutine(Ticker(survivor, Engine::WaitForNextFrame{}));
    Step(3);
    EXPECT_EQ(4, survivor);
    EXPECT_EQ(1, LogLines().CountContaining("boom", Engine::LogLevel::Error));
    EXPECT_EQ(1, World().GetScheduler().RoutineCount());
}

TEST_F(Routines, WaitsForAnotherRoutineAndAPredicate) {
    bool flag = false;
    std::vector<std::string> seen;
    // Coroutine lambdas capture nothing: the closure dies before the coroutine does, so the
    // state travels in parameters, which live in the coroutine frame.
    auto inner = [](std::vector<std::string>& seen) -> Engine::Routine {
        co_await Engine::WaitForSeconds{0.2f};
        seen.push_back("inner done");
    };
    host.StartRoutine(
        [](Host& host, std::vector<std::string>& seen, bool& flag, auto inner) -> Engine::Routine {
            // Awaiting the handle holds the outer routine until the inner one ends, at about 0.2
            // seconds. It then stops at the predicate for the rest of the 0.5 seconds, as flag is
            // still false.
            co_await host.StartRoutine(inner(seen));
            seen.push_back("after inner");
            co_await Engine::WaitUntil{[&flag] { return flag; }};
            seen.push_back("after flag");
        }(host, seen, flag, inner));
    RunFor(0.5);
    EXPECT_THAT(seen, ::testing::ElementsAre("inner done", "after inner"));
    flag = true;
    Step();
    EXPECT_THAT(seen, ::testing::ElementsAre("inner done", "after inner", "after flag"));
}

TEST_F(Routines, DelayedCallsRunOnceOnGameTimeAndCanBeCancelled) {
    int shown = 0;
    int hidden = 0;
    host.CallLater("hide", 1.0f, [&] { ++hidden; });
    host.CallLater("show", 0.5f, [&] { ++shown; });
    // Cancels the call pending under this name and no other. The same name can be used again at
    // once: hidden would end at 2 if the cancel did nothing, and at 0 if it also blocked the later
    // call.
    host.CancelCalls("hide");
    host.CallLater("hide", 1.0f, [&] { ++hidden; });
    RunFor(2.0);
    EXPECT_EQ(1, shown);
    EXPECT_EQ(1, hidden);
}

TEST_F(Routines, DelayedCallsDieWhenTheirHostIsDeactivatedAndStayDeadWhenItComesBack) {
    int hidden = 0;
    host.CallLater("hide", 0.5f, [&] { ++hidden; });
    // No frame runs between the two SetActive calls, so the pending call has to be dropped by the
    // deactivation itself; a check made at the next frame would find the host active again.
    host.GetObject().SetActive(false);
    host.GetObject().SetActive(true);
    RunFor(1.0);
    EXPECT_EQ(0, hidden);
    host.CallLater("hide", 0.5f, [&] { ++hidden; });
    RunFor(1.0);
    EXPECT_EQ(1, hidden) << "a call made after the reactivation runs";
}

// The shared_ptr is taken by value, so the coroutine frame keeps the operation alive while it
// waits. The routine awaits the operation itself, whereas the task below awaits the pointer.
Engine::Routine AwaitOperation(std::shared_ptr<Engine::Operation<int>> op, std::vector<std::string>& seen) {
    co_await *op;
    seen.push_back("routine");
}

Engine::Task<> AwaitOperationInATask(std::shared_ptr<Engine::Operation<int>> op, std::vector<std::string>& seen) {
    co_await op;
    seen.push_back("task");
}

TEST_F(Routines, ARoutineAwaitingAnOperationResumesInTheFrameATaskAwaitingItDoes) {
    std::vector<std::string> seen;
    auto op = Engine::StartOperation<int>([] { return 1; });
    host.StartRoutine(AwaitOperation(op, seen));
    Engine::Spawn(AwaitOperationInATask(op, seen));
    Step();
    EXPECT_TRUE(op->IsDone());
    // One Step must serve both waiters; their order within that frame is left open.
    EXPECT_THAT(seen, ::testing::UnorderedElementsAre("routine", "task"));
}

} // namespace
} // namespace Halvex::Tests
