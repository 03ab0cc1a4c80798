/*
 * Checks how look and hand goals, set from the IK hook, change the pose of a humanoid rig. Each
 * test writes goals into the fields of the GoalSetter on the animated object, steps the world so
 * that the animator calls the hook during its IK pass, and then reads bone positions and rotations
 * back. Goals therefore take effect only after a step, and positions needed for comparison have to
 * be read before it. A separate test at the end covers the rotation helper that turns one
 * direction onto another, without a rig.
 */
#include "tests/engine/animation/AnimationFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Animator;
using Engine::AnimatorController;
using Engine::AvatarIKGoal;
using Engine::HumanBone;
using Engine::Vector3;

/// Sets the goals it is given in every IK pass.
class GoalSetter : public Engine::Component, public Engine::AnimatorIKReceiver {
public:
    float lookWeight = 0.0f;
    Vector3 lookAt{0.0f};
    float handWeight = 0.0f;
    Vector3 hand{0.0f};
    // One entry for each pass, so a test can check both how often the hook ran and for which
    // layer.
    std::vector<int> layers;

    // Both calls are made in every pass, with weights of 0 until a test raises them, so one test
    // can use the look goal and another the hand goal without a second receiver.
    void OnIKPass(Animator& animator, int layerIndex) override {
        layers.push_back(layerIndex);
        animator.SetLookAt(lookWeight, lookAt);
        animator.SetIKGoal(AvatarIKGoal::RightHand, hand, Engine::IDENTITY_ROTATION, handWeight, 0.0f);
    }
};

class IKTest : public AnimationTest {
protected:
    void SetUp() override {
        WriteSpineClip("Stand", 1.0f, true, 0, 0);
        // Only Base asks for an IK pass. NoIK is there so that a hook run for the wrong layer
        // would put a 1 into GoalSetter::layers.
        controller_ = Load<AnimatorController>("IK", R"({"$type": "AnimatorController", "parameters": [],
            "layers": [{"name": "Base", "ikPass": true, "states": [{"name": "Stand", "clip": {"$ref": "Clips/Stand"}}]},
                       {"name": "NoIK", "states": [{"name": "Still"}]}]})");
        // A fatal failure here also keeps the test body from running, so no test uses the null
        // animator_.
        ASSERT_TRUE(controller_) << JoinLines(LogLines());
        animator_ = &MakeRig("Player", controller_);
        setter_ = &animator_->GetObject().AddComponent<GoalSetter>();
    }

    Engine::Transform& T(HumanBone bone) { return *animator_->BoneTransform(bone); }

    std::shared_ptr<AnimatorController> controller_;
    Animator* animator_ = nullptr;
    // The animated object owns the component. After Engine::Destroy(setter_) this pointer must not
    // be used again.
    GoalSetter* setter_ = nullptr;
};

TEST_F(IKTest, TheHookRunsForTheIKLayerOnlyEachFrame) {
    Step(3);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), setter_->layers);
}

TEST_F(IKTest, AReceiverThatTakesTheSlotOfAGoneOneRunsFromTheNextFrame) {
    // The receivers are found again when one goes, even when another came in its place (the
    // object's component count is what it was).
    Step(2);
    Engine::Destroy(setter_);
    auto& next = animator_->GetObject().AddComponent<GoalSetter>();
    Step(2);
    EXPECT_EQ((std::vector<int>{0, 0}), next.layers);
}

TEST_F(IKTest, LookAtTurnsTheHeadTowardThePointByItsWeight) {
    const Vector3 target(3, 1.7f, 3);
    setter_->lookAt = target;
    // With x and z both 3 the target lies 45° to the side of a head that looks along +z, so weight
    // 0.5 leaves 22.5° and weight 1 leaves nothing.
    const std::pair<float, float> cases[] = {{0.0f, 45.0f}, {0.5f, 22.5f}, {1.0f, 0.0f}};
    for (const auto& [weight, angleLeft] : cases) {
        setter_->lookWeight = weight;
        Step(1);
        // Measured from where the head is after the step, as turning the bones below it can move
        // it.
        const Vector3 toTarget = target - T(HumanBone::Head).Position();
        const float angle = Engine::Angle(T(HumanBone::Head).Forward(), toTarget);
        EXPECT_NEAR(angleLeft, angle, 1.5f) << "weight " << weight;
    }
    // The neck takes part of the turn.
    EXPECT_GT(Engine::AngleBetween(Engine::IDENTITY_ROTATION, T(HumanBone::Neck).LocalRotation()), 5.0f);
}

TEST_F(IKTest, AHandGoalWithinReachIsMetWithTheElbowBent) {
    const Vector3 shoulder = T(HumanBone::RightUpperArm).Position();
    // The offset is about 0.38 long, shorter than the 0.51 of the straight arm, so the hand can
    // only meet the goal if the elbow bends.
    const Vector3 goal = shoulder + Vector3(0.1f, -0.1f, 0.35f);
    setter_->hand = goal;
    setter_->handWeight = 1.0f;
    Step(1);
    EXPECT_NEAR(0.0f, Engine::Distance(goal, T(HumanBone::RightHand).Position()), 1e-3f);
    EXPECT_NEAR(0.27f, Engine::Distance(shoulder, T(HumanBone::RightLowerArm).Position()), 1e-3f)
        << "bones keep their lengths";
}

TEST_F(IKTest, AGoalOutOfReachStretchesTheArmTowardIt) {
    const Vector3 shoulder = T(HumanBone::RightUpperArm).Position();
    const Vector3 goal = shoulder + Vector3(0, 0, 3);
    setter_->hand = goal;
    setter_->handWeight = 1.0f;
    Step(1);
    const Vector3 reach = T(HumanBone::RightHand).Position() - shoulder;
    // 0.51 is the whole arm: 0.27 for the upper arm, as checked in the test above, and 0.24 for
    // the rest. The goal is 3 away, so the hand stops at full stretch and only its direction can
    // match.
    EXPECT_NEAR(0.51f, Engine::Magnitude(reach), 1e-3f);
    EXPECT_LT(Engine::Angle(reach, goal - shoulder), 1.0f);
}

TEST_F(IKTest, GoalsHoldForOneFrameAndOnlyInsideThePass) {
    setter_->hand = T(HumanBone::RightUpperArm).Position() + Vector3(0, 0, 0.4f);
    setter_->handWeight = 1.0f;
    Step(1);
    const Vector3 reached = T(HumanBone::RightHand).Position();
    // With no receiver left, nothing sets the goal again in the next frame, and the hand has to
    // leave the place it reached.
    Engine::Destroy(setter_);
    Step(1);
    EXPECT_GT(Engine::Distance(reached, T(HumanBone::RightHand).Position()), 0.1f) << "the clip's pose again";
    animator_->SetLookAt(1.0f, Vector3(0, 0, 5));
    EXPECT_EQ(1, LogLines().CountContaining("inside OnIKPass only", Engine::LogLevel::Warning));
}

TEST(FromToRotationTest, TurnsOneDirectionOntoAnother) {
    // A quarter turn, two opposite directions (whose cross product is zero and gives no axis), a
    // general pair, and two parallel vectors of different length, which need no turn.
    const std::pair<Vector3, Vector3> cases[] = {
        {{0, 0, 1}, {1, 0, 0}}, {{0, 1, 0}, {0, -1, 0}}, {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 2}, {0, 0, 5}}};
    for (const auto& [from, to] : cases) {
        const Vector3 turned =
            Engine::Rotate(Engine::Detail::FromToRotation(from, to), Engine::Normalized(from));
        EXPECT_NEAR(0.0f, Engine::Distance(turned, Engine::Normalized(to)), 1e-5f);
    }
    // A zero vector has no direction to turn from, so the answer is no rotation at all.
    EXPECT_EQ(Engine::IDENTITY_ROTATION, Engine::Detail::FromToRotation(Vector3(0.0f), Vector3(1, 0, 0)));
}

} // namespace
} // namespace Halvex::Tests
