/*
 * Checks how clips become bone poses: joining bone masks, blending layers by weight and mask, and
 * writing the result to the skeleton. The LayerTest and SkeletonTest fixtures write small clips
 * and a controller, then put them on a rig. Tests set weights, speed or transforms, step the world
 * and read local rotations and positions back. Sixty steps make one second, and the main clips are
 * one second long, so a step count gives the place in the clip directly.
 */
#include "tests/engine/animation/AnimationFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Animator;
using Engine::AnimatorController;
using Engine::HumanBone;
using Engine::Vector3;

TEST(BoneMaskTest, MasksJoinAndMeetOverEveryBone) {
    // Each bone alone, the first and the last included, against a mask of every other bone.
    for (int bone = 0; bone < Engine::HUMAN_BONE_COUNT; ++bone) {
        // The braces start every entry at false. The mask below needs none, because fill sets all
        // its entries.
        Engine::BoneMask one{};
        one[bone] = true;
        Engine::BoneMask others;
        others.fill(true);
        others[bone] = false;
        Engine::BoneMask joined = others;
        // JoinBones changes its first argument, which is why a copy is passed and `others` stays
        // intact for the next check. CommonBones returns a new mask instead.
        Engine::JoinBones(joined, one);
        EXPECT_EQ(Engine::AllBones(), joined) << "bone " << bone;
        EXPECT_EQ(Engine::BoneMask{}, Engine::CommonBones(one, others)) << "bone " << bone;
        EXPECT_EQ(one, Engine::CommonBones(one, Engine::AllBones())) << "bone " << bone;
    }
}

/// Base plays Spine at 0°; the override layer "Upper" (masked to the spine, weight set by the
/// test) plays Spine at 60° and the right thigh at 40°.
class LayerTest : public AnimationTest {
protected:
    void SetUp() override {
        WriteSpineClip("Base", 1.0f, true, 0, 0);
        // A single pose at time 0 keeps the angles constant through the clip, so the expected
        // pitch depends on the layer weight alone and not on the frame it is read in.
        WriteAsset("Clips/Lean", R"({"$type": "AnimationClip", "length": 1, "loop": true,
            "poses": [{"time": 0, "Spine": [60, 0, 0], "RightUpperLeg": [40, 0, 0]}]})");
        // Does not loop, so its event at 0.1 of one second, six steps in, can fire once for each
        // time the clip is played.
        WriteSpineClip("Kick", 1.0f, false, 0, 0, R"([{"normalizedTime": 0.1, "function": "Hit"}])");
        // Upper is layer 1 and Events is layer 2, which are the indices the tests pass. Both start
        // at weight 0 and so show nothing until a test raises them. Events has no mask.
        controller_ = Load<AnimatorController>("Layers", R"({"$type": "AnimatorController", "parameters": [],
            "layers": [{"name": "Base", "states": [{"name": "Base", "clip": {"$ref": "Clips/Base"}}]},
                       {"name": "Upper", "defaultWeight": 0, "mask": ["Spine"],
                        "states": [{"name": "Lean", "clip": {"$ref": "Clips/Lean"}}]},
                       {"name": "Events", "defaultWeight": 0,
                        "states": [{"name": "Kick", "clip": {"$ref": "Clips/Kick"}}]}]})");
        ASSERT_TRUE(controller_) << JoinLines(LogLines());
        animator_ = &MakeRig("Player", controller_);
    }

    float SpinePitch() { return PitchOf(Bone(*animator_, HumanBone::Spine)->GetTransform().LocalRotation()); }

    std::shared_ptr<AnimatorController> controller_;
    Animator* animator_ = nullptr;
};

TEST_F(LayerTest, AnOverrideLayerBlendsItsBonesOverTheBaseByItsWeight) {
    // Base holds the spine at 0°, so the result is the weight times 60°: 0.25 gives 15° and 0.5
    // gives 30°. A weight of 3 counts as 1 and gives 60°, not 180°.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {0.25f, 15.0f}, {0.5f, 30.0f}, {1.0f, 60.0f}, {3.0f, 60.0f}};
    for (const auto& [weight, pitch] : cases) {
        animator_->SetLayerWeight(1, weight);
        Step(1);
        EXPECT_NEAR(pitch, SpinePitch(), 0.01f) << "weight " << weight;
    }
    EXPECT_EQ(1.0f, animator_->LayerWeight(1)) << "clamped";
}

TEST_F(LayerTest, AMaskLimitsTheLayerToItsBones) {
    animator_->SetLayerWeight(1, 1.0f);
    Step(1);
    // Lean turns this thigh by 40° and the layer has full weight, so only the mask can keep the
    // angle at 0.
    EXPECT_NEAR(0.0f, PitchOf(Bone(*animator_, HumanBone::RightUpperLeg)->GetTransform().LocalRotation()),
                0.01f);
}

TEST_F(LayerTest, ALayerWithoutWeightFiresNoEvents) {
    Step(30);
    EXPECT_TRUE(Recorder().calls.empty());
    // Half a second has passed and Kick does not loop, so its event may already lie behind it.
    // Playing it again starts it before the 0.1 mark, and with some weight on the layer the event
    // is then reported.
    animator_->Play("Kick", 2);
    animator_->SetLayerWeight(2, 0.5f);
    Step(30);
    EXPECT_EQ(1, Recorder().Count("Hit"));
}

/// Spine swings from 0° to 90° over one second; the hips drop 0.2 m.
class SkeletonTest : public AnimationTest {
protected:
    void SetUp() override {
        // The pitch grows by 90° and the hips sink by 0.2 over sixty steps, so thirty steps give
        // 45° and a drop of 0.1.
        WriteAsset("Clips/Swing", R"({"$type": "AnimationClip", "length": 1,
            "poses": [{"time": 0, "Spine": [0, 0, 0], "HipsOffset": [0, 0, 0]},
                      {"time": 1, "Spine": [90, 0, 0], "HipsOffset": [0, -0.2, 0]}]})");
        controller_ = Load<AnimatorController>("Swing", R"({"$type": "AnimatorController", "parameters": [],
            "layers": [{"name": "Base", "states": [{"name": "Swing", "clip": {"$ref": "Clips/Swing"}}]}]})");
        ASSERT_TRUE(controller_) << JoinLines(LogLines());
        animator_ = &MakeRig("Player", controller_);
    }

    std::shared_ptr<AnimatorController> controller_;
    Animator* animator_ = nullptr;
};

TEST_F(SkeletonTest, FindsTheBonesByName) {
    // Every human bone has to be found on the rig, as the tests here use what BoneTransform
    // returns without a null check.
    EXPECT_EQ(Engine::HUMAN_BONE_COUNT, animator_->GetSkeleton().BoundCount());
    EXPECT_EQ("Head", animator_->BoneTransform(HumanBone::Head)->GetObject().Name());
}

TEST_F(SkeletonTest, ABoneScaleSetByCodeSurvivesThePose) {
    Engine::Transform& spine = *animator_->BoneTransform(HumanBone::Spine);
    spine.SetLocalScale(Vector3(1.2f, 1.1f, 1.2f));
    Step(30);
    EXPECT_EQ(Vector3(1.2f, 1.1f, 1.2f), spine.LocalScale());
    EXPECT_NEAR(45.0f, PitchOf(spine.LocalRotation()), 0.5f) << "and the clip still turns it";
    // A second, different scale shows that the pose does not put back the first one, as it would
    // if the scale were read once and written each frame.
    spine.SetLocalScale(Vector3(0.9f));
    Step(30);
    EXPECT_EQ(Vector3(0.9f), spine.LocalScale());
}

TEST_F(SkeletonTest, TheHipsMoveByTheirOffsetFromRest) {
    Step(60);
    // The rest height of 0.95 less the 0.2 offset at the clip's end gives 0.75. The offset is
    // added to the rest position and does not replace it.
    EXPECT_NEAR(0.75f, animator_->BoneTransform(HumanBone::Hips)->LocalPosition().y, 1e-4f);
    EXPECT_EQ(Vector3(0, 0.08f, 0), animator_->BoneTransform(HumanBone::Spine)->LocalPosition())
        << "other bones keep their place under their parent";
}

TEST_F(SkeletonTest, ObjectsUnderABoneArePosedBeforeTheLateUpdates) {
    // Stores its world position at two points of the same frame, one before and one after the
    // animation step.
    struct Probe : Engine::Component {
        Vector3 inUpdate{0.0f};
        Vector3 inLateUpdate{0.0f};
        void OnUpdate() override { inUpdate = GetTransform().Position(); }
        void OnLateUpdate() override { inLateUpdate = GetTransform().Position(); }
    };
    Engine::Object& anchor = Make("Anchor", &animator_->BoneTransform(HumanBone::Head)->GetObject());
    auto& probe = anchor.AddComponent<Probe>();
    // The first step only provides a position to compare with. In the second, OnUpdate must still
    // see the pose of the frame before, while OnLateUpdate sees the new one. The swing moves the
    // head in each frame, so the two differ.
    Step(1);
    const Vector3 before = probe.inLateUpdate;
    Step(1);
    EXPECT_EQ(before, probe.inUpdate);
    EXPECT_NE(before, probe.inLateUpdate);
    EXPECT_EQ(anchor.GetTransform().Position(), probe.inLateUpdate);
}

TEST_F(SkeletonTest, ADisabledAnimatorKeepsItsPose) {
    // Stops in the middle of the swing, where a clip that went on running would change both the
    // pose and the time. The exact comparisons hold because neither is written while the animator
    // is disabled.
    Step(30);
    const Engine::Quaternion pose = animator_->BoneTransform(HumanBone::Spine)->LocalRotation();
    const float time = animator_->CurrentState(0).normalizedTime;
    animator_->SetEnabled(false);
    Step(30);
    EXPECT_EQ(pose, animator_->BoneTransform(HumanBone::Spine)->LocalRotation());
    EXPECT_EQ(time, animator_->CurrentState(0).normalizedTime);
}

TEST_F(SkeletonTest, TheRestPositionOfABoneFollowsTheModelAndItsBones) {
    // Asked every tick by every player's head look: it must follow the model as it moves, bones
    // built after the first question, and a bone that goes.
    Engine::Object& model = Make("Late");
    auto& animator = model.AddComponent<Animator>(controller_);
    // Asking before there are bones matters: an answer of none that was kept would make the checks
    // after AddHumanoidBones fail.
    EXPECT_FALSE(animator.RestBonePosition(HumanBone::Head).has_value()) << "no bones yet";
    AddHumanoidBones(model);
    // The sum of the bones' offsets from the hips up to the head, 1.56 above the model's origin.
    // The test takes no step, so the answers cannot depend on a pose having been applied.
    const Vector3 restHead(0.0f, 0.95f + 0.08f + 0.2f + 0.26f + 0.07f, 0.0f);
    struct Case {
        const char* what;
        Vector3 position;
        float yaw;
        float scale;
    };
    // Position, turn and scale change between the rows and each row sets all three. In the last,
    // 1.56 times 0.8 plus 0.5 puts the head at a height of 1.748; the turn does not move it, since
    // it lies on the turning axis.
    const Case cases[] = {
        {"where it was built", Vector3(0.0f), 0.0f, 1.0f},
        {"moved", Vector3(4.0f, 0.0f, -3.0f), 0.0f, 1.0f},
        {"turned", Vector3(4.0f, 0.0f, -3.0f), 70.0f, 1.0f},
        {"smaller", Vector3(-1.0f, 0.5f, 2.0f), -20.0f, 0.8f},
    };
    for (const Case& c : cases) {
        model.GetTransform().SetPosition(c.position);
        model.GetTransform().SetRotation(Engine::AngleAxis(c.yaw, Vector3(0, 1, 0)));
        model.GetTransform().SetLocalScale(Vector3(c.scale));
        const std::optional<Vector3> head = animator.RestBonePosition(HumanBone::Head);
        ASSERT_TRUE(head.has_value()) << c.what;
        EXPECT_NEAR(0.0f, Engine::Distance(model.GetTransform().TransformPoint(restHead), *head), 1e-5f) << c.what;
    }
    // The bone must be missing from the very next answer, with no step between, while other bones
    // still answer.
    Engine::Destroy(Bone(animator, HumanBone::Head));
    EXPECT_FALSE(animator.RestBonePosition(HumanBone::Head).has_value()) << "the head is gone";
    EXPECT_TRUE(animator.RestBonePosition(HumanBone::Neck).has_value());
}

TEST_F(SkeletonTest, SpeedScalesTheAdvance) {
    animator_->SetSpeed(0.5f);
    // Sixty steps at half speed are half of the one-second clip. The refused negative speed
    // afterwards leaves 0.5 in place.
    Step(60);
    EXPECT_NEAR(0.5f, animator_->CurrentState(0).normalizedTime, 1e-4f);
    animator_->SetSpeed(-1.0f);
    EXPECT_EQ(0.5f, animator_->Speed()) << "refused";
}

} // namespace
} // namespace Halvex::Tests
