/*
 * Checks when animation events fire and who receives them. Most tests write a clip with events,
 * play it through a small controller, step the world and read what the fixture's recorder
 * collected. The clock's frame step and time scale decide how far the playhead moves in a frame,
 * and an event fires in the frame whose movement crosses it. The rest covers states left early,
 * handlers that destroy or throw, and direct dispatches nested in one another.
 */
#include "tests/engine/animation/AnimationFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::AnimatorController;

/// One state playing "Clips/Kick" with events given by the test.
std::string OneStateController(const std::string& clip) {
    // The clip path is pasted in unescaped. With no parameters and no transitions nothing can
    // leave the state, so the clip's own length and looping decide how often an event is crossed.
    return R"({"$type": "AnimatorController", "parameters": [],
               "layers": [{"name": "Base", "states": [{"name": "Kick", "clip": {"$ref": ")" +
           clip + R"("}}]}]})";
}

// A clip with one event, the length of a frame in seconds, and the frames in which the event must
// fire. Frames count from 1, and one that fires the event several times is listed that often.
struct EventCase {
    float clipLength;
    bool loop;
    float eventTime; // normalised
    double frameStep;
    std::vector<std::uint64_t> frames; // frames the event fires in, over the first `run` frames
    // Long enough to run past the last expected firing, so that an extra one would show up.
    int run;
};

class EventTimingTest : public AnimationTest, public ::testing::WithParamInterface<EventCase> {};

// The event time is a fraction of the clip, so it fires in the first frame whose end reaches
// eventTime * clipLength seconds.
TEST_P(EventTimingTest, FiresOnceAtTheFrameThatCrossesIt) {
    const EventCase c = GetParam();
    // Set before the first step, so that every frame of the run has the same length.
    World().GetClock().SetFrameStep(c.frameStep);
    WriteSpineClip("Kick", c.clipLength, c.loop, 0, 10,
                   R"([{"normalizedTime": )" + std::to_string(c.eventTime) + R"(, "function": "Hit"}])");
    auto controller = Load<AnimatorController>("Kick", OneStateController("Clips/Kick"));
    ASSERT_TRUE(controller);
    MakeRig("Player", controller);

    Step(c.run);

    std::vector<std::uint64_t> fired;
    for (const auto& call : Recorder().calls) {
        fired.push_back(call.frame);
    }
    // Comparing whole lists checks the number of firings as well as their frames, so a missed or
    // doubled event fails too.
    EXPECT_EQ(c.frames, fired) << JoinLines(LogLines());
}

// In the last row the event lies at 0.125 s of a 0.5 s loop and a frame takes 1.2 s. Frame 1
// crosses 0.125, 0.625 and 1.125 s, frame 2 ends at 2.4 s and crosses 1.625 and 2.125 s: three
// firings, then two. In the row before it 90 frames make 1.5 s, so the crossing at 1.625 s is not
// reached.
INSTANTIATE_TEST_SUITE_P(
    Table, EventTimingTest,
    ::testing::Values(
        // A kick's contact frame at 1/60 s: 0.38 of 0.9 s is 0.342 s, crossed in frame 21.
        EventCase{0.9f, false, 0.38f, 1.0 / 60.0, {21}, 120},
        // Landing exactly on the event time fires it.
        EventCase{1.0f, false, 0.5f, 0.25, {2}, 8},
        // One long frame that jumps past the event fires it once.
        EventCase{1.0f, false, 0.3f, 0.5, {1}, 6}, EventCase{2.0f, false, 0.9f, 1.0, {2}, 5},
        // At the very start and at the very end of a clip that does not loop.
        EventCase{1.0f, false, 0.0f, 1.0 / 60.0, {1}, 90}, EventCase{0.5f, false, 1.0f, 1.0 / 60.0, {30}, 90},
        // A looping clip fires once per loop: 0.25 of 0.5 s at 0.125 s, 0.625 s, 1.125 s ...
        EventCase{0.5f, true, 0.25f, 1.0 / 60.0, {8, 38, 68}, 90},
        // ... and once for each loop a long frame crosses.
        EventCase{0.5f, true, 0.25f, 1.2, {1, 1, 1, 2, 2}, 2}));

TEST_F(AnimationTest, TimeScaleZeroFreezesStatesAndEvents) {
    WriteSpineClip("Kick", 1.0f, false, 0, 90, R"([{"normalizedTime": 0.5, "function": "Hit"}])");
    auto& animator = MakeRig("Player", Load<AnimatorController>("Kick", OneStateController("Clips/Kick")));
    // Stops short of the event at 0.5 s, so the event is still to come when time freezes.
    Step(20);
    const float time = animator.CurrentState(0).normalizedTime;
    const Engine::Quaternion spine = Bone(animator, Engine::HumanBone::Spine)->GetTransform().LocalRotation();

    Engine::Time::SetTimeScale(0.0f);
    Step(60);
    // Compared exactly, without a tolerance: a frozen frame must add nothing at all to the time or
    // the pose.
    EXPECT_EQ(time, animator.CurrentState(0).normalizedTime);
    EXPECT_EQ(spine, Bone(animator, Engine::HumanBone::Spine)->GetTransform().LocalRotation());
    EXPECT_TRUE(Recorder().calls.empty());

    Engine::Time::SetTimeScale(1.0f);
    Step(20);
    // The event was neither lost nor fired twice by the pause.
    EXPECT_EQ(1, Recorder().Count("Hit"));
}

TEST_F(AnimationTest, AnUnscaledAnimatorRunsAtTimeScaleZero) {
    WriteSpineClip("Kick", 1.0f, false, 0, 90, R"([{"normalizedTime": 0.5, "function": "Hit"}])");
    auto& animator = MakeRig("Player", Load<AnimatorController>("Kick", OneStateController("Clips/Kick")));
    // Without this the animator would stand still as in the test above, and the event would not
    // come.
    animator.SetUpdateMode(Engine::AnimatorUpdateMode::Unscaled);
    Engine::Time::SetTimeScale(0.0f);
    Step(31);
    EXPECT_EQ(1, Recorder().Count("Hit"));
}

/// A kick state that a trigger can leave early, with a cross-fade of `duration` seconds.
class LeavingTest : public AnimationTest {
protected:
    // Kick has no exit time, so only the Stop trigger leaves it. Idle has no events, so every
    // recorded Hit comes from Kick. A duration of 0 switches at once, a longer one keeps Kick
    // playing as the source of the fade.
    Engine::Animator& Build(float duration) {
        WriteSpineClip("Kick", 1.0f, false, 0, 90, R"([{"normalizedTime": 0.5, "function": "Hit"}])");
        WriteSpineClip("Idle", 1.0f, true, 0, 0);
        auto controller = Load<AnimatorController>("Leave", R"({"$type": "AnimatorController",
            "parameters": [{"name": "Stop", "type": "Trigger"}],
            "layers": [{"name": "Base", "states": [
                {"name": "Kick", "clip": {"$ref": "Clips/Kick"},
                 "transitions": [{"destination": "Idle", "duration": )" +
                                                                std::to_string(duration) + R"(,
                                  "conditions": [{"parameter": "Stop", "mode": "If"}]}]},
                {"name": "Idle", "clip": {"$ref": "Clips/Idle"}}]}]})");
        return MakeRig("Player", controller);
    }
};

TEST_F(LeavingTest, AStateLeftBeforeTheEventNeverFiresIt) {
    Engine::Animator& animator = Build(0.0f);
    Step(12);
    ASSERT_TRUE(animator.SetTrigger("Stop"));
    // Far more frames than Kick would have needed to reach its event, had it gone on playing.
    Step(120);
    EXPECT_TRUE(Recorder().calls.empty());
    EXPECT_TRUE(animator.CurrentState(0).IsName("Idle"));
}

// The fade lasts 0.5 s and starts after Kick has already run for a while, so it is still under way
// when Kick reaches its event at 0.5 s.
TEST_F(LeavingTest, TheSourceOfACrossFadeKeepsFiringUntilTheFadeEnds) {
    Engine::Animator& animator = Build(0.5f);
    Step(12);
    ASSERT_TRUE(animator.SetTrigger("Stop"));
    // The trigger is only taken up by the next step, so the fade can be seen after it.
    Step(1);
    ASSERT_TRUE(animator.IsInTransition(0));
    Step(120);
    EXPECT_EQ(1, Recorder().Count("Hit"));
}

TEST_F(AnimationTest, AnEventNobodyHandlesWarnsOncePerAnimator) {
    WriteSpineClip("Loop", 0.25f, true, 0, 10, R"([{"normalizedTime": 0.5, "function": "Nobody"}])");
    auto& animator = MakeRig("Player", Load<AnimatorController>("Loop", OneStateController("Clips/Loop")));
    (void)animator;
    // The clip loops every 0.25 s, so the event is crossed again and again, but only the first
    // crossing may warn.
    Step(60);
    EXPECT_EQ(1, LogLines().CountContaining("nothing handles the animation event \"Nobody\"",
                                            Engine::LogLevel::Warning));
}

// The clip lists its events out of order, at 0.6, 0.2 and 0.4. One frame of 1 s crosses all three,
// so they must arrive sorted by time: int 1, Other, int 2.
TEST_F(AnimationTest, EventsOfOneFrameFireInTheOrderTheyAreCrossedAndCarryTheirArguments) {
    WriteSpineClip("Kick", 1.0f, false, 0, 10,
                   R"([{"normalizedTime": 0.6, "function": "Hit", "int": 2},
                       {"normalizedTime": 0.2, "function": "Hit", "int": 1},
                       {"normalizedTime": 0.4, "function": "Other"}])");
    World().GetClock().SetFrameStep(1.0);
    MakeRig("Player", Load<AnimatorController>("Kick", OneStateController("Clips/Kick")));
    Step(1);
    // Must stop the test on failure, as the lines below index the list.
    ASSERT_EQ(3u, Recorder().calls.size());
    EXPECT_EQ(1, Recorder().calls[0].intParameter);
    EXPECT_EQ("Other", Recorder().calls[1].function);
    EXPECT_EQ(2, Recorder().calls[2].intParameter);
}

TEST_F(AnimationTest, AHandlerThatDestroysItsObjectEndsTheAnimatorsFrame) {
    WriteSpineClip(
        "Kick", 1.0f, false, 0, 10,
        R"([{"normalizedTime": 0.2, "function": "Hit"}, {"normalizedTime": 0.4, "function": "Hit"}])");
    // Both events fall into the first frame, so the second is already due when the first handler
    // destroys the model.
    World().GetClock().SetFrameStep(1.0);
    auto& animator = MakeRig("Player", Load<AnimatorController>("Kick", OneStateController("Clips/Kick")));
    Engine::Object* model = &animator.GetObject();
    int calls = 0;
    Recorder().onHit = [model, &calls](const Engine::AnimationEvent&) {
        ++calls;
        Engine::Destroy(model);
    };
    // The later frames show that the destroyed animator does not fire the second event afterwards
    // either.
    Step(3);
    EXPECT_EQ(1, calls);
}

// A dispatch's lists are kept for the next one: a later dispatch to another object must reach
// only that object's handlers, and one made from inside a handler must not cut the outer short.
TEST_F(AnimationTest, EachDispatchReachesOnlyItsObjectAlsoAfterOrInsideAnother) {
    Engine::Object& first = Make("first");
    auto& a1 = first.AddComponent<EventRecorder>();
    auto& a2 = first.AddComponent<EventRecorder>();
    Engine::Object& second = Make("second");
    auto& b = second.AddComponent<EventRecorder>();
    Engine::AnimationEvent hit;
    hit.function = "Hit";

    // Dispatch returns the number of handlers it reached: two on the first object, one on the
    // second.
    EXPECT_EQ(2, Engine::AnimationEventHandlers::Dispatch(first, hit));
    EXPECT_EQ(1, Engine::AnimationEventHandlers::Dispatch(second, hit));
    EXPECT_EQ(1u, a1.calls.size());
    EXPECT_EQ(1u, a2.calls.size());
    EXPECT_EQ(1u, b.calls.size());

    Engine::AnimationEvent other;
    other.function = "Other";
    // Only a1 starts the inner dispatch, while the outer one is still running. It goes to another
    // object with another function, so a mix-up of the two lists would show as an Other in a2 or a
    // missing Hit.
    a1.onHit = [&second, &other](const Engine::AnimationEvent&) {
        Engine::AnimationEventHandlers::Dispatch(second, other);
    };
    EXPECT_EQ(2, Engine::AnimationEventHandlers::Dispatch(first, hit));
    // One Hit from the first dispatch and one from this one.
    EXPECT_EQ(2u, a2.calls.size()) << "the outer dispatch goes on after the inner one";
    EXPECT_EQ(1, b.Count("Other"));
    EXPECT_EQ(0, a2.Count("Other"));
}

TEST_F(AnimationTest, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    WriteSpineClip(
        "Kick", 1.0f, false, 0, 10,
        R"([{"normalizedTime": 0.2, "function": "Hit"}, {"normalizedTime": 0.4, "function": "Other"}])");
    World().GetClock().SetFrameStep(1.0);
    MakeRig("Player", Load<AnimatorController>("Kick", OneStateController("Clips/Kick")));
    // The exception must not leave the step. It ends up in the log with the function, the object
    // and its text, and the event at 0.4 of the same frame still fires.
    Recorder().onHit = [](const Engine::AnimationEvent&) { throw std::runtime_error("boom"); };
    Step(1);
    EXPECT_EQ(
        1, LogLines().CountContaining("animation event Hit on Player threw: boom", Engine::LogLevel::Error));
    EXPECT_EQ(1, Recorder().Count("Other"));
}

} // namespace
} // namespace Halvex::Tests
