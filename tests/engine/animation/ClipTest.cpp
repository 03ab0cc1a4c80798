/*
 * Checks animation clips in two ways. Some tests load a clip from JSON and sample it directly into
 * a bone pose, to check keys, loops, the hips offset and mirroring, or feed it bad JSON and look
 * for the field in the log. The others wrap clips in a small controller, put an animator on an
 * object, step the world and read what the property tracks wrote to the objects. In those tests
 * the order of writing, changing and stepping is part of the check, since a value set by hand has
 * to be overwritten by the next step.
 */
#include "engine/animation/AnimationClip.h"
#include "tests/engine/animation/AnimationFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::AnimationClip;
using Engine::BonePose;
using Engine::HumanBone;
using Engine::Vector3;

class ClipTest : public AnimationTest {};

// The Spine rises to 50 degrees at 0.7 s and then falls, so that key is a peak: a curve with any
// slope there would pass 50 on one side of it.
TEST_F(ClipTest, PassesThroughItsKeysAndHoldsAtTurningPoints) {
    auto clip = Load<AnimationClip>("Clips/Wave", R"({"$type": "AnimationClip", "length": 1,
        "poses": [{"time": 0, "Spine": [0, 0, 0]}, {"time": 0.4, "Spine": [40, 0, 0]},
                  {"time": 0.7, "Spine": [50, 0, 0], "Head": [0, 20, 0]}, {"time": 1, "Spine": [-10, 0, 0]}]})");
    ASSERT_TRUE(clip) << JoinLines(LogLines());
    BonePose pose;
    const std::pair<float, float> keys[] = {{0.0f, 0.0f}, {0.4f, 40.0f}, {0.7f, 50.0f}, {1.0f, -10.0f}};
    for (const auto& [t, pitch] : keys) {
        clip->SampleBones(t, pose);
        EXPECT_NEAR(pitch, PitchOf(pose.Rotation(HumanBone::Spine)), 0.01f) << t;
    }
    // The peak at 0.7 s is not overshot on either side.
    for (float t = 0.6f; t <= 0.8f; t += 0.01f) {
        clip->SampleBones(t, pose);
        // The extra hundredth of a degree leaves room for rounding when the angle is worked back
        // out of the quaternion.
        EXPECT_LE(PitchOf(pose.Rotation(HumanBone::Spine)), 50.01f) << t;
    }
    EXPECT_EQ(Engine::IDENTITY_ROTATION, pose.Rotation(HumanBone::RightFoot)) << "unkeyed bones rest";
    EXPECT_TRUE(clip->HasBones());
}

TEST_F(ClipTest, ALoopRunsFromItsLastKeyBackIntoItsFirst) {
    // The last key is at 0.5 s in a loop of 1 s, so the second half has no key of its own and must
    // lead from 20 degrees back to the first key's 0.
    auto clip = Load<AnimationClip>("Clips/Cycle", R"({"$type": "AnimationClip", "length": 1, "loop": true,
        "poses": [{"time": 0, "Spine": [0, 0, 0]}, {"time": 0.5, "Spine": [20, 0, 0]}]})");
    ASSERT_TRUE(clip);
    BonePose start;
    BonePose end;
    clip->SampleBones(0.0f, start);
    // Sampled just short of the end, where the pose must have come back to the start's.
    clip->SampleBones(0.9999f, end);
    EXPECT_NEAR(PitchOf(start.Rotation(HumanBone::Spine)), PitchOf(end.Rotation(HumanBone::Spine)), 0.01f);
    BonePose middle;
    clip->SampleBones(0.75f, middle);
    // 0.75 s is halfway from the last key to the wrapped first one, so halfway from 20 to 0
    // degrees.
    EXPECT_NEAR(10.0f, PitchOf(middle.Rotation(HumanBone::Spine)), 0.5f);
    // 2.5 holds two whole loops of 1 s, which leaves 0.5.
    EXPECT_NEAR(0.5f, clip->ClipTime(2.5), 1e-5f);
}

TEST_F(ClipTest, TheHipsOffsetIsTheSameWhicheverBonesAreSampledWithIt) {
    // The offset is keyed with the spine but not with the hips, so it shares the spine's key
    // search when the spine is sampled, and finds its own otherwise.
    auto clip = Load<AnimationClip>("Clips/Stride", R"({"$type": "AnimationClip", "length": 1,
        "poses": [{"time": 0, "Hips": [0, 5, 0], "Spine": [2, 0, 0], "HipsOffset": [0, 0, 0]},
                  {"time": 0.3, "Spine": [6, 0, 0], "HipsOffset": [0, 0.04, 0.01]},
                  {"time": 0.55, "Hips": [0, -5, 0], "Spine": [1, 0, 0], "HipsOffset": [0, -0.02, 0.03]},
                  {"time": 1, "Hips": [0, 5, 0], "Spine": [2, 0, 0], "HipsOffset": [0, 0, 0]}]})");
    // Holds the same offset keys with no bone rotations at all, so it gives the expected offset
    // without any key search to share.
    auto alone = Load<AnimationClip>("Clips/StrideOffset", R"({"$type": "AnimationClip", "length": 1,
        "poses": [{"time": 0, "HipsOffset": [0, 0, 0]}, {"time": 0.3, "HipsOffset": [0, 0.04, 0.01]},
                  {"time": 0.55, "HipsOffset": [0, -0.02, 0.03]}, {"time": 1, "HipsOffset": [0, 0, 0]}]})");
    ASSERT_TRUE(clip && alone) << JoinLines(LogLines());
    // Builds a mask with just the listed bones set. The mask starts all false, so an empty list
    // selects no bone, and the offset must come out right even then.
    const auto only = [](std::initializer_list<HumanBone> bones) {
        Engine::BoneMask mask{};
        for (HumanBone b : bones) {
            mask[static_cast<int>(b)] = true;
        }
        return mask;
    };
    const Engine::BoneMask masks[] = {Engine::AllBones(), only({HumanBone::Hips}), only({HumanBone::Spine}),
                                      only({HumanBone::Hips, HumanBone::Spine}), only({})};
    // The times include the offset's own keys and points between them. At 0.42 s the hips lie
    // between their keys at 0 and 0.55, but the offset lies between 0.3 and 0.55, so the hips' key
    // search would give the wrong pair.
    for (const float t : {0.0f, 0.1f, 0.3f, 0.42f, 0.55f, 0.8f, 1.0f}) {
        BonePose expected;
        alone->SampleBones(t, expected);
        for (std::size_t m = 0; m < std::size(masks); ++m) {
            BonePose pose;
            clip->SampleBones(t, pose, masks[m]);
            // Compared exactly: whichever way the keys are found, the same two keys must be
            // blended in the same way.
            EXPECT_EQ(expected.hipsOffset, pose.hipsOffset) << "t " << t << ", mask " << m;
        }
    }
}

TEST_F(ClipTest, AClipThatHoldsStillIsAppliedEveryFrameAndBindsAgainWithTheObjects) {
    WriteAsset("Clips/On", R"({"$type": "AnimationClip", "length": 0.5, "properties": [
        {"path": "Name", "property": "active", "curve": [[0, 1]]}]})");
    auto controller =
        Load<Engine::AnimatorController>("Shown", R"({"$type": "AnimatorController", "parameters": [],
        "layers": [{"name": "Base", "states": [{"name": "On", "clip": {"$ref": "Clips/On"}}]}]})");
    ASSERT_TRUE(controller) << JoinLines(LogLines());
    Engine::Object& label = Make("Label");
    auto& animator = label.AddComponent<Engine::Animator>(controller);
    // These steps run while the clip's path leads to no object, which the animator has to put up
    // with.
    Step(2); // no "Name" yet
    Engine::Object& name = Make("Name", &label);
    name.SetActive(false);
    // The path had no object in the steps before, so the animator is told to bind again now that
    // "Name" is there. The object starts inactive, so only the clip can switch it on.
    animator.Rebind();
    Step(1);
    EXPECT_TRUE(name.IsActive()) << "bound to the new object";
    // The clip's value never changes, yet it must be written on every step: each round switches
    // the object off by hand and expects a single step to switch it back on.
    for (int frame = 0; frame < 3; ++frame) {
        name.SetActive(false);
        Step(1);
        EXPECT_TRUE(name.IsActive()) << "frame " << frame;
    }
}

TEST_F(ClipTest, StillLayersFollowEveryChangeOfWeightAndState) {
    // Two layers of clips that hold still, as a label's are: their weighed value is kept while
    // nothing changes, and must follow a new layer weight, a state change, and a foreign write.
    WriteAsset("Clips/Left", R"({"$type": "AnimationClip", "length": 0.1, "properties": [
        {"path": "Marker", "property": "localPosition.x", "curve": [[0, 2]]}]})");
    WriteAsset("Clips/Right", R"({"$type": "AnimationClip", "length": 0.1, "properties": [
        {"path": "Marker", "property": "localPosition.x", "curve": [[0, 6]]}]})");
    WriteAsset("Clips/Far", R"({"$type": "AnimationClip", "length": 0.1, "properties": [
        {"path": "Marker", "property": "localPosition.x", "curve": [[0, 10]]}]})");
    // The upper layer starts at weight 0, so at first only Left's value shows. Its transition has
    // duration 0, which makes the change to Far complete within one step.
    auto controller = Load<Engine::AnimatorController>("Stills", R"({"$type": "AnimatorController",
        "parameters": [{"name": "Far", "type": "Bool"}],
        "layers": [{"name": "Base", "states": [{"name": "Left", "clip": {"$ref": "Clips/Left"}}]},
                   {"name": "Over", "defaultWeight": 0, "states": [
                       {"name": "Right", "clip": {"$ref": "Clips/Right"}, "transitions": [{"destination": "Far",
                        "duration": 0, "conditions": [{"parameter": "Far", "mode": "If"}]}]},
                       {"name": "Far", "clip": {"$ref": "Clips/Far"}}]}]})");
    ASSERT_TRUE(controller) << JoinLines(LogLines());
    Engine::Object& label = Make("Label");
    Engine::Object& marker = Make("Marker", &label);
    auto& animator = label.AddComponent<Engine::Animator>(controller);
    const auto x = [&marker] { return marker.GetTransform().LocalPosition().x; };
    struct Case {
        const char* what;
        float weight;
        bool far;
        // Moves the marker by hand just before the step, to show that a kept value is still
        // written again.
        bool foreignWrite;
        float x;
    };
    // The rows run in order on one animator, so each starts from the state the last one left. The
    // upper layer pulls the base value 2 toward its own by its weight: 2 + 0.25 * (6 - 2) = 3, 2 +
    // 0.75 * (6 - 2) = 5 and, once in Far, 2 + 0.75 * (10 - 2) = 8. The repeated rows check that a
    // value holds when nothing changes.
    const Case cases[] = {
        {"base alone", 0.0f, false, false, 2.0f},    {"base alone again", 0.0f, false, false, 2.0f},
        {"over at a quarter", 0.25f, false, false, 3.0f}, {"over held", 0.25f, false, false, 3.0f},
        {"over written over", 0.25f, false, true, 3.0f}, {"over at three quarters", 0.75f, false, false, 5.0f},
        {"over goes far", 0.75f, true, false, 8.0f},  {"far held", 0.75f, true, false, 8.0f},
        {"over gone", 0.0f, true, false, 2.0f},
    };
    for (const Case& c : cases) {
        // Index 1 is the layer "Over"; the base layer is 0.
        animator.SetLayerWeight(1, c.weight);
        animator.SetBool("Far", c.far);
        if (c.foreignWrite) {
            marker.GetTransform().SetLocalPosition(Vector3(-4.0f, 0.0f, 0.0f));
        }
        Step(1);
        EXPECT_FLOAT_EQ(c.x, x()) << c.what;
    }
}

TEST_F(ClipTest, AHiddenLabelKeepsItsStatesTimeAndLeavesOnItsCondition) {
    // A label that shows nothing steps only its time: after a long rest the time is, to the
    // bit, that of every step worked out, and the parameter still takes it out of the state.
    WriteAsset("Clips/Off", R"({"$type": "AnimationClip", "length": 0.5, "properties": [
        {"path": "Name", "property": "active", "curve": [[0, 0]]}]})");
    WriteAsset("Clips/On", R"({"$type": "AnimationClip", "length": 0.75, "properties": [
        {"path": "Name", "property": "active", "curve": [[0, 1]]}]})");
    auto controller = Load<Engine::AnimatorController>("Label", R"({"$type": "AnimatorController",
        "parameters": [{"name": "Show", "type": "Bool"}, {"name": "Rate", "type": "Float", "defaultFloat": 1}],
        "layers": [{"name": "Base", "states": [
            {"name": "Hidden", "clip": {"$ref": "Clips/Off"}, "transitions": [{"destination": "Shown",
             "duration": 0, "conditions": [{"parameter": "Show", "mode": "If"}]}]},
            {"name": "Shown", "speed": 1.5, "speedParameter": "Rate", "clip": {"$ref": "Clips/On"}}]}]})");
    ASSERT_TRUE(controller) << JoinLines(LogLines());
    Engine::Object& label = Make("Label");
    Engine::Object& name = Make("Name", &label);
    auto& animator = label.AddComponent<Engine::Animator>(controller);
    const float dt = static_cast<float>(1.0 / 60.0);
    // Works out the expected normalized time by adding one step after another, for runs of (steps,
    // speed) in a state of the given length. The sum is kept in double and rounded to float only
    // at the end. Multiplying by the number of steps instead could round differently, and the
    // checks below are exact.
    const auto timeAfter = [dt](std::initializer_list<std::pair<int, float>> runs, float length) {
        double t = 0.0;
        for (const auto& [steps, speed] : runs) {
            for (int i = 0; i < steps; ++i) {
                t += static_cast<double>(dt) * speed / length;
            }
        }
        return static_cast<float>(t);
    };
    Step(200);
    EXPECT_FALSE(name.IsActive());
    EXPECT_TRUE(animator.CurrentState(0).IsName("Hidden"));
    // 200 steps of 1/60 s in a clip of 0.5 s come to about 6.67: the time goes on counting past 1
    // although the clip doesn't loop.
    EXPECT_EQ(timeAfter({{200, 1.0f}}, 0.5f), animator.CurrentState(0).normalizedTime);
    name.SetActive(true);
    Step(1);
    EXPECT_FALSE(name.IsActive()) << "the hidden state's value is written again";
    animator.SetBool("Show", true);
    // The step that takes the transition already counts for Shown, so all 40 belong to it in the
    // sum below.
    Step(40);
    EXPECT_TRUE(name.IsActive());
    // Its rate follows the speed parameter while it rests (its time unread in between).
    animator.SetFloat("Rate", 2.0f);
    Step(30);
    EXPECT_TRUE(animator.CurrentState(0).IsName("Shown"));
    // Shown's own speed of 1.5 is multiplied by Rate: 40 steps at 1.5, then 30 at 1.5 * 2 = 3.
    // That is 2.5 s of play over a length of 0.75 s, about 3.33.
    EXPECT_EQ(timeAfter({{40, 1.5f}, {30, 3.0f}}, 0.75f), animator.CurrentState(0).normalizedTime);
    // Play takes a resting layer to another state: its next step weighs that state's values.
    animator.SetBool("Show", false);
    // Shown has no transitions, so clearing Show doesn't leave it and the name stays active. It
    // still has to be cleared, or Hidden would meet its condition and go straight back once it is
    // played.
    Step(2);
    ASSERT_TRUE(name.IsActive());
    ASSERT_TRUE(animator.Play("Hidden"));
    Step(3);
    EXPECT_FALSE(name.IsActive()) << "the state played is written, not the one left";
    // Play starts the state from zero: three steps in 0.5 s give 0.1, with nothing left of
    // Hidden's earlier time.
    EXPECT_EQ(timeAfter({{3, 1.0f}}, 0.5f), animator.CurrentState(0).normalizedTime);
}

TEST_F(ClipTest, AMirrorSwapsTheSidesAndTurnsTheOtherWay) {
    WriteAsset("Clips/Kick_R", R"({"$type": "AnimationClip", "length": 0.8,
        "poses": [{"time": 0, "RightUpperLeg": [-60, 10, 20], "Spine": [10, 15, 5], "HipsOffset": [0.1, -0.05, 0.2]}],
        "events": [{"normalizedTime": 0.4, "function": "Hit"}]})");
    // The mirrored clip gives only a reference; its length, poses and event all come from the
    // source clip.
    auto mirrored = Load<AnimationClip>("Clips/Kick_L",
                                        R"({"$type": "AnimationClip", "mirror": {"$ref": "Clips/Kick_R"}})");
    auto source = Engine::ResourceStore::Get<AnimationClip>("Clips/Kick_R");
    ASSERT_TRUE(mirrored && source) << JoinLines(LogLines());
    BonePose a;
    BonePose b;
    source->SampleBones(0.0f, a);
    mirrored->SampleBones(0.0f, b);
    // Compares rotations by the angle between them, so small rounding differences in the
    // components don't matter.
    const auto near = [](const Engine::Quaternion& x, const Engine::Quaternion& y) {
        return Engine::AngleBetween(x, y) < 0.01f;
    };
    // The right leg's keys move to the left leg. The x angle is kept and y and z change sign:
    // (-60, 10, 20) becomes (-60, -10, -20).
    EXPECT_TRUE(near(Engine::Euler(-60, -10, -20), b.Rotation(HumanBone::LeftUpperLeg)));
    // The right leg takes over the left leg's motion, and the source has no key for that one, so
    // it rests.
    EXPECT_EQ(Engine::IDENTITY_ROTATION, b.Rotation(HumanBone::RightUpperLeg));
    // The Spine has no opposite side, so it keeps its own keys and only its y and z angles turn
    // round.
    EXPECT_TRUE(near(Engine::Euler(10, -15, -5), b.Rotation(HumanBone::Spine)));
    // The offset is reflected sideways: x changes sign while z is kept.
    EXPECT_NEAR(-0.1f, b.hipsOffset.x, 1e-6f);
    EXPECT_NEAR(0.2f, b.hipsOffset.z, 1e-6f);
    EXPECT_EQ(0.8f, mirrored->Length());
    ASSERT_EQ(1u, mirrored->Events().size());
    EXPECT_EQ("Hit", mirrored->Events()[0].function);
    (void)a;
}

// One malformed clip and the place in it that the loader must name.
struct BadClip {
    const char* json;
    // The path to the bad field, as it follows "Clips/Bad.json: " in the log. List entries count
    // from zero, so "poses[1]" is the second pose.
    const char* field;
};

// Runs the test below once for each row of the table, with ClipTest's file writing and loading.
class BadClipTest : public ClipTest, public ::testing::WithParamInterface<BadClip> {};

TEST_P(BadClipTest, FailsToLoadNamingTheField) {
    // A bad clip yields a null pointer, and the reason is found only in the log.
    EXPECT_FALSE(Load<AnimationClip>("Clips/Bad", GetParam().json));
    EXPECT_TRUE(LogLines().Contains(std::string("Clips/Bad.json: ") + GetParam().field))
        << JoinLines(LogLines());
}

// Each row breaks one rule: a length of zero, pose times that run backwards, a pose at 2 s in a
// clip of 1 s, an event beyond normalized time 1, an event without a function, and a rotation of
// two numbers instead of three.
INSTANTIATE_TEST_SUITE_P(
    Table, BadClipTest,
    ::testing::Values(
        BadClip{R"({"$type": "AnimationClip", "length": 0})", "length"},
        BadClip{R"({"$type": "AnimationClip", "length": 1, "poses": [{"time": 0.5}, {"time": 0.2}]})",
                "poses[1].time"},
        BadClip{R"({"$type": "AnimationClip", "length": 1, "poses": [{"time": 2}]})", "poses[0].time"},
        BadClip{R"({"$type": "AnimationClip", "events": [{"normalizedTime": 1.5, "function": "Hit"}]})",
                "events[0].normalizedTime"},
        BadClip{R"({"$type": "AnimationClip", "events": [{"normalizedTime": 0.5}]})", "events[0].function"},
        BadClip{R"({"$type": "AnimationClip", "poses": [{"time": 0, "Spine": [1, 2]}]})", "poses[0].Spine"}));

TEST_F(ClipTest, PropertyTracksAnimateObjectsUnderTheAnimatorByPath) {
    WriteAsset("Clips/Show", R"({"$type": "AnimationClip", "length": 0.5, "properties": [
        {"path": "Panel/Name", "property": "localScale.x", "curve": {"linear": [[0, 0], [0.5, 1]]}},
        {"path": "Panel/Name", "property": "localEulerAngles.z", "curve": [[0, 0], [0.5, 90]]},
        {"path": "Panel/Name", "property": "active", "curve": [[0, 1]]},
        {"path": "Missing", "property": "active", "curve": [[0, 1]]}]})");
    auto controller =
        Load<Engine::AnimatorController>("Label", R"({"$type": "AnimatorController", "parameters": [],
        "layers": [{"name": "Base", "states": [{"name": "Show", "clip": {"$ref": "Clips/Show"}}]}]})");
    ASSERT_TRUE(controller) << JoinLines(LogLines());
    Engine::Object& label = Make("Label");
    Engine::Object& panel = Make("Panel", &label);
    Engine::Object& name = Make("Name", &panel);
    // The three scales differ from one another, so a track for x that also wrote y would show. The
    // object is switched off as well, so that the active track has something to change.
    name.GetTransform().SetLocalScale(Vector3(0.5f, 2.0f, 3.0f));
    name.SetActive(false);
    label.AddComponent<Engine::Animator>(controller);

    // One step is now 0.25 s, half of the clip. The linear scale track is then at 0.5 and the
    // angle halfway from 0 to 90 degrees.
    World().GetClock().SetFrameStep(0.25);
    Step(1);
    EXPECT_TRUE(name.IsActive());
    EXPECT_NEAR(0.5f, name.GetTransform().LocalScale().x, 1e-5f);
    EXPECT_EQ(2.0f, name.GetTransform().LocalScale().y) << "channels it does not animate stay";
    EXPECT_NEAR(45.0f, name.GetTransform().LocalEulerAngles().z, 0.01f);
    // A path that leads nowhere costs one warning and leaves the clip's other tracks working.
    EXPECT_EQ(1, LogLines().CountContaining("no object at \"Missing\"", Engine::LogLevel::Warning));
    // Three more steps reach 1 s, past the clip's end at 0.5 s. It doesn't loop, so the scale
    // holds its last key, 1.
    Step(3);
    EXPECT_NEAR(1.0f, name.GetTransform().LocalScale().x, 1e-5f);
}

TEST_F(ClipTest, ACrossFadeBlendsAPropertyTowardItsRestValueWhereOneSideLeavesItAlone) {
    WriteAsset("Clips/Big", R"({"$type": "AnimationClip", "length": 1, "loop": true, "properties": [
        {"path": "", "property": "localScale.y", "curve": [[0, 3]]}]})");
    WriteSpineClip("Plain", 1.0f, true, 0, 0);
    auto controller = Load<Engine::AnimatorController>("Fade", R"({"$type": "AnimatorController",
        "parameters": [{"name": "Go", "type": "Trigger"}],
        "layers": [{"name": "Base", "states": [
            {"name": "Big", "clip": {"$ref": "Clips/Big"},
             "transitions": [{"destination": "Plain", "duration": 1,
                              "conditions": [{"parameter": "Go", "mode": "If"}]}]},
            {"name": "Plain", "clip": {"$ref": "Clips/Plain"}}]}]})");
    ASSERT_TRUE(controller);
    // Plain keys only the Spine and has no scale track, so during the fade one side has no value
    // to offer for the scale.
    Engine::Animator& a = MakeRig("Player", controller);
    World().GetClock().SetFrameStep(0.25);
    Step(1);
    EXPECT_EQ(3.0f, a.GetTransform().LocalScale().y);
    a.SetTrigger("Go");
    // Two steps of 0.25 s cover half of the 1 s fade, counting the step that takes the trigger.
    // Halfway between Big's 3 and the object's resting scale of 1 is 2.
    Step(2); // halfway through the fade
    EXPECT_NEAR(2.0f, a.GetTransform().LocalScale().y, 1e-5f);
}

} // namespace
} // namespace Halvex::Tests
