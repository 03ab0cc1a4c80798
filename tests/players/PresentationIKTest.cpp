// The head look and the keeper's hands on a real rig: the look point follows the head bone,
// the animator turns the head toward it, and the hands reach their targets by the weight.

#include "engine/core/Math.h"
#include "presentation/graphics/HeadLook.h"
#include "presentation/graphics/IKController.h"
#include "tests/engine/animation/AnimationFixture.h"

#include <cmath>
#include <gtest/gtest.h>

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

} // namespace
} // namespace Halvex::Tests
