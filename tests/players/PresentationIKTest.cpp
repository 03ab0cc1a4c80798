// The head look and the keeper's hands on a real rig: the look point follows the head bone,
// the animator turns the head toward it, and the hands reach their targets by the weight.

#include "engine/core/Math.h"
#include "presentation/graphics/HeadLook.h"
#include "presentation/graphics/IKController.h"
#include "tests/engine/animation/AnimationFixture.h"
#include "tests/support/FindObject.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace Halvex::Tests {
namespace {

using Engine::HumanBone;
using Engine::Vector3;
using Halvex::Graphics::HeadLook;
using Halvex::Graphics::IKController;

class PresentationIKTest : public AnimationTest {
protected:
    void SetUp() override {
        WriteSpineClip("Stand", 1.0f, true, 0, 0);
        auto controller = Load<Engine::AnimatorController>("Keeper", R"({"$type": "AnimatorController",
            "parameters": [], "layers": [{"name": "Base", "ikPass": true,
            "states": [{"name": "Stand", "clip": {"$ref": "Clips/Stand"}}]}]})");
        ASSERT_TRUE(controller) << JoinLines(LogLines());
        animator_ = &MakeRig("Keeper", controller);
        Step(); // binds the bones
    }

    Engine::Transform& T(HumanBone bone) { return *animator_->BoneTransform(bone); }

    Engine::Animator* animator_ = nullptr;
};

TEST_F(PresentationIKTest, TheLookPointSitsInFrontOfTheHeadBoneAndTheHeadTurnsToIt) {
    HeadLook& look = animator_->GetObject().AddComponent<HeadLook>();
    const Vector3 head = T(HumanBone::Head).Position();
    for (int i = 0; i < 30; ++i) {
        look.SetTarget(0.1f, head + Vector3(10, 0, 10), 1.0f);
        Step();
    }
    const float s = std::sin(40.0f * Engine::DEG_TO_RAD) * 2.0f;
    const float c = std::cos(40.0f * Engine::DEG_TO_RAD) * 2.0f;
    const Vector3 expected = head + Vector3(s, 0, c);
    EXPECT_NEAR(Engine::Distance(look.Target(), expected), 0.0f, 0.05f);
    EXPECT_GT(look.Weight(), 0.9f);
    // The head bone now looks roughly at the point, about 40° right of the body.
    const Vector3 facing = T(HumanBone::Head).Forward();
    EXPECT_LT(Engine::Angle(Vector3(facing.x, 0, facing.z), Vector3(s, 0, c)), 10.0f);
}

TEST_F(PresentationIKTest, TheHandsReachTheirTargetsByTheWeight) {
    Engine::Object& ball = Make("BallGrip");
    Engine::Object& left = Make("LeftGrip", &ball);
    Engine::Object& right = Make("RightGrip", &ball);
    const Vector3 chest = T(HumanBone::Chest).Position();
    left.GetTransform().SetPosition(chest + Vector3(-0.12f, 0.0f, 0.35f));
    right.GetTransform().SetPosition(chest + Vector3(0.12f, 0.0f, 0.35f));
    IKController& ik = animator_->GetObject().AddComponent<IKController>();
    ik.SetHands(&left, &right);

    Step();
    const Vector3 restRight = T(HumanBone::RightHand).Position();
    EXPECT_GT(Engine::Distance(restRight, right.GetTransform().Position()), 0.1f);

    ik.SetFloat(1.0f);
    Step();
    EXPECT_NEAR(Engine::Distance(T(HumanBone::RightHand).Position(), right.GetTransform().Position()), 0.0f,
                1e-2f);
    EXPECT_NEAR(Engine::Distance(T(HumanBone::LeftHand).Position(), left.GetTransform().Position()), 0.0f,
                1e-2f);

    // The targets gone: the arms fall back to the clip's pose, and nothing breaks.
    Engine::Destroy(&ball);
    Step();
    EXPECT_NEAR(Engine::Distance(T(HumanBone::RightHand).Position(), restRight), 0.0f, 1e-3f);
}

TEST_F(PresentationIKTest, HandsAtRestLeaveThePoseToItsReaders) {
    // The shipped keeper's grips hang under his chest: looking at them poses him.
    Engine::Object& chest = T(HumanBone::Chest).GetObject();
    Engine::Object& left = Make("LeftGrip", &chest);
    Engine::Object& right = Make("RightGrip", &chest);
    left.GetTransform().SetLocalPosition(Vector3(-0.12f, 0.0f, 0.35f));
    right.GetTransform().SetLocalPosition(Vector3(0.12f, 0.0f, 0.35f));
    IKController& ik = animator_->GetObject().AddComponent<IKController>();
    ik.SetHands(&left, &right);
    Step();
    EXPECT_TRUE(animator_->PosePending()) << "no goal at weight 0, so no look at the grips";

    ik.SetFloat(1.0f);
    Step();
    EXPECT_NEAR(Engine::Distance(T(HumanBone::RightHand).Position(), right.GetTransform().Position()), 0.0f,
                1e-2f);
}

TEST_F(PresentationIKTest, ReachingHandsPoseTheirArmsAsIfEveryBoneWerePosed) {
    // A clip that bends the arms and leans the spine; two keepers at the same place, one with
    // every bone handed out, the other with nothing read but the hands' goals (its bones are
    // found by name: BoneTransform counts as reading them).
    WriteAsset("Clips/Reach", R"({"$type": "AnimationClip", "length": 1, "loop": true, "poses": [
        {"time": 0, "Spine": [12, 0, 0], "RightUpperArm": [20, 0, 35], "RightLowerArm": [-60, 0, 0],
         "LeftUpperArm": [20, 0, -35], "LeftLowerArm": [-60, 0, 0], "RightUpperLeg": [30, 0, 0]},
        {"time": 1, "Spine": [12, 0, 0], "RightUpperArm": [20, 0, 35], "RightLowerArm": [-60, 0, 0],
         "LeftUpperArm": [20, 0, -35], "LeftLowerArm": [-60, 0, 0], "RightUpperLeg": [30, 0, 0]}]})");
    auto controller = Load<Engine::AnimatorController>("Reacher", R"({"$type": "AnimatorController",
        "parameters": [], "layers": [{"name": "Base", "ikPass": true,
        "states": [{"name": "Reach", "clip": {"$ref": "Clips/Reach"}}]}]})");
    ASSERT_TRUE(controller) << JoinLines(LogLines());
    World().SetFramesDrawn(false);
    Engine::Object& left = Make("LeftGrip");
    Engine::Object& right = Make("RightGrip");
    left.GetTransform().SetPosition(Vector3(-0.15f, 1.3f, 0.3f));
    right.GetTransform().SetPosition(Vector3(0.15f, 1.3f, 0.3f));
    Engine::Animator& all = MakeRig("All", controller);
    all.GetSkeleton();
    Engine::Animator& hands = MakeRig("Hands", controller);
    for (Engine::Animator* a : {&all, &hands}) {
        IKController& ik = a->GetObject().AddComponent<IKController>();
        ik.SetHands(&left, &right);
        ik.SetFloat(1.0f);
    }
    Step(2);
    Engine::Object& model = hands.GetObject();
    for (const HumanBone bone : {HumanBone::Spine, HumanBone::RightUpperArm, HumanBone::RightLowerArm,
                                 HumanBone::RightHand, HumanBone::LeftLowerArm, HumanBone::LeftHand}) {
        SCOPED_TRACE(Engine::HumanBoneName(bone));
        const Engine::Transform& want = *all.BoneTransform(bone);
        const Engine::Transform& got = FindObject(model, std::string(Engine::HumanBoneName(bone)))->GetTransform();
        EXPECT_EQ(want.Position(), got.Position());
        EXPECT_EQ(want.Rotation(), got.Rotation());
    }
    EXPECT_NEAR(Engine::Distance(all.BoneTransform(HumanBone::RightHand)->Position(), right.GetTransform().Position()),
                0.0f, 1e-2f);
    EXPECT_EQ(Engine::IDENTITY_ROTATION, FindObject(model, "RightUpperLeg")->GetTransform().LocalRotation())
        << "nothing reads the legs";
}

} // namespace
} // namespace Halvex::Tests
