// The animator controllers and clips shipped under content/resources/Animation, loaded the way
// the game loads them.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEventHandlers.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorLayerPlayer.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/EnumNames.h"
#include "players/PlayerAnimatorVariable.h"
#include "tests/engine/animation/AnimationFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace Halvex::Tests {
namespace {

using Engine::Animator;
using Engine::AnimatorController;
using Engine::AnimatorParameterType;
using Halvex::MatchEngine::Players::PlayerAnimatorVariable;

/// Counts the contact-frame events it receives, and the frame of each.
class KickReceiver : public Engine::Component {
public:
    // Absolute frame numbers, which ShippedKickTest compares with KickCase::contactFrame. The
    // vector's length shows how often the event fired.
    std::vector<std::uint64_t> frames;
    void BallHitEvent() { frames.push_back(Engine::Time::FrameCount()); }
};

class ShippedControllersTest : public HeadlessWorld {
protected:
    void SetUp() override {
        // The tests below load through the store, so the root must point at the shipped content
        // before the first call to Controller.
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        // Ties the event name in the clips to the receiver's method. The name has to equal the
        // `function` text of the clip events, which the trigger test below compares with the same
        // string.
        Engine::AnimationEventHandlers::Register("BallHitEvent", &KickReceiver::BallHitEvent);
    }
    // Takes the name without its folder. The result can be null when the asset does not load, so
    // tests that look into the controller assert on it first.
    static std::shared_ptr<AnimatorController> Controller(const std::string& name) {
        return Engine::ResourceStore::Get<AnimatorController>("Animation/" + name);
    }
    // Joins the names for the failure message, so that a missing parameter is shown beside those
    // that are there.
    static std::string ParameterNames(const AnimatorController& c) {
        std::string names;
        for (const auto& p : c.Parameters()) {
            names += p.name + " ";
        }
        return names;
    }
};

// The types the controller file has to agree with. A member not listed here is expected to be a
// trigger, so a new float or bool needs its own case or the test will ask for the wrong type.
AnimatorParameterType ExpectedType(PlayerAnimatorVariable v) {
    using V = PlayerAnimatorVariable;
    switch (v) {
    case V::Horizontal:
    case V::Vertical:
    case V::MoveSpeed:
    case V::Agility:
        return AnimatorParameterType::Float;
    case V::IsHoldingBall:
    case V::ThrowInIdle:
    case V::IsHappy:
        return AnimatorParameterType::Bool;
    default:
        return AnimatorParameterType::Trigger;
    }
}

// The triggers whose clips must carry exactly one BallHitEvent. A trigger outside this set must
// have none, so a new kick has to be added here as well as to the controller.
const std::set<std::string> KICKS = {"Pass_R",         "Pass_L",         "LongBall_R", "LongBall_L",
                                     "Shoot_R",        "Shoot_L",        "Header_R",   "Header_L",
                                     "Volley_R",       "Volley_L",       "Throw_R",    "Throw_L",
                                     "GroundHeader_R", "GroundHeader_L", "GKDegage_R", "GKDegage_L"};

TEST_F(ShippedControllersTest, ThePlayerControllerHasAParameterForEveryMemberOfTheEnum) {
    auto controller = Controller("PlayerController");
    ASSERT_TRUE(controller) << JoinLines(LogLines());
    constexpr auto& members = Engine::EnumInfo<PlayerAnimatorVariable>::MEMBERS;
    // The member ParameterCount stands for the number of real parameters, so the controller may
    // have neither fewer nor more than the enum.
    EXPECT_EQ(static_cast<int>(PlayerAnimatorVariable::ParameterCount), controller->ParameterCount());
    // Leaves out the last member, which is the count and not a parameter. Writing i + 1 < size
    // rather than i < size - 1 avoids an unsigned wrap if the list were empty.
    for (std::size_t i = 0; i + 1 < members.size(); ++i) {
        const std::string name(members[i].second);
        // The name in the enum is the name in the controller, joined only by its hash. A negative
        // index means that no such parameter exists.
        const int index = controller->FindParameter(Animator::Hash(name));
        ASSERT_GE(index, 0) << name << " missing from " << ParameterNames(*controller);
        EXPECT_EQ(ExpectedType(members[i].first),
                  controller->Parameters()[static_cast<std::size_t>(index)].type)
            << name;
    }
}

TEST_F(ShippedControllersTest, EveryTriggerLeadsToALayerZeroStateOfItsNameThroughItsNamedTransition) {
    auto controller = Controller("PlayerController");
    ASSERT_TRUE(controller);
    const Engine::AnimatorLayerDef& base = controller->Layers()[0];
    EXPECT_TRUE(base.ikPass) << "head look and hand IK run on layer 0";
    for (const auto& p : controller->Parameters()) {
        if (p.type != AnimatorParameterType::Trigger) {
            continue;
        }
        // On layer 0 the hash of the bare trigger name finds the state, because full paths there
        // carry no layer name. Layer 1 differs: its states are looked up as "Celebration.Happy".
        const int state = controller->FindState(0, Animator::Hash(p.name));
        ASSERT_GE(state, 0) << p.name;
        const Engine::AnimatorStateDef& s = base.states[static_cast<std::size_t>(state)];
        EXPECT_EQ(Animator::Hash(p.name), s.fullPathHash) << "layer 0: the full path is the name";
        ASSERT_TRUE(s.clip) << p.name;
        EXPECT_EQ(p.name, s.clip->ClipName()) << "the clip carries the state's name";

        const Engine::AnimatorTransitionDef* into = nullptr;
        // Looks for the any-state transition that ends in this state. If several did, the last one
        // would be the one checked.
        for (const auto& t : base.anyStateTransitions) {
            if (t.destinationIndex == state) {
                into = &t;
            }
        }
        ASSERT_NE(nullptr, into) << p.name;
        // Shoot_R must be entered through Shoot_RTransition. ShippedKickTest identifies the
        // running transition by this same pattern.
        EXPECT_EQ(p.name + "Transition", into->name);
        // A single condition on the trigger itself: a second one could hold the move back although
        // the trigger was set.
        ASSERT_EQ(1u, into->conditions.size());
        EXPECT_EQ(p.name, into->conditions[0].parameter);

        int hits = 0;
        for (const auto& e : s.clip->Events()) {
            hits += e.function == "BallHitEvent" ? 1 : 0;
            // Events must lie strictly between the start and the end of the clip, whatever
            // function they call.
            EXPECT_GT(e.normalizedTime, 0.0f);
            EXPECT_LT(e.normalizedTime, 1.0f);
        }
        EXPECT_EQ(KICKS.count(p.name) != 0 ? 1 : 0, hits) << p.name;
    }
}

TEST_F(ShippedControllersTest, TheLocomotionTreeBlendsTheTwoMotionsEitherSideOfThePlayersPace) {
    // Children: Idle (0, 0), Jog (0, 0.5), Sprint (0, 1), Backpedal (0, -0.6), SideStep_R (0.6, 0),
    // SideStep_L (-0.6, 0), over (Horizontal, Vertical).
    const auto controller = Controller("PlayerController");
    ASSERT_TRUE(controller);
    const int locomotion = controller->FindState(0, Animator::Hash("Locomotion"));
    ASSERT_GE(locomotion, 0);
    const Engine::BlendTreeDef& tree = controller->Layers()[0].states[static_cast<std::size_t>(locomotion)].blendTree;
    // The expected weights below are listed in the order of the children, so a child added or
    // moved in the controller means changing every row.
    ASSERT_EQ(6u, tree.children.size());
    struct Case {
        float horizontal, vertical;
        std::vector<float> weights;
    };
    // Between two motions the weights follow the distance. At (0, 0.75), halfway from Jog to
    // Sprint, each gets 0.5. At (0, 0.1) Jog gets 0.1 / 0.5 = 0.2 and Idle the other 0.8. At (0,
    // -0.3) Backpedal gets 0.3 / 0.6 = 0.5. The last row lies far beyond Sprint and must give
    // Sprint alone, not a weight above 1.
    const Case cases[] = {
        {0.0f, 0.0f, {1, 0, 0, 0, 0, 0}},      {0.0f, 0.5f, {0, 1, 0, 0, 0, 0}},
        {0.0f, 1.0f, {0, 0, 1, 0, 0, 0}},      {0.0f, 0.75f, {0, 0.5f, 0.5f, 0, 0, 0}},
        {0.0f, 0.1f, {0.8f, 0.2f, 0, 0, 0, 0}}, {0.0f, -0.3f, {0.5f, 0, 0, 0.5f, 0, 0}},
        {0.3f, 0.0f, {0.5f, 0, 0, 0, 0.5f, 0}}, {-0.6f, 0.0f, {0, 0, 0, 0, 0, 1}},
        {0.0f, 3.0f, {0, 0, 1, 0, 0, 0}},
    };
    Engine::Detail::AnimatorParameterValues values;
    // Sets the values up from the controller first, because the tree refers to its two parameters
    // by their index there.
    values.Reset(*controller);
    std::vector<float> w;
    for (const Case& c : cases) {
        // The tree's first parameter is the sideways axis and its second the forward one. Swapped,
        // the Jog row would come out as a side step.
        values.SetFloat(tree.parameterIndex, c.horizontal);
        values.SetFloat(tree.parameterYIndex, c.vertical);
        Engine::Detail::BlendTreeWeights(tree, values, w);
        // The same vector serves all rows, so its size is checked each time before it is indexed.
        ASSERT_EQ(6u, w.size());
        for (std::size_t i = 0; i < w.size(); ++i) {
            EXPECT_NEAR(c.weights[i], w[i], 1e-5f) << "(" << c.horizontal << ", " << c.vertical << ") child " << i;
        }
    }
}

TEST_F(ShippedControllersTest, LayerOneIsTheUpperBodyCelebration) {
    auto controller = Controller("PlayerController");
    ASSERT_TRUE(controller);
    ASSERT_EQ(2, controller->LayerCount());
    const Engine::AnimatorLayerDef& layer = controller->Layers()[1];
    EXPECT_EQ("Celebration", layer.name);
    // With a default of 0 the layer stays out of the pose until its weight is raised, as the
    // happy-scorer test does.
    EXPECT_EQ(0.0f, layer.defaultWeight);
    EXPECT_TRUE(layer.boneMask[static_cast<int>(Engine::HumanBone::RightUpperArm)]);
    EXPECT_FALSE(layer.boneMask[static_cast<int>(Engine::HumanBone::Hips)]) << "the legs keep running";
    // On this layer the full path starts with the layer name, so hashing "Happy" alone would be a
    // different key.
    EXPECT_GE(controller->FindState(1, Animator::Hash("Celebration.Happy")), 0);
    EXPECT_GE(controller->FindState(1, Animator::Hash("Celebration.Dejected")), 0);
}

// Compares the number of parameters as well as each name and type, so a parameter added to one of
// these controllers fails here until the table lists it.
TEST_F(ShippedControllersTest, TheOtherControllersHaveTheParametersTheGameSets) {
    struct Expected {
        const char* controller;
        std::vector<std::pair<const char*, AnimatorParameterType>> parameters;
    };
    const Expected table[] = {
        {"PlayerLabelController",
         {{"ShowName", AnimatorParameterType::Bool}, {"ShowOffside", AnimatorParameterType::Bool}}},
        {"BallController", {{"Speed", AnimatorParameterType::Float}}},
        {"IntroController",
         {{"id0", AnimatorParameterType::Trigger},
          {"id1", AnimatorParameterType::Trigger},
          {"id2", AnimatorParameterType::Trigger},
          {"id3", AnimatorParameterType::Trigger},
          {"id4", AnimatorParameterType::Trigger}}},
        {"HouseAdController", {{"animate", AnimatorParameterType::Trigger}}},
    };
    for (const Expected& e : table) {
        auto controller = Controller(e.controller);
        ASSERT_TRUE(controller) << e.controller << "\n" << JoinLines(LogLines());
        EXPECT_EQ(static_cast<int>(e.parameters.size()), controller->ParameterCount()) << e.controller;
        for (const auto& [name, type] : e.parameters) {
            const int index = controller->FindParameter(Animator::Hash(name));
            ASSERT_GE(index, 0) << e.controller << " " << name;
            EXPECT_EQ(type, controller->Parameters()[static_cast<std::size_t>(index)].type);
        }
    }
}

TEST_F(ShippedControllersTest, EveryShippedClipLoads) {
    const auto clips = Engine::ResourceStore::List<Engine::AnimationClip>("Animation/Clips");
    // A lower bound on the count, without which an empty folder would pass, since the loop below
    // would have nothing to check.
    EXPECT_GE(clips.size(), 40u);
    for (const auto& clip : clips) {
        EXPECT_GT(clip->Length(), 0.0f) << clip->Path();
        // A clip may move bones or change properties. One that does neither would play without
        // showing anything.
        EXPECT_TRUE(clip->HasBones() || !clip->PropertyTracks().empty()) << clip->Path();
    }
    EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Error)) << JoinLines(LogLines());
}

// One kick and the frame in which its contact event must arrive, given the time scale and the
// value of the Agility parameter.
struct KickCase {
    const char* trigger;
    float timeScale;
    float agility;
    std::uint64_t contactFrame;
};

class ShippedKickTest : public ShippedControllersTest, public ::testing::WithParamInterface<KickCase> {};

// The contact frame moves with time scale and agility but is fixed for each pair. Counting frame 2
// as the first, Shoot_R takes 24 frames at 1.0 and 0.75, 16 at 1.5 and 0.75, and 18 at 1.0 and
// 1.0. Frames times scale times agility is 18 in all three. A change to the clip's length, its
// event time or the transition into it can shift these numbers.
TEST_P(ShippedKickTest, AKickReachesItsContactFrameAtAFixedFrame) {
    const KickCase c = GetParam();
    Engine::Time::SetTimeScale(c.timeScale);
    Engine::Object& model = Make("Model");
    auto& animator = model.AddComponent<Animator>(Controller("PlayerController"));
    auto& receiver = model.AddComponent<KickReceiver>();
    // The bones come after the animator, which has to find them by itself once it is stepped.
    AddHumanoidBones(model);
    animator.SetFloat("Agility", c.agility);
    Step(1);
    ASSERT_TRUE(animator.SetTrigger(c.trigger));
    // After a single frame the animator must still be blending into the kick, or the transition's
    // name could not be read.
    Step(1);
    EXPECT_TRUE(animator.CurrentTransition(0).IsName(std::string(c.trigger) + "Transition"));
    // This leads to frame 12, before the earliest contact in the table at frame 15, and by then
    // the blend into the kick must be over.
    Step(10);
    EXPECT_EQ(Animator::Hash(c.trigger), animator.CurrentState(0).fullPathHash);
    Step(120);
    // Comparing the whole list also rules out a second event in the 120 frames that follow, in
    // which the kick ends and the player returns to Locomotion.
    EXPECT_EQ(std::vector<std::uint64_t>{c.contactFrame}, receiver.frames);
    EXPECT_TRUE(animator.CurrentState(0).IsName("Locomotion"));
}

// The trigger is set after frame 1 and taken at the start of frame 2's animation step.
INSTANTIATE_TEST_SUITE_P(Table, ShippedKickTest,
                         ::testing::Values(KickCase{"Shoot_R", 1.0f, 0.75f, 25},
                                           KickCase{"Shoot_R", 1.5f, 0.75f, 17},
                                           KickCase{"Shoot_R", 1.0f, 1.0f, 19},
                                           KickCase{"Pass_L", 1.5f, 0.75f, 15},
                                           KickCase{"GKDegage_R", 1.5f, 0.75f, 30}));

TEST_F(ShippedControllersTest, TheLabelShowsItsNameAndOffsideMarkers) {
    Engine::Object& label = Make("Label");
    // The children are made before the animator is added, under the names Name and Offside that
    // stand for the two markers.
    Engine::Object& name = Make("Name", &label);
    Engine::Object& offside = Make("Offside", &label);
    auto& animator = label.AddComponent<Animator>(Controller("PlayerLabelController"));
    Step(1);
    // One step with both bools at their defaults is enough to hide both markers.
    EXPECT_FALSE(name.IsActive());
    EXPECT_FALSE(offside.IsActive());
    animator.SetBool("ShowName", true);
    Step(2);
    EXPECT_TRUE(name.IsActive());
    EXPECT_FALSE(offside.IsActive());
    // Both bools change in the same frame, so one marker has to go while the other comes; neither
    // may depend on the other.
    animator.SetBool("ShowName", false);
    animator.SetBool("ShowOffside", true);
    Step(2);
    EXPECT_FALSE(name.IsActive());
    EXPECT_TRUE(offside.IsActive());
}

TEST_F(ShippedControllersTest, TheBallModelRollsWithItsSpeed) {
    Engine::Object& ball = Make("BallModel");
    auto& animator = ball.AddComponent<Animator>(Controller("BallController"));
    Step(10);
    // An exact comparison: at Speed 0 the ball must not turn at all, not even by rounding.
    EXPECT_EQ(Engine::IDENTITY_ROTATION, ball.GetTransform().LocalRotation()) << "Speed 0 holds it";
    animator.SetFloat("Speed", 2.0f);
    Step(10);
    EXPECT_GT(Engine::AngleBetween(Engine::IDENTITY_ROTATION, ball.GetTransform().LocalRotation()), 30.0f);
}

TEST_F(ShippedControllersTest, TheCelebrationLayerRaisesTheArmsOfAHappyScorer) {
    Engine::Object& model = Make("Model");
    auto& animator = model.AddComponent<Animator>(Controller("PlayerController"));
    AddHumanoidBones(model);
    animator.SetBool("IsHappy", true);
    // The bool chooses the state on layer 1, but with the default weight of 0 the bones would not
    // show it. Both are needed before the arms rise.
    animator.SetLayerWeight(1, 1.0f);
    Step(30);
    EXPECT_EQ(Animator::Hash("Celebration.Happy"), animator.CurrentState(1).fullPathHash);
    EXPECT_EQ(Animator::Hash("Celebration.Happy"), animator.CurrentStateFullPathHash(1));
    const Engine::Vector3 hand = animator.BoneTransform(Engine::HumanBone::RightHand)->Position();
    const Engine::Vector3 head = animator.BoneTransform(Engine::HumanBone::Head)->Position();
    // World heights, so the check covers the layer's effect on the finished pose and not just the
    // state it is in.
    EXPECT_GT(hand.y, head.y) << "arms up";
}

TEST_F(ShippedControllersTest, TheLineUpPosesFollowTheirTriggers) {
    Engine::Object& model = Make("Model");
    auto& animator = model.AddComponent<Animator>(Controller("IntroController"));
    AddHumanoidBones(model);
    for (int i = 0; i < 5; ++i) {
        // Clears all five triggers before setting one, so that the pose reached can only come from
        // id3.
        animator.ResetTrigger("id" + std::to_string(i));
    }
    ASSERT_TRUE(animator.SetTrigger("id3"));
    Step(30);
    EXPECT_TRUE(animator.CurrentState(0).IsName("id3"));
}

} // namespace
} // namespace Halvex::Tests
