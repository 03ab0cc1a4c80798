/*
 * Checks how blend trees share weight among their clips and how a tree state plays over time. The
 * fixture loads one controller with three tree states from JSON; the weight tests ask the weighing
 * code directly, without an animator, and compare with hand-worked numbers or with a plain
 * recomputation. The playback tests build rigs, step the world and read the state's time and the
 * Spine's pitch. The clips of the trees hold the Spine at one fixed angle each (0, 30 or 60
 * degrees), so the pitch seen on a rig shows the blend directly.
 */
#include "engine/animation/AnimatorLayerPlayer.h"
#include "tests/engine/animation/AnimationFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Animator;
using Engine::AnimatorController;
using Engine::HumanBone;

/// Idle (Spine 0°, 2 s), Jog (Spine 30°, 1 s) and Sprint (Spine 60°, 0.5 s) on a 1D tree over
/// "Speed" at 0, 0.5 and 1; and a 2D tree over ("X", "Y") with the same clips at (0, 0), (0, 1)
/// and (1, 0).
class BlendTreeTest : public AnimationTest {
protected:
    // The clip files are written before the controller that refers to them, so the references can
    // be found when it loads.
    void SetUp() override {
        WriteSpineClip("Idle", 2.0f, true, 0, 0);
        WriteAsset("Clips/Jog", R"({"$type": "AnimationClip", "length": 1, "loop": true,
                                    "poses": [{"time": 0, "Spine": [30, 0, 0]}]})");
        WriteAsset("Clips/Sprint", R"({"$type": "AnimationClip", "length": 0.5, "loop": true,
                                       "poses": [{"time": 0, "Spine": [60, 0, 0]}]})");
        controller_ = Load<AnimatorController>("Trees", R"({"$type": "AnimatorController",
            "parameters": [{"name": "Speed", "type": "Float"}, {"name": "X", "type": "Float"},
                           {"name": "Y", "type": "Float"}],
            "layers": [{"name": "Base", "states": [
                {"name": "Line", "blendTree": {"type": "Simple1D", "parameter": "Speed", "children": [
                    {"clip": {"$ref": "Clips/Sprint"}, "threshold": 1},
                    {"clip": {"$ref": "Clips/Idle"}, "threshold": 0},
                    {"clip": {"$ref": "Clips/Jog"}, "threshold": 0.5}]}},
                {"name": "Plane", "blendTree": {"type": "Freeform2D", "parameter": "X", "parameterY": "Y",
                 "children": [{"clip": {"$ref": "Clips/Idle"}, "position": [0, 0]},
                              {"clip": {"$ref": "Clips/Jog"}, "position": [0, 1]},
                              {"clip": {"$ref": "Clips/Sprint"}, "position": [1, 0]}]}},
                {"name": "Star", "blendTree": {"type": "Freeform2D", "parameter": "X", "parameterY": "Y",
                 "children": [{"clip": {"$ref": "Clips/Idle"}, "position": [0, 0]},
                              {"clip": {"$ref": "Clips/Jog"}, "position": [0, 0.5]},
                              {"clip": {"$ref": "Clips/Sprint"}, "position": [0, 1]},
                              {"clip": {"$ref": "Clips/Jog"}, "position": [0, -0.6]},
                              {"clip": {"$ref": "Clips/Idle"}, "position": [0.6, 0]},
                              {"clip": {"$ref": "Clips/Sprint"}, "position": [-0.6, 0]},
                              {"clip": {"$ref": "Clips/Jog"}, "position": [0.6, 0]}]}}]}]})");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // `controller_` without checking it again.
        ASSERT_TRUE(controller_) << JoinLines(LogLines());
    }

    // Weighs the children of one state's tree for given parameter values. `a` goes into both Speed
    // and X, so the same call serves the 1D tree and the 2D ones; `b` is Y and means nothing to
    // Line. The result has one weight per child, in the order of the loaded tree.
    std::vector<float> Weights(int state, float a, float b = 0.0f) {
        Engine::Detail::AnimatorParameterValues values;
        values.Reset(*controller_);
        values.SetFloat(0, a);
        values.SetFloat(1, a);
        values.SetFloat(2, b);
        std::vector<float> w;
        Engine::Detail::BlendTreeWeights(
            controller_->Layers()[0].states[static_cast<std::size_t>(state)].blendTree, values, w);
        return w;
    }

    std::shared_ptr<AnimatorController> controller_;
};

TEST_F(BlendTreeTest, OneDimensionBlendsTheTwoNeighboursOfTheValue) {
    struct Case {
        float speed;
        std::vector<float> weights; // idle, jog, sprint (sorted by threshold on load)
    };
    // Between two thresholds the share is linear: 0.9 lies (0.9 - 0.5) / (1 - 0.5) = 0.8 of the
    // way from jog to sprint, giving 0.2 and 0.8. Values outside the range, -1 and 4, give
    // everything to the end child.
    const Case cases[] = {{-1.0f, {1, 0, 0}}, {0.0f, {1, 0, 0}},       {0.25f, {0.5f, 0.5f, 0}},
                          {0.5f, {0, 1, 0}},  {0.9f, {0, 0.2f, 0.8f}}, {4.0f, {0, 0, 1}}};
    for (const Case& c : cases) {
        const std::vector<float> w = Weights(0, c.speed);
        ASSERT_EQ(3u, w.size());
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(c.weights[i], w[i], 1e-5f) << "speed " << c.speed << " child " << i;
        }
    }
}

TEST_F(BlendTreeTest, TwoDimensionsGiveEachChildAllTheWeightAtItsPositionAndSumToOne) {
    // The points cover the three children's own places, two points between them, and (-2, 5), far
    // outside, where the weights must still be non-negative and sum to one.
    const std::pair<float, float> points[] = {{0, 0}, {0, 1}, {1, 0}, {0.3f, 0.3f}, {-2, 5}, {0.5f, 0.5f}};
    for (const auto& [x, y] : points) {
        const std::vector<float> w = Weights(1, x, y);
        float sum = 0.0f;
        for (float v : w) {
            EXPECT_GE(v, 0.0f);
            sum += v;
        }
        EXPECT_NEAR(1.0f, sum, 1e-5f) << x << ", " << y;
    }
    // The indices follow the order of the children in the JSON: jog is 1, sprint 2 and idle 0.
    EXPECT_NEAR(1.0f, Weights(1, 0, 1)[1], 1e-5f);
    EXPECT_NEAR(1.0f, Weights(1, 1, 0)[2], 1e-5f);
    EXPECT_NEAR(1.0f, Weights(1, 0, 0)[0], 1e-5f);
}

/// The gradient-band weights of one child after another, one edge at a time: what the tree's
/// weighing (which works on several edges at once) must give to the bit.
std::vector<float> OneByOne(const Engine::BlendTreeDef& tree, float x, float y) {
    const std::size_t n = tree.children.size();
    std::vector<float> w(n, 0.0f);
    float total = 0.0f;
    // A child's raw weight starts at 1 and is cut by its nearest rival: for each edge to another
    // child, it loses the fraction of that edge the point has travelled. On Plane at (0.3, 0.3),
    // idle keeps 0.7 against both others. Jog keeps 0.3 against idle and 0.5 against sprint, so
    // 0.3; sprint also gets 0.3. Divided by the total of 1.3, that is about 0.54, 0.23 and 0.23.
    for (std::size_t i = 0; i < n; ++i) {
        const Engine::Vector2 fromI = Engine::Vector2(x, y) - tree.children[i].position;
        float least = 1.0f;
        for (std::size_t j = 0; j < n; ++j) {
            const Engine::Vector2 edge = tree.children[j].position - tree.children[i].position;
            const float lengthSq = Engine::Dot(edge, edge);
            // Two children at one place have an edge of length zero, which would divide by zero.
            // Skipping it lets them keep equal raw weights: on Star at (0.6, 0) both have 1 and
            // end with half each.
            if (j != i && lengthSq > 0.0f) {
                least = std::min(least, std::clamp(1.0f - Engine::Dot(fromI, edge) / lengthSq, 0.0f, 1.0f));
            }
        }
        w[i] = least;
        total += least;
    }
    float kept = 0.0f;
    for (float& v : w) {
        // Shares under one hundredth of the total are dropped, and the rest are scaled up to sum
        // to one again. On Plane at (0.005, 0), idle has 0.995 and sprint 0.005 of a total of 1,
        // so sprint goes to 0 and idle to 1.
        v = v < 0.01f * total ? 0.0f : v;
        kept += v;
    }
    for (float& v : w) {
        v /= kept;
    }
    return w;
}

TEST_F(BlendTreeTest, TwoDimensionsWeighEachChildAsAgainstEveryOtherAlone) {
    // Three children (two edges each), and seven around a centre, two of them at one place
    // (five edges each, and no edge between the two).
    const Engine::BlendTreeDef* trees[] = {&controller_->Layers()[0].states[1].blendTree,
                                           &controller_->Layers()[0].states[2].blendTree};
    for (const Engine::BlendTreeDef* tree : trees) {
        // The trees are picked by index, so this stops the test if the 1D state ever moves into
        // one of those places.
        ASSERT_EQ(Engine::BlendTreeType::Freeform2D, tree->type);
        std::vector<float> got;
        // 25 by 25 points per tree, reaching past the outermost children on every side.
        for (int i = -12; i <= 12; ++i) {
            for (int j = -12; j <= 12; ++j) {
                // Off the grid's round numbers as well, where the shares are least exact.
                const float x = 0.1f * static_cast<float>(i) + 0.0137f * static_cast<float>(j % 3);
                const float y = 0.1f * static_cast<float>(j) - 0.0071f * static_cast<float>(i % 4);
                // This overload takes the point itself, without a parameter table. `got` is reused
                // from point to point, so the size check also shows that nothing piles up in it.
                Engine::Detail::BlendTreeWeights(*tree, x, y, got);
                const std::vector<float> want = OneByOne(*tree, x, y);
                ASSERT_EQ(want.size(), got.size());
                for (std::size_t c = 0; c < want.size(); ++c) {
                    // Equality is exact on purpose. Regrouping the arithmetic in `OneByOne` can
                    // change the last bit and fail this check even though the formula is the same.
                    ASSERT_EQ(want[c], got[c]) << "(" << x << ", " << y << ") child " << c << " of " << want.size();
                }
            }
        }
    }
}

TEST_F(BlendTreeTest, ChildrenPlayInStepAndTheStateLastsTheirMeanLength) {
    Animator& a = MakeRig("Player", controller_);
    // 0.75 is midway between jog and sprint, so each weighs 0.5. The state's length is 0.5 * 1 +
    // 0.5 * 0.5 = 0.75 s, the pitch 0.5 * 30 + 0.5 * 60 = 45 degrees, and one step of 1/60 s moves
    // the normalized time by (1/60) / 0.75, about 0.022.
    a.SetFloat("Speed", 0.75f);
    Step(1);
    EXPECT_NEAR(0.75f, a.CurrentState(0).length, 1e-5f);
    EXPECT_NEAR(45.0f, PitchOf(Bone(a, HumanBone::Spine)->GetTransform().LocalRotation()), 0.05f);
    EXPECT_NEAR((1.0f / 60.0f) / 0.75f, a.CurrentState(0).normalizedTime, 1e-4f);
}


/// A tree state whose clips fire no event keeps its advances until its time is read; the same
/// tree with an event on one clip advances in every step. Both must show the very same time and
/// pose whenever the first is read, through blends that move every frame, a speed parameter,
/// kicks that leave the tree and come back to it, and a stay in the tree longer than the room
/// kept for its advances (over 16,384 steps, each with other blend values).
TEST_F(BlendTreeTest, ATreeReadNowAndThenShowsTheTimeOfOneAdvancedEveryStep) {
    // Same length and pose as Sprint; the event is the only difference, so the two rigs must agree
    // in time and pose.
    WriteAsset("Clips/SprintLoud", R"({"$type": "AnimationClip", "length": 0.5, "loop": true,
                                       "poses": [{"time": 0, "Spine": [60, 0, 0]}],
                                       "events": [{"time": 0.5, "function": "Other"}]})");
    WriteSpineClip("Kick", 0.4f, false, 0, 80);
    // Builds both controllers from one text in which only the sprint clip's reference varies, so
    // they can't drift apart in anything else.
    const auto controller = [this](const std::string& name, const std::string& sprint) {
        return Load<AnimatorController>(name, R"({"$type": "AnimatorController",
            "parameters": [{"name": "X", "type": "Float"}, {"name": "Y", "type": "Float"},
                           {"name": "Rate", "type": "Float", "defaultFloat": 1}, {"name": "Kick", "type": "Trigger"}],
            "layers": [{"name": "Base", "states": [
                {"name": "Plane", "speedParameter": "Rate", "blendTree": {"type": "Freeform2D", "parameter": "X",
                 "parameterY": "Y", "children": [{"clip": {"$ref": "Clips/Idle"}, "position": [0, 0]},
                                                 {"clip": {"$ref": "Clips/Jog"}, "position": [0, 1]},
                                                 {"clip": {"$ref": ")" + sprint + R"("}, "position": [1, 0]}]},
                 "transitions": [{"destination": "Kick", "duration": 0.1,
                                  "conditions": [{"parameter": "Kick", "mode": "If"}]}]},
                {"name": "Kick", "clip": {"$ref": "Clips/Kick"},
                 "transitions": [{"destination": "Plane", "hasExitTime": true, "exitTime": 0.8, "duration": 0.1}]}]}]})");
    };
    const auto quietController = controller("Quiet", "Clips/Sprint");
    const auto loudController = controller("Loud", "Clips/SprintLoud");
    ASSERT_TRUE(quietController && loudController) << JoinLines(LogLines());
    Animator& quiet = MakeRig("Quiet", quietController);
    // The loud rig has to be made second: MakeRig points `Recorder()` at the newest rig, and the
    // event count at the end is meant for this one.
    Animator& loud = MakeRig("Loud", loudController);
    // Must stay in ascending order, because the last entry sets how long the loop runs. The frames
    // include neighbours (3 and 4, 90 and 91), moments just after the kick at frame 30, and two
    // beyond the 16,384 steps.
    const std::vector<int> reads = {3, 4, 17, 31, 33, 52, 53, 90, 91, 140, 199, 16600, 16601};
    int compared = 0;
    for (int frame = 0; frame <= reads.back(); ++frame) {
        // Both rigs get identical input before the shared step. X and Y swing between 0 and 1, and
        // Rate climbs from 0.6 to 1.29 and starts over every 70 frames.
        for (Animator* a : {&quiet, &loud}) {
            a->SetFloat("X", 0.5f + 0.5f * std::sin(0.13f * static_cast<float>(frame)));
            a->SetFloat("Y", 0.5f + 0.5f * std::cos(0.07f * static_cast<float>(frame)));
            a->SetFloat("Rate", 0.6f + 0.01f * static_cast<float>(frame % 70));
            if (frame == 30 || frame == 120) {
                a->SetTrigger("Kick");
            }
        }
        Step();
        const Engine::AnimatorStateInfo want = loud.CurrentState(0);
        const Engine::Quaternion wantSpine = Bone(loud, HumanBone::Spine)->GetTransform().LocalRotation();
        // The quiet rig is read only past this filter. Reading its state or bone earlier would
        // make it settle its time every frame, and the test would no longer cover the kept
        // advances.
        if (std::find(reads.begin(), reads.end(), frame) == reads.end()) {
            continue;
        }
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Engine::AnimatorStateInfo got = quiet.CurrentState(0);
        EXPECT_EQ(want.fullPathHash, got.fullPathHash);
        EXPECT_EQ(want.normalizedTime, got.normalizedTime);
        EXPECT_EQ(wantSpine, Bone(quiet, HumanBone::Spine)->GetTransform().LocalRotation());
        ++compared;
    }
    // Shows that every listed frame was reached and compared, so the loop can't pass by skipping
    // them.
    EXPECT_EQ(static_cast<int>(reads.size()), compared);
    EXPECT_GT(Recorder().Count("Other"), 0) << "the loud tree fires its event";
}

} // namespace
} // namespace Halvex::Tests
