/*
 * Steps an Animator frame by frame and checks when it changes state. The first part builds a
 * two-state controller for each table row and asks only which state one condition leads to. The
 * second runs a shared machine with a trigger, a gated exit time and a second layer, and reads
 * back the current state, the next state and the transition between them. Parameters are set
 * before a Step and their effect is read after it, so the step counts are part of what is
 * asserted; the expected times take a frame as 1/60 s.
 */
#include "tests/engine/animation/AnimationFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Animator;
using Engine::AnimatorController;

// Pasted unchanged into the controller's JSON, so it has to stay a complete array. No parameter is
// given a starting value here: rows with an empty set-up run on the defaults, which behave as 0
// for numbers and unset for the other two.
const char* PARAMETERS = R"([{"name": "F", "type": "Float"}, {"name": "I", "type": "Int"},
                             {"name": "B", "type": "Bool"}, {"name": "T", "type": "Trigger"}])";

struct ConditionCase {
    const char* condition; // JSON of one condition
    // The text before "=" picks the setter and the rest goes through std::stof or std::stoi, which
    // throw on text that does not start with a number. Text matching no branch sets nothing.
    const char* setUp;     // "F=0.7", "I=2", "B", "T" or ""
    bool taken;
};

class ConditionTest : public AnimationTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, TakesTheTransitionWhenTheConditionHolds) {
    const ConditionCase c = GetParam();
    WriteSpineClip("A", 1.0f, true, 0, 0);
    WriteSpineClip("B", 1.0f, true, 0, 0);
    // The row's condition becomes the only element of "conditions". A duration of 0 leaves no
    // cross-fade to wait for, so the current state's name alone tells whether the transition was
    // taken. The layer names no default state; the rows expecting A rely on it starting in the
    // first one listed.
    auto controller =
        Load<AnimatorController>("Cond", std::string(R"({"$type": "AnimatorController", "parameters": )") +
                                             PARAMETERS + R"(, "layers": [{"name": "Base", "states": [
            {"name": "A", "clip": {"$ref": "Clips/A"}, "transitions": [
                {"name": "AToB", "destination": "B", "duration": 0, "conditions": [)" +
                                             c.condition + R"(]}]},
            {"name": "B", "clip": {"$ref": "Clips/B"}}]}]})");
    ASSERT_TRUE(controller) << JoinLines(LogLines());
    Animator& a = MakeRig("Player", controller);
    const std::string setUp = c.setUp;
    if (setUp.rfind("F=", 0) == 0) {
        a.SetFloat("F", std::stof(setUp.substr(2)));
    } else if (setUp.rfind("I=", 0) == 0) {
        a.SetInt("I", std::stoi(setUp.substr(2)));
    } else if (setUp == "B") {
        a.SetBool("B", true);
    } else if (setUp == "T") {
        a.SetTrigger("T");
    }
    // B has no transition out, so one taken in either of the two frames still shows afterwards.
    Step(2);
    EXPECT_EQ(c.taken ? "B" : "A", a.CurrentStateName(0));
}

// The rows that set a value equal to the threshold pin the comparisons as strict: F=0.5 is not
// Greater than 0.5, and I=2 is not Greater than 2. The Less row with no set-up passes because an
// unset F counts as 0, below 0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, ConditionTest,
    ::testing::Values(
        ConditionCase{R"({"parameter": "F", "mode": "Greater", "threshold": 0.5})", "F=0.7", true},
        ConditionCase{R"({"parameter": "F", "mode": "Greater", "threshold": 0.5})", "F=0.5", false},
        ConditionCase{R"({"parameter": "F", "mode": "Less", "threshold": 0.5})", "F=0.2", true},
        ConditionCase{R"({"parameter": "F", "mode": "Less", "threshold": 0.5})", "", true},
        ConditionCase{R"({"parameter": "I", "mode": "Equals", "threshold": 2})", "I=2", true},
        ConditionCase{R"({"parameter": "I", "mode": "Equals", "threshold": 2})", "I=3", false},
        ConditionCase{R"({"parameter": "I", "mode": "NotEqual", "threshold": 2})", "I=3", true},
        ConditionCase{R"({"parameter": "I", "mode": "Greater", "threshold": 2})", "I=2", false},
        ConditionCase{R"({"parameter": "I", "mode": "Less", "threshold": 2})", "I=1", true},
        ConditionCase{R"({"parameter": "B", "mode": "If"})", "B", true},
        ConditionCase{R"({"parameter": "B", "mode": "If"})", "", false},
        ConditionCase{R"({"parameter": "B", "mode": "IfNot"})", "", true},
        ConditionCase{R"({"parameter": "T", "mode": "If"})", "T", true},
        ConditionCase{R"({"parameter": "T", "mode": "If"})", "", false}));

/// Kick (1 s, not looping) leaves for Run at exit time 0.5 with a 0.25 s cross-fade; a trigger
/// "Kick" brings it back from anywhere through the transition "KickTransition".
class StateMachineTest : public AnimationTest {
protected:
    // Kick lasts 1 s, so its normalized time reads as seconds and exit time 0.5 falls at 0.5 s.
    // With Stay unset its IfNot condition holds, and Kick leaves by itself unless a test sets
    // Stay. Upper has weight 0 and a state without a clip: it is there to be addressed, not to
    // move bones.
    void SetUp() override {
        WriteSpineClip("Kick", 1.0f, false, 0, 90);
        WriteSpineClip("Run", 0.5f, true, 0, 0);
        controller_ = Load<AnimatorController>("Machine", R"({"$type": "AnimatorController",
            "parameters": [{"name": "Kick", "type": "Trigger"}, {"name": "Stay", "type": "Bool"}],
            "layers": [{"name": "Base", "defaultState": "Run", "states": [
                {"name": "Run", "clip": {"$ref": "Clips/Run"}},
                {"name": "Kick", "clip": {"$ref": "Clips/Kick"}, "transitions": [
                    {"destination": "Run", "hasExitTime": true, "exitTime": 0.5, "duration": 0.25,
                     "conditions": [{"parameter": "Stay", "mode": "IfNot"}]}]}],
                "anyStateTransitions": [{"name": "KickTransition", "destination": "Kick", "duration": 0.1,
                                         "conditions": [{"parameter": "Kick", "mode": "If"}]}]},
                {"name": "Upper", "defaultWeight": 0, "states": [{"name": "Cheer"}]}]})");
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use
        // animator_ without checking it for null.
        ASSERT_TRUE(controller_) << JoinLines(LogLines());
        animator_ = &MakeRig("Player", controller_);
    }

    std::shared_ptr<AnimatorController> controller_;
    Animator* animator_ = nullptr;
};

TEST_F(StateMachineTest, ATriggerCrossFadesIntoItsStateUnderTheTransitionsName) {
    Animator& a = *animator_;
    Step(1);
    ASSERT_TRUE(a.SetTrigger("Kick"));
    Step(1);
    EXPECT_FALSE(a.GetBool("Kick")) << "taken, so consumed";
    ASSERT_TRUE(a.IsInTransition(0));
    EXPECT_EQ(Animator::Hash("Run"), a.CurrentState(0).fullPathHash) << "the source, during the fade";
    EXPECT_EQ(Animator::Hash("Run"), a.CurrentStateFullPathHash(0));
    EXPECT_EQ(Animator::Hash("Kick"), a.NextState(0).fullPathHash);
    EXPECT_TRUE(a.CurrentTransition(0).IsName("KickTransition"));
    EXPECT_EQ("KickTransition", a.CurrentTransitionName(0));
    // The frame that takes the transition also advances it: 1/60 s of a 0.1 s fade is 1/6.
    EXPECT_NEAR(1.0f / 6.0f, a.CurrentTransition(0).normalizedTime, 1e-4f);

    Step(6); // 0.1 s after it started
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_EQ(Animator::Hash("Kick"), a.CurrentState(0).fullPathHash);
    EXPECT_EQ(Animator::Hash("Kick"), a.CurrentStateFullPathHash(0));
    // Zero stands for no transition here, but an unnamed transition reports zero as well, so only
    // IsInTransition tells the two apart.
    EXPECT_EQ(0, a.CurrentTransition(0).nameHash);
    // Kick's clock has run since the fade began, not since it ended: 1 + 6 frames make 7/60 s of a
    // 1 s clip.
    EXPECT_NEAR(7.0f / 60.0f, a.CurrentState(0).normalizedTime, 1e-4f);
    EXPECT_EQ(1.0f, a.CurrentState(0).length);
}

TEST_F(StateMachineTest, ATriggerIsConsumedOnce) {
    Animator& a = *animator_;
    a.SetTrigger("Kick");
    int entries = 0;
    bool wasKicking = false;
    // 240 frames are 4 s, enough for Kick to come in, reach its exit time and fade back to Run,
    // after which a trigger left set would bring it in again.
    for (int frame = 0; frame < 240; ++frame) {
        Step(1);
        const bool kicking = a.CurrentState(0).IsName("Kick") || a.NextState(0).IsName("Kick");
        // Counts only the frame where Kick appears after one without it. Looking at the current
        // and the next state together keeps the end of the fade, when Kick turns from next into
        // current, from counting as a second entry.
        entries += kicking && !wasKicking ? 1 : 0;
        wasKicking = kicking;
    }
    EXPECT_EQ(1, entries);
    EXPECT_TRUE(a.CurrentState(0).IsName("Run"));
}

TEST_F(StateMachineTest, LeavesAtTheExitTimeWithACrossFade) {
    Animator& a = *animator_;
    a.Play("Kick");
    // 0.5 s is reached in frame 30; the transition is taken at the start of the next frame's step.
    Step(30);
    EXPECT_FALSE(a.IsInTransition(0));
    Step(1);
    ASSERT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.CurrentState(0).IsName("Kick"));
    EXPECT_TRUE(a.NextState(0).IsName("Run"));
    EXPECT_EQ(0, a.CurrentTransition(0).nameHash) << "unnamed";
    // 0.25 s is 15 frames, the one it started in included.
    Step(13);
    // The fade began in frame 31, so this is its fourteenth frame: 14/60 s is about 0.233 s, still
    // short of 0.25 s.
    EXPECT_TRUE(a.IsInTransition(0));
    Step(1);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.CurrentState(0).IsName("Run"));
}

TEST_F(StateMachineTest, AnExitTimeWaitsForItsConditions) {
    Animator& a = *animator_;
    a.Play("Kick");
    a.SetBool("Stay", true);
    // 1.5 s, well past both the exit time and the clip's end. The exit time is a lower bound and
    // not a moment that can be missed: once Stay is cleared the transition is still taken.
    Step(90);
    EXPECT_TRUE(a.CurrentState(0).IsName("Kick"));
    EXPECT_GT(a.CurrentState(0).normalizedTime, 1.0f) << "a clip that does not loop holds its end";
    a.SetBool("Stay", false);
    Step(2);
    EXPECT_TRUE(a.IsInTransition(0));
}

TEST_F(StateMachineTest, ATriggerSetInALateUpdateIsConsumedByTheNextFramesAnimation) {
    struct LateSetter : Engine::Component {
        Animator* animator = nullptr;
        bool set = false;
        void OnLateUpdate() override {
            if (!set && Engine::Time::FrameCount() == 5) {
                // Keeps what SetTrigger returned, so a refused trigger fails the assertion after
                // the steps.
                set = animator->SetTrigger("Kick");
            }
        }
    };
    Animator& a = *animator_;
    auto& setter = Make("Setter").AddComponent<LateSetter>();
    setter.animator = &a;
    Step(5);
    ASSERT_TRUE(setter.set);
    EXPECT_TRUE(a.GetBool("Kick")) << "set after this frame's animation phase";
    EXPECT_FALSE(a.IsInTransition(0));
    Step(1);
    EXPECT_FALSE(a.GetBool("Kick"));
    EXPECT_TRUE(a.NextState(0).IsName("Kick"));
}

TEST_F(StateMachineTest, AnAnyStateTransitionDoesNotRestartItsOwnStateAndKeepsItsTrigger) {
    Animator& a = *animator_;
    a.Play("Kick");
    // Keeps Kick from leaving at its exit time, so any transition seen below could only be the
    // any-state one into Kick itself.
    a.SetBool("Stay", true);
    Step(2);
    a.SetTrigger("Kick");
    Step(5);
    EXPECT_TRUE(a.GetBool("Kick")) << "nothing took it";
    EXPECT_FALSE(a.IsInTransition(0));
}

TEST_F(StateMachineTest, AnAnyStateTransitionInterruptsACrossFade) {
    Animator& a = *animator_;
    a.Play("Kick");
    // The fade to Run starts in frame 31, so frame 32 is inside it. Kick is then still the current
    // state, yet the any-state transition may enter it, because the state being headed for is Run.
    Step(32);
    ASSERT_TRUE(a.IsInTransition(0));
    ASSERT_TRUE(a.NextState(0).IsName("Run"));
    a.SetTrigger("Kick");
    Step(1);
    EXPECT_TRUE(a.NextState(0).IsName("Kick"));
    EXPECT_EQ("KickTransition", a.CurrentTransitionName(0));
    Step(10);
    EXPECT_TRUE(a.CurrentState(0).IsName("Kick"));
    // Eleven frames after the restart give 11/60, about 0.18. Had Kick's old clock run on, it
    // would stand at 43/60, about 0.72.
    EXPECT_LT(a.CurrentState(0).normalizedTime, 0.2f) << "restarted";
}

TEST_F(StateMachineTest, StatesOfOtherLayersAreNamedByTheirFullPath) {
    const Engine::AnimatorStateInfo info = animator_->CurrentState(1);
    // Layer 0 hashes its states by bare name, as the tests above do with "Run"; a state of another
    // layer carries the layer's name and a point in front.
    EXPECT_EQ(Animator::Hash("Upper.Cheer"), info.fullPathHash);
    EXPECT_EQ(Animator::Hash("Cheer"), info.nameHash);
    EXPECT_EQ(1, animator_->LayerIndex("Upper"));
    EXPECT_EQ(0.0f, animator_->LayerWeight(1));
    // A layer index out of range gives an empty state info and one warning, not a failure.
    EXPECT_EQ(0, animator_->CurrentState(7).fullPathHash);
    EXPECT_EQ(1, LogLines().CountContaining("no layer 7", Engine::LogLevel::Warning));
}

} // namespace
} // namespace Halvex::Tests
