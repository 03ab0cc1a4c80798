// When nothing draws the frames, an animator poses only the bones something reads: those bones
// must come out exactly as when every bone is posed.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ResourceStore.h"
#include "tests/engine/animation/AnimationFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Animator;
using Engine::HumanBone;
using Engine::Object;

class UndrawnPoseTest : public HeadlessWorld {
protected:
    void SetUp() override { Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot()); }

    /// A player rig on the shipped controller; `anchorsUnder` get a plain object below them,
    /// as a held-ball point is.
    Animator& Rig(const char* name, std::initializer_list<HumanBone> anchorsUnder) {
        Object& model = Make(name);
        auto& animator = model.AddComponent<Animator>(
            Engine::ResourceStore::Get<Engine::AnimatorController>("Animation/PlayerController"));
        AddHumanoidBones(model);
        for (HumanBone bone : anchorsUnder) {
            Object::Create("Anchor", &animator.BoneTransform(bone)->GetObject());
        }
        return animator;
    }
    static void Drive(Animator& a, int frame) {
        a.SetFloat("MoveSpeed", 0.3f + 0.01f * static_cast<float>(frame % 50));
        a.SetFloat("Vertical", frame < 40 ? 1.0f : 0.4f);
        a.SetFloat("Horizontal", frame < 40 ? 0.0f : 0.6f);
        if (frame == 30) {
            a.SetTrigger("Pass_R");
        }
    }
    static bool SameWorldPose(Animator& a, Animator& b, HumanBone bone) {
        const Engine::Transform& ta = *a.BoneTransform(bone);
        const Engine::Transform& tb = *b.BoneTransform(bone);
        // The rigs stand at the same place: the same pose gives the very same floats.
        return ta.Position() == tb.Position() && ta.Rotation() == tb.Rotation();
    }
};

/// A bone found by name, without BoneTransform (which counts as reading it).
Object* FindBone(Object& at, const char* name) {
    for (int k = 0; k < at.ChildCount(); ++k) {
        Object* c = at.Child(k);
        if (c->Name() == name) {
            return c;
        }
        if (Object* found = FindBone(*c, name)) {
            return found;
        }
    }
    return nullptr;
}

TEST_F(UndrawnPoseTest, ReadBonesArePosedExactlyAndTheOthersOnlyOnceAskedFor) {
    World().SetFramesDrawn(false);
    // A rig whose whole skeleton was handed out (so every bone is posed) against one read
    // at the left hand only.
    Animator& all = Rig("All", {});
    all.GetSkeleton();
    Object& handModel = Make("Hand");
    auto& hand = handModel.AddComponent<Animator>(
        Engine::ResourceStore::Get<Engine::AnimatorController>("Animation/PlayerController"));
    AddHumanoidBones(handModel);
    Object* leftHand = FindBone(handModel, "LeftHand");
    Object* knee = FindBone(handModel, "RightLowerLeg");
    ASSERT_NE(nullptr, leftHand);
    ASSERT_NE(nullptr, knee);
    Object::Create("Anchor", leftHand);

    const auto stepBoth = [&](int frame) {
        Drive(all, frame);
        Drive(hand, frame);
        Step();
    };
    bool kneeMovedInAll = false;
    for (int frame = 0; frame < 80; ++frame) {
        stepBoth(frame);
        SCOPED_TRACE(frame);
        ASSERT_EQ(all.BoneTransform(HumanBone::LeftHand)->Position(), leftHand->GetTransform().Position());
        ASSERT_EQ(all.BoneTransform(HumanBone::LeftHand)->Rotation(), leftHand->GetTransform().Rotation());
        kneeMovedInAll = kneeMovedInAll ||
                         all.BoneTransform(HumanBone::RightLowerLeg)->LocalRotation() != Engine::IDENTITY_ROTATION;
        ASSERT_EQ(Engine::IDENTITY_ROTATION, knee->GetTransform().LocalRotation()) << "nothing reads the leg";
    }
    EXPECT_TRUE(kneeMovedInAll) << "the clips move the legs";
    // Handed out by BoneTransform, the knee is read: posed from the next frame on.
    EXPECT_EQ(&knee->GetTransform(), hand.BoneTransform(HumanBone::RightLowerLeg));
    stepBoth(80);
    EXPECT_TRUE(SameWorldPose(all, hand, HumanBone::RightLowerLeg));
    EXPECT_TRUE(SameWorldPose(all, hand, HumanBone::LeftHand));
    // The same for a bone asked for while the rig runs on in its locomotion, whose steps move
    // nothing but its time.
    for (int frame = 81; frame < 140; ++frame) {
        stepBoth(frame);
    }
    Object* otherKnee = FindBone(handModel, "LeftLowerLeg");
    ASSERT_NE(nullptr, otherKnee);
    ASSERT_EQ(Engine::IDENTITY_ROTATION, otherKnee->GetTransform().LocalRotation()) << "not read so far";
    EXPECT_EQ(&otherKnee->GetTransform(), hand.BoneTransform(HumanBone::LeftLowerLeg));
    stepBoth(140);
    EXPECT_TRUE(SameWorldPose(all, hand, HumanBone::LeftLowerLeg));
    EXPECT_TRUE(SameWorldPose(all, hand, HumanBone::RightLowerLeg));
}

/// An IK receiver that sets no goal and declares one bone it reads.
class BoneReader : public Engine::Component, public Engine::AnimatorIKReceiver {
public:
    explicit BoneReader(HumanBone bone) : bone_(bone) {}
    void OnIKPass(Engine::Animator&, int) override {}
    Engine::BoneMask IKBonesRead() const override {
        Engine::BoneMask bones{};
        bones[static_cast<int>(bone_)] = true;
        return bones;
    }

private:
    HumanBone bone_;
};

TEST_F(UndrawnPoseTest, TheBonesOfTheReceiversThatCountNowArePosed) {
    World().SetFramesDrawn(false);
    Animator& all = Rig("All", {});
    all.GetSkeleton();
    Animator& read = Rig("Read", {});
    Object* knee = FindBone(read.GetObject(), "RightLowerLeg");
    Object* foot = FindBone(read.GetObject(), "LeftFoot");
    ASSERT_NE(nullptr, knee);
    ASSERT_NE(nullptr, foot);
    int frame = 0;
    const auto stepBoth = [&] {
        Drive(all, frame);
        Drive(read, frame);
        ++frame;
        Step();
    };
    const auto posedLike = [&](Object* bone, HumanBone which) {
        return bone->GetTransform().Position() == all.BoneTransform(which)->Position() &&
               bone->GetTransform().Rotation() == all.BoneTransform(which)->Rotation();
    };
    for (int i = 0; i < 10; ++i) {
        stepBoth();
    }
    ASSERT_EQ(Engine::IDENTITY_ROTATION, knee->GetTransform().LocalRotation()) << "nothing reads the knee yet";

    BoneReader* kneeReader = &read.GetObject().AddComponent<BoneReader>(HumanBone::RightLowerLeg);
    stepBoth();
    EXPECT_TRUE(posedLike(knee, HumanBone::RightLowerLeg)) << "a receiver added";

    kneeReader->SetEnabled(false);
    stepBoth();
    const Engine::Quaternion held = knee->GetTransform().LocalRotation();
    const Engine::Quaternion allBefore = all.BoneTransform(HumanBone::RightLowerLeg)->LocalRotation();
    for (int i = 0; i < 10; ++i) {
        stepBoth();
    }
    ASSERT_NE(allBefore, all.BoneTransform(HumanBone::RightLowerLeg)->LocalRotation()) << "the clips move the knee";
    EXPECT_EQ(held, knee->GetTransform().LocalRotation()) << "a disabled receiver's bone is not posed";

    kneeReader->SetEnabled(true);
    stepBoth();
    EXPECT_TRUE(posedLike(knee, HumanBone::RightLowerLeg)) << "enabled again";

    // Another receiver in its place, in the same frame: as many count as before.
    Engine::Destroy(kneeReader);
    read.GetObject().AddComponent<BoneReader>(HumanBone::LeftFoot);
    stepBoth();
    const Engine::Quaternion kneeLeft = knee->GetTransform().LocalRotation();
    for (int i = 0; i < 3; ++i) {
        stepBoth();
        EXPECT_TRUE(posedLike(foot, HumanBone::LeftFoot)) << "the new receiver's bone, frame " << frame;
    }
    EXPECT_EQ(kneeLeft, knee->GetTransform().LocalRotation()) << "the gone receiver's bone";
}

TEST_F(UndrawnPoseTest, EveryBoneIsPosedWhileFramesAreDrawn) {
    Animator& all = Rig("All", {HumanBone::Head, HumanBone::LeftHand, HumanBone::RightHand,
                                HumanBone::LeftFoot, HumanBone::RightFoot});
    Animator& bare = Rig("Bare", {});
    for (int frame = 0; frame < 40; ++frame) {
        Drive(all, frame);
        Drive(bare, frame);
        Step();
    }
    for (int b = 0; b < Engine::HUMAN_BONE_COUNT; ++b) {
        EXPECT_TRUE(SameWorldPose(all, bare, static_cast<HumanBone>(b))) << b;
    }
}

} // namespace
} // namespace Halvex::Tests
