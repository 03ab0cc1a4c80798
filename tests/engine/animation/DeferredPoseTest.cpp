// An animator writes its bones when something first reads them, not in its step. Two rigs play
// the shipped player controller with the same inputs: "eager" is read right after every frame
// (nothing happens between its step and that read, so it shows what a write in the step gives),
// "lazy" is read only now and then, after the next frame's inputs were already set. Whenever
// lazy is read it must show the very same floats.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ResourceStore.h"
#include "tests/engine/animation/AnimationFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Animator;
using Engine::HumanBone;
using Engine::Object;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;

/// Looks at a point ahead and to the side in every IK pass, as the head look does.
class LookAside : public Engine::Component, public Engine::AnimatorIKReceiver {
public:
    void OnIKPass(Animator& animator, int) override {
        animator.SetLookAt(0.8f, GetTransform().TransformPoint(Vector3(1.5f, 1.4f, 2.0f)));
    }
    Engine::BoneMask IKBonesRead() const override {
        Engine::BoneMask bones{};
        bones[static_cast<int>(HumanBone::Neck)] = true;
        bones[static_cast<int>(HumanBone::Head)] = true;
        return bones;
    }
};

/// What a case does between frames, and when the lazy rig is read.
struct Script {
    const char* name;
    bool drawn;
    bool lookAt;
    /// Frames whose end the lazy rig is read at (after the inputs of the next frame are set).
    std::vector<int> reads;
    /// Kicks: {frame, trigger}. A second kick inside the first one's cross-fade interrupts it.
    std::vector<std::pair<int, const char*>> kicks;
    /// The model root moves after every frame's step (as gameplay moves a player after the
    /// animation phase).
    bool moveAfterStep = false;
};

void PrintTo(const Script& script, std::ostream* out) {
    *out << script.name;
}

class DeferredPoseTest : public HeadlessWorld, public ::testing::WithParamInterface<Script> {
protected:
    void SetUp() override { Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot()); }

    struct Rig {
        Object* root = nullptr;
        Animator* animator = nullptr;
        /// Plain objects under the chest and the head, as the held-ball points are.
        Object* chestAnchor = nullptr;
        Object* headAnchor = nullptr;
    };

    Rig MakeRig(const std::string& name, bool lookAt) {
        Rig rig;
        rig.root = &Make(name);
        Object& model = Make(name + "Model", rig.root);
        rig.animator = &model.AddComponent<Animator>(
            Engine::ResourceStore::Get<Engine::AnimatorController>("Animation/PlayerController"));
        if (lookAt) {
            model.AddComponent<LookAside>();
        }
        AddHumanoidBones(model);
        rig.chestAnchor = &Object::Create("ChestAnchor", &rig.animator->BoneTransform(HumanBone::Chest)->GetObject());
        rig.chestAnchor->GetTransform().SetLocalPosition(Vector3(0.0f, 0.05f, 0.3f));
        rig.headAnchor = &Object::Create("HeadAnchor", &rig.animator->BoneTransform(HumanBone::Head)->GetObject());
        rig.headAnchor->GetTransform().SetLocalPosition(Vector3(0.0f, 0.35f, 0.05f));
        // Every bone handed out, so that both rigs pose the same bones with or without drawing.
        rig.animator->GetSkeleton();
        return rig;
    }

    /// The inputs of `frame`: the locomotion blend moves every frame.
    static void Drive(Rig& rig, int frame, const Script& script) {
        Animator& a = *rig.animator;
        a.SetFloat("MoveSpeed", 0.3f + 0.013f * static_cast<float>(frame % 40));
        a.SetFloat("Vertical", 0.5f + 0.5f * std::sin(0.21f * static_cast<float>(frame)));
        a.SetFloat("Horizontal", 0.6f * std::cos(0.17f * static_cast<float>(frame)));
        // The celebration layer fades in and out over the locomotion.
        a.SetLayerWeight(1, 0.25f * static_cast<float>(frame % 4));
        for (const auto& [at, trigger] : script.kicks) {
            if (at == frame) {
                a.SetTrigger(trigger);
            }
        }
    }
    static void Move(Rig& rig, int frame) {
        Transform& t = rig.root->GetTransform();
        t.SetPosition(t.Position() + Vector3(0.05f, 0.0f, 0.08f));
        t.SetRotation(Engine::AngleAxis(3.0f * static_cast<float>(frame), Vector3(0, 1, 0)));
    }

    /// Every bone's local pose and the anchors' world pose: what a reader can see. The anchors
    /// come first, so that a read through a child is what brings the pose up to date, unless
    /// `localFirst`: then a local read of a bone does.
    struct Seen {
        Vector3 chestAnchor, headAnchor;
        Quaternion chestAnchorRotation, headAnchorRotation;
        std::vector<Quaternion> rotations;
        Vector3 hips;
    };
    static Seen Look(Rig& rig, bool localFirst = false) {
        Seen s;
        Quaternion spine{};
        if (localFirst) {
            spine = rig.animator->BoneTransform(HumanBone::Spine)->LocalRotation();
        }
        s.chestAnchor = rig.chestAnchor->GetTransform().Position();
        s.chestAnchorRotation = rig.chestAnchor->GetTransform().Rotation();
        s.headAnchor = rig.headAnchor->GetTransform().Position();
        s.headAnchorRotation = rig.headAnchor->GetTransform().Rotation();
        for (int b = 0; b < Engine::HUMAN_BONE_COUNT; ++b) {
            s.rotations.push_back(rig.animator->BoneTransform(static_cast<HumanBone>(b))->LocalRotation());
        }
        s.hips = rig.animator->BoneTransform(HumanBone::Hips)->LocalPosition();
        if (localFirst) {
            s.rotations[static_cast<int>(HumanBone::Spine)] = spine;
        }
        return s;
    }
};

TEST_P(DeferredPoseTest, ALazyReadShowsThePoseOfTheLastStep) {
    const Script& script = GetParam();
    World().SetFramesDrawn(script.drawn);
    Rig eager = MakeRig("Eager", script.lookAt);
    Rig lazy = MakeRig("Lazy", script.lookAt);
    // Both stand at the same place, so the same pose gives the same world floats.
    std::vector<Seen> eagerSeen;
    Drive(eager, 0, script);
    Drive(lazy, 0, script);
    bool kneeMoved = false;
    for (int frame = 0; frame < 70; ++frame) {
        Step();
        // Nothing in the step writes the pose, the look-at's solve included: it waits for a
        // reader.
        EXPECT_TRUE(lazy.animator->PosePending()) << "frame " << frame;
        eagerSeen.push_back(Look(eager));
        kneeMoved = kneeMoved || eagerSeen.back().rotations[static_cast<int>(HumanBone::RightLowerLeg)] !=
                                     eagerSeen.front().rotations[static_cast<int>(HumanBone::RightLowerLeg)];
        if (script.moveAfterStep) {
            Move(eager, frame);
            Move(lazy, frame);
        }
        Drive(eager, frame + 1, script);
        Drive(lazy, frame + 1, script);
        if (std::find(script.reads.begin(), script.reads.end(), frame) == script.reads.end()) {
            continue;
        }
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Seen got = Look(lazy, frame % 2 == 1);
        const Seen& want = eagerSeen.back();
        if (!script.moveAfterStep) {
            EXPECT_EQ(want.chestAnchor, got.chestAnchor);
            EXPECT_EQ(want.chestAnchorRotation, got.chestAnchorRotation);
            EXPECT_EQ(want.headAnchor, got.headAnchor);
            EXPECT_EQ(want.headAnchorRotation, got.headAnchorRotation);
        }
        for (int b = 0; b < Engine::HUMAN_BONE_COUNT; ++b) {
            EXPECT_EQ(want.rotations[b], got.rotations[b]) << Engine::HumanBoneName(static_cast<HumanBone>(b));
        }
        EXPECT_EQ(want.hips, got.hips);
    }
    EXPECT_TRUE(kneeMoved) << "the clips move the legs";
}

std::vector<int> Every(int step, int from = 0) {
    std::vector<int> frames;
    for (int f = from; f < 70; f += step) {
        frames.push_back(f);
    }
    return frames;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeferredPoseTest,
    ::testing::Values(
        Script{"EveryFrame", true, false, Every(1), {{20, "Pass_R"}}},
        Script{"NowAndThen", true, false, Every(7, 3), {{20, "Pass_R"}}},
        Script{"Undrawn", false, false, Every(5, 2), {{20, "Pass_R"}}},
        // The second kick comes inside the first one's 0.1 s fade, on a frame nobody read: the
        // fade out starts from the pose of the frame before.
        Script{"InterruptedUnread", true, false, {19, 23, 24, 26, 30, 40}, {{20, "Pass_R"}, {23, "Shoot_L"}}},
        Script{"InterruptedUndrawn", false, false, {25, 27, 33}, {{20, "Pass_R"}, {23, "Shoot_L"}}},
        // The look-at is solved with the pose, against where the model stood at the step: the
        // root moves before the lazy read.
        Script{"LookAt", true, true, Every(4, 1), {{20, "Pass_R"}}},
        Script{"LookAtWhileMoving", false, true, Every(3), {{20, "Pass_R"}, {23, "Shoot_L"}}, true},
        Script{"MovingWithoutIK", true, false, Every(6, 1), {{20, "Pass_R"}}, true}),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

class DeferredPoseWrites : public DeferredPoseTest {};

TEST_F(DeferredPoseWrites, AWriteToABoneAfterTheStepStays) {
    // The pose of the step comes before a later write, read or not in between.
    Rig eager = MakeRig("Eager", false);
    Rig lazy = MakeRig("Lazy", false);
    const Script script{"", true, false, {}, {}};
    const Quaternion twist = Engine::AngleAxis(25.0f, Vector3(0, 0, 1));
    for (int frame = 0; frame < 12; ++frame) {
        Drive(eager, frame, script);
        Drive(lazy, frame, script);
        Step();
        (void)Look(eager);
        eager.animator->BoneTransform(HumanBone::Spine)->SetLocalRotation(twist);
        lazy.animator->BoneTransform(HumanBone::Spine)->SetLocalRotation(twist);
        eager.animator->BoneTransform(HumanBone::LeftUpperArm)->SetLocalScale(Vector3(1.2f, 1.0f, 1.2f));
        lazy.animator->BoneTransform(HumanBone::LeftUpperArm)->SetLocalScale(Vector3(1.2f, 1.0f, 1.2f));
    }
    const Seen want = Look(eager);
    const Seen got = Look(lazy);
    EXPECT_EQ(twist, got.rotations[static_cast<int>(HumanBone::Spine)]);
    EXPECT_EQ(want.chestAnchor, got.chestAnchor);
    EXPECT_EQ(want.headAnchorRotation, got.headAnchorRotation);
    for (int b = 0; b < Engine::HUMAN_BONE_COUNT; ++b) {
        EXPECT_EQ(want.rotations[b], got.rotations[b]) << b;
    }
    EXPECT_EQ(Vector3(1.2f, 1.0f, 1.2f), lazy.animator->BoneTransform(HumanBone::LeftUpperArm)->LocalScale());
}

TEST_F(DeferredPoseWrites, PlayAndDestroyKeepThePoseTheyFind) {
    // Play moves the playheads and a destroyed animator leaves its bones: the pose of the last
    // step is written first, as a write in the step would have left it.
    Rig eager = MakeRig("Eager", false);
    Rig lazy = MakeRig("Lazy", false);
    const Script script{"", true, false, {}, {}};
    for (int frame = 0; frame < 9; ++frame) {
        Drive(eager, frame, script);
        Drive(lazy, frame, script);
        Step();
    }
    const Seen want = Look(eager);
    eager.animator->Play("Tackled");
    lazy.animator->Play("Tackled");
    const Seen got = Look(lazy);
    for (int b = 0; b < Engine::HUMAN_BONE_COUNT; ++b) {
        EXPECT_EQ(want.rotations[b], got.rotations[b]) << b;
    }

    Step(3);
    const Seen beforeEager = Look(eager);
    Object* head = &lazy.animator->BoneTransform(HumanBone::Head)->GetObject();
    Engine::Destroy(lazy.animator);
    Step(); // the eager rig moves on, the lazy one is left as it was
    EXPECT_EQ(beforeEager.headAnchor, lazy.headAnchor->GetTransform().Position());
    EXPECT_EQ(nullptr, head->GetTransform().GetPoseSource()) << "a gone animator is no bone's pose source";
}

} // namespace
} // namespace Halvex::Tests
