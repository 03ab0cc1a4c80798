// The head look and the keeper's hands on a real rig: the look point eases to a spot in front of
// the head at rest, within the head's limits, the animator turns the head toward it, and the
// hands reach their targets by the weight.

#include "engine/core/Math.h"
#include "presentation/graphics/HeadLook.h"
#include "presentation/graphics/IKController.h"
#include "tests/engine/animation/AnimationFixture.h"
#include "tests/support/FindObject.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

/// The head look on rigs whose clip nods the spine hard, turned and moved away from the origin:
/// the look point comes from where the head stands at rest, carried by the model, never from
/// the nodding bone.
class HeadLookOnARigTest : public AnimationTest {
protected:
    static constexpr float YAW = 30.0f;
    /// The rig's hips, spine, chest, neck and head offsets stacked.
    static constexpr float REST_HEAD_HEIGHT = 0.95f + 0.08f + 0.2f + 0.26f + 0.07f;

    void SetUp() override {
        WriteSpineClip("Nod", 0.5f, true, -25.0f, 25.0f);
        controller_ = Load<Engine::AnimatorController>("Nodder", R"({"$type": "AnimatorController",
            "parameters": [], "layers": [{"name": "Base", "ikPass": true,
            "states": [{"name": "Nod", "clip": {"$ref": "Clips/Nod"}}]}]})");
        ASSERT_TRUE(controller_) << JoinLines(LogLines());
    }

    struct Looker {
        Engine::Animator* animator;
        HeadLook* look;
        Vector3 Forward() const { return animator->GetTransform().Forward(); }
        Vector3 RestHead() const {
            return animator->GetTransform().TransformPoint(Vector3(0.0f, REST_HEAD_HEIGHT, 0.0f));
        }
        /// The point `metres` away from the rest head, `degrees` clockwise (seen from above)
        /// off the body's facing, at the head's height.
        Vector3 Around(float degrees, float metres) const {
            return RestHead() +
                   Engine::Rotate(Engine::AngleAxis(degrees, Vector3(0, 1, 0)), Forward()) * metres;
        }
    };
    Looker MakeLooker(const std::string& name) {
        Engine::Animator& animator = MakeRig(name, controller_);
        animator.GetTransform().SetPosition(Vector3(3.0f, 0.0f, -2.0f));
        animator.GetTransform().SetRotation(Engine::AngleAxis(YAW, Vector3(0, 1, 0)));
        return Looker{&animator, &animator.GetObject().AddComponent<HeadLook>()};
    }

    std::shared_ptr<Engine::AnimatorController> controller_;
};

TEST_F(HeadLookOnARigTest, TheHeadTurnsToTheTargetNoMoreThanFortyDegreesOffTheBody) {
    struct Case {
        const char* what;
        float targetDegrees;
        float lookDegrees;
        float targetRise;
    };
    const Case cases[] = {
        {"ahead on the right", 20.0f, 20.0f, 0.0f},
        {"on the right, low", 90.0f, 40.0f, -1.5f},
        {"behind on the left", -170.0f, -40.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Looker looker = MakeLooker(c.what);
        const Vector3 target = looker.Around(c.targetDegrees, 6.0f) + Vector3(0.0f, c.targetRise, 0.0f);
        for (int i = 0; i < 60; ++i) {
            looker.look->SetTarget(0.1f, target, 1.0f);
            Step();
        }
        const Vector3 want = looker.Around(c.lookDegrees, HeadLook::FORWARD_DIST);
        EXPECT_NEAR(0.0f, Engine::Distance(want, looker.look->Target()), 1e-3f);
        EXPECT_GT(looker.look->Weight(), 0.99f);
        // The head bone looks about that way, whatever the nod does to it.
        const Vector3 facing = looker.animator->BoneTransform(HumanBone::Head)->Forward();
        const Vector3 toLook = want - looker.RestHead();
        EXPECT_LT(Engine::Angle(Vector3(facing.x, 0, facing.z), Vector3(toLook.x, 0, toLook.z)), 5.0f);
    }
    // Straight above the head the ground gives no direction: the head looks ahead.
    const Looker above = MakeLooker("above");
    for (int i = 0; i < 3; ++i) {
        above.look->SetTarget(0.1f, above.RestHead() + Vector3(0.0f, 4.0f, 0.0f), 1.0f);
        Step();
    }
    EXPECT_NEAR(0.0f, Engine::Distance(above.Around(0.0f, HeadLook::FORWARD_DIST), above.look->Target()), 1e-3f);
}

TEST_F(HeadLookOnARigTest, TheLookPointEasesTowardANewTargetAtTheHeadsRestHeight) {
    const Looker looker = MakeLooker("Looker");
    const float dt = 1.0f / 60.0f;
    looker.look->SetTarget(0.1f, looker.Around(-40.0f, 5.0f), 1.0f); // a tenth of a second: all the way
    const Vector3 from = looker.Around(-40.0f, HeadLook::FORWARD_DIST);
    ASSERT_NEAR(0.0f, Engine::Distance(from, looker.look->Target()), 1e-4f);
    const Vector3 to = looker.Around(40.0f, HeadLook::FORWARD_DIST);
    float left = Engine::Distance(from, to);
    for (int i = 0; i < 45; ++i) {
        Step(); // the clip nods the head meanwhile
        looker.look->SetTarget(dt, looker.Around(40.0f, 5.0f), 1.0f);
        SCOPED_TRACE(i);
        const float now = Engine::Distance(to, looker.look->Target());
        // A sixth of what is left each tick at 60 frames a second: no jump, and no stop short.
        EXPECT_NEAR(left * (1.0f - dt * HeadLook::LERPSPEED), now, 1e-4f);
        EXPECT_NEAR(looker.RestHead().y, looker.look->Target().y, 1e-4f) << "the nod does not move the point";
        left = now;
    }
    EXPECT_LT(left, 0.01f);
}

TEST_F(HeadLookOnARigTest, AimingReadsNoBoneSoAReadPoseChangesNothing) {
    // Two lookers on the same spot: one has its bones read every frame, the other only at the
    // end. Aiming must neither pose the model nor depend on whether someone did.
    const Looker read = MakeLooker("Read");
    const Looker unread = MakeLooker("Unread");
    Engine::Transform& readHead = *read.animator->BoneTransform(HumanBone::Head);
    Step();
    for (int i = 0; i < 40; ++i) {
        const float degrees = -60.0f + 3.0f * static_cast<float>(i);
        for (const Looker* l : {&read, &unread}) {
            l->look->SetTarget(1.0f / 60.0f, l->Around(degrees, 7.0f), 1.0f);
        }
        EXPECT_TRUE(unread.animator->PosePending()) << "aiming posed the model";
        ASSERT_EQ(read.look->Target(), unread.look->Target()) << i;
        Step();
        EXPECT_TRUE(unread.animator->PosePending()) << "the step posed the model, for the look-at";
        (void)readHead.Position();
    }
    for (const HumanBone bone : {HumanBone::Spine, HumanBone::Neck, HumanBone::Head}) {
        EXPECT_EQ(read.animator->BoneTransform(bone)->LocalRotation(),
                  unread.animator->BoneTransform(bone)->LocalRotation())
            << Engine::HumanBoneName(bone);
    }
}

TEST_F(HeadLookOnARigTest, TheLookPointStartsFromTheRestHeadCarriedByTheModelsWholePose) {
    // A grown model, and a look on an object below the model (it finds the head through the
    // model's animator): the look point is 2 m ahead of the rest head as the model carries it.
    struct Case {
        const char* name;
        float scale;
        bool lookBelowTheModel;
    };
    const Case cases[] = {{"Plain", 1.0f, false}, {"Grown", 1.3f, false}, {"LookBelow", 1.3f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Animator& animator = MakeRig(c.name, controller_);
        Engine::Transform& model = animator.GetTransform();
        model.SetPosition(Vector3(3.0f, 0.0f, -2.0f));
        model.SetRotation(Engine::AngleAxis(YAW, Vector3(0, 1, 0)));
        model.SetLocalScale(Vector3(c.scale));
        Engine::Object& holder = c.lookBelowTheModel ? Make(std::string(c.name) + "Look", &animator.GetObject())
                                                     : animator.GetObject();
        HeadLook& look = holder.AddComponent<HeadLook>();
        look.SetAnimator(&animator);
        const Vector3 head = *animator.RestBonePosition(HumanBone::Head);
        EXPECT_NEAR(REST_HEAD_HEIGHT * c.scale, head.y, 1e-4f);
        const Vector3 ahead = Engine::Rotate(Engine::AngleAxis(YAW, Vector3(0, 1, 0)), Vector3(0, 0, 1));
        // A tenth of a second takes the point all the way.
        look.SetTarget(0.1f, head + 9.0f * ahead, 1.0f);
        const Vector3 want = head + HeadLook::FORWARD_DIST * ahead;
        EXPECT_NEAR(want.x, look.Target().x, 1e-4f);
        EXPECT_NEAR(want.y, look.Target().y, 1e-4f);
        EXPECT_NEAR(want.z, look.Target().z, 1e-4f);
    }
}

TEST_F(HeadLookOnARigTest, TheLookPointFollowsEachChangeOfTheModelAndItsRestHead) {
    // The model's facing and the head's offset are kept from tick to tick while the model keeps
    // its turn: each change below, made between two ticks of one look, must show in the next.
    Engine::Animator& animator = MakeRig("Changing", controller_);
    Engine::Transform& model = animator.GetTransform();
    model.SetPosition(Vector3(3.0f, 0.0f, -2.0f));
    model.SetRotation(Engine::AngleAxis(YAW, Vector3(0, 1, 0)));
    HeadLook& look = animator.GetObject().AddComponent<HeadLook>();
    Engine::Transform& headBone = *animator.BoneTransform(HumanBone::Head);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"turned", [&] { model.SetRotation(Engine::AngleAxis(YAW + 25.0f, Vector3(0, 1, 0))); }},
        {"moved", [&] { model.SetPosition(model.Position() + Vector3(0.5f, 0.0f, 0.25f)); }},
        {"grown", [&] { model.SetLocalScale(Vector3(1.2f)); }},
        {"turned back", [&] { model.SetRotation(Engine::AngleAxis(YAW, Vector3(0, 1, 0))); }},
        {"head raised and bound again",
         [&] {
             headBone.SetLocalPosition(headBone.LocalPosition() + Vector3(0.0f, 0.3f, 0.0f));
             animator.Rebind();
         }},
        {"head gone", [&] { Engine::Destroy(&headBone.GetObject()); }},
        {"turned without a head", [&] { model.SetRotation(Engine::AngleAxis(YAW - 30.0f, Vector3(0, 1, 0))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const std::optional<Vector3> rest = animator.RestBonePosition(HumanBone::Head);
        const Vector3 head = rest ? *rest : model.Position();
        const Vector3 forward = model.Forward();
        const Vector3 ahead = Engine::Normalized(Vector3(forward.x, 0.0f, forward.z));
        const auto turned = [&ahead](float degrees) {
            return Engine::Rotate(Engine::AngleAxis(degrees, Vector3(0, 1, 0)), ahead);
        };
        for (int tick = 0; tick < 2; ++tick) {
            // Off to the right: the head turns as far as it may from the body's facing. A tenth
            // of a second takes the point all the way.
            look.SetTarget(0.1f, head + 9.0f * turned(90.0f), 1.0f);
            const Vector3 want = head + HeadLook::FORWARD_DIST * turned(HeadLook::MAX_ANGLE);
            EXPECT_NEAR(0.0f, Engine::Distance(want, look.Target()), 1e-4f) << "tick " << tick;
        }
    }
    EXPECT_FALSE(animator.RestBonePosition(HumanBone::Head).has_value());
}

TEST_F(HeadLookOnARigTest, APoseReadAfterTheNextTickShowsTheLookOfItsStep) {
    // The look is aimed after the step (as the players' ticks do) and the model moves on before
    // the pose is read: a pose read then must be the one of the step, to the bit, as a read
    // right after the step shows it. The keeper's hands reach for a while in between.
    World().SetFramesDrawn(false);
    Looker looker[2] = {MakeLooker("Eager"), MakeLooker("Late")};
    Engine::Object& grip = Make("Grip");
    grip.GetTransform().SetPosition(Vector3(3.2f, 1.2f, -1.5f));
    IKController* hands[2];
    for (int r = 0; r < 2; ++r) {
        looker[r].animator->GetSkeleton(); // every bone read, so that both pose the same ones
        hands[r] = &looker[r].animator->GetObject().AddComponent<IKController>();
        hands[r]->SetHands(&grip, &grip);
    }
    const auto pose = [](const Looker& l) {
        std::vector<Engine::Quaternion> rotations;
        for (int b = 0; b < Engine::HUMAN_BONE_COUNT; ++b) {
            rotations.push_back(l.animator->BoneTransform(static_cast<HumanBone>(b))->LocalRotation());
        }
        return rotations;
    };
    const std::vector<int> lateReads = {0, 3, 4, 9, 12, 13, 17, 24, 25, 29};
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        const std::vector<Engine::Quaternion> want = pose(looker[0]);
        for (int r = 0; r < 2; ++r) {
            Engine::Transform& t = looker[r].animator->GetTransform();
            t.SetPosition(t.Position() + Vector3(0.04f, 0.0f, 0.07f));
            t.SetRotation(Engine::AngleAxis(YAW + 2.0f * static_cast<float>(frame), Vector3(0, 1, 0)));
            looker[r].look->SetTarget(1.0f / 60.0f, looker[r].Around(-50.0f + 4.0f * frame, 6.0f), 1.0f);
            hands[r]->SetFloat(frame >= 10 && frame < 16 ? 0.8f : 0.0f);
        }
        if (std::find(lateReads.begin(), lateReads.end(), frame) == lateReads.end()) {
            continue;
        }
        const std::vector<Engine::Quaternion> got = pose(looker[1]);
        for (int b = 0; b < Engine::HUMAN_BONE_COUNT; ++b) {
            EXPECT_EQ(want[b], got[b]) << "frame " << frame << " " << Engine::HumanBoneName(static_cast<HumanBone>(b));
        }
    }
    EXPECT_NE(Engine::IDENTITY_ROTATION, pose(looker[1])[static_cast<int>(HumanBone::Head)]) << "the head turned";
}

TEST_F(HeadLookOnARigTest, ALookThatGoesBeforeThePoseIsReadStillTurnsTheHeadOfItsStep) {
    World().SetFramesDrawn(false);
    Looker looker[2] = {MakeLooker("Eager"), MakeLooker("Late")};
    for (Looker& l : looker) {
        l.animator->GetSkeleton();
        l.look->SetTarget(1.0f / 60.0f, l.Around(35.0f, 5.0f), 1.0f);
    }
    Step();
    const Engine::Quaternion want = looker[0].animator->BoneTransform(HumanBone::Head)->LocalRotation();
    Engine::Destroy(looker[1].look);
    EXPECT_EQ(want, looker[1].animator->BoneTransform(HumanBone::Head)->LocalRotation());
    EXPECT_NE(Engine::IDENTITY_ROTATION, want);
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
