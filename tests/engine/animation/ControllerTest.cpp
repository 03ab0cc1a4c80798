/*
 * Checks which animator controllers are refused and how the refusal is reported. Each row of the
 * table goes through the JSON loader as a controller with one fault, and must give back nothing
 * plus a log line with the path of the faulty field. The last test builds the same kind of
 * definition in code and sends it through Create, first sound and then with a wrong destination,
 * so both ways in must apply the same checks.
 */
#include "tests/engine/animation/AnimationFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::AnimatorController;

// One row: a "layers" array with a single fault, and where and why the loader must complain.
struct BadController {
    // Spliced as raw text behind the parameter list in the test body, so a row can use the
    // parameters Speed and Go.
    const char* layers; // JSON of the "layers" array
    // Path from the root of the controller, with list indices counted from 0.
    const char* field;
    // The start of the reason is enough. An empty text checks only that the field is named.
    const char* message;
};

class BadControllerTest : public AnimationTest, public ::testing::WithParamInterface<BadController> {
protected:
    void SetUp() override { WriteSpineClip("A", 1.0f, true, 0, 0); }
};

TEST_P(BadControllerTest, FailsToLoadNamingTheFieldAndTheReason) {
    const BadController c = GetParam();
    // Speed is a Float and Go a Trigger so that rows can use an existing parameter of the wrong
    // type: "If" on Speed, or Go as a speed parameter. Jump stays undeclared for the row about an
    // unknown name.
    auto controller = Load<AnimatorController>("Bad", std::string(R"({"$type": "AnimatorController",
        "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Go", "type": "Trigger"}], "layers": )") +
                                                          c.layers + "}");
    EXPECT_FALSE(controller);
    EXPECT_TRUE(LogLines().Contains(std::string("Bad.json: ") + c.field + ": " + c.message))
        << JoinLines(LogLines());
}

// A row must be sound apart from its one fault, or another error could come first. The transition
// to "Nowhere" has an exit time for this reason: without it or a condition, the transition itself
// would be refused, as a later row shows. For duplicates the second entry is blamed, hence
// states[1].
INSTANTIATE_TEST_SUITE_P(
    Table, BadControllerTest,
    ::testing::Values(
        BadController{"[]", "layers", "expected at least one layer"},
        BadController{R"([{"name": "Base", "states": [{"name": "A"}], "defaultState": "B"}])",
                      "layers[0].defaultState", "no state is named \"B\""},
        BadController{R"([{"name": "Base", "states": [{"name": "A"}, {"name": "A"}]}])",
                      "layers[0].states[1].name", "a second state named \"A\""},
        BadController{R"([{"name": "Base", "states": [{"name": "A", "transitions": [
                          {"destination": "Nowhere", "hasExitTime": true}]}]}])",
                      "layers[0].states[0].transitions[0].destination",
                      "no state of layer \"Base\" is named \"Nowhere\""},
        BadController{R"([{"name": "Base", "states": [{"name": "A"}], "anyStateTransitions": [
                          {"destination": "A", "conditions": [{"parameter": "Jump", "mode": "If"}]}]}])",
                      "layers[0].anyStateTransitions[0].conditions[0].parameter",
                      "no parameter is named \"Jump\""},
        BadController{R"([{"name": "Base", "states": [{"name": "A"}], "anyStateTransitions": [
                          {"destination": "A", "conditions": [{"parameter": "Speed", "mode": "If"}]}]}])",
                      "layers[0].anyStateTransitions[0].conditions[0].mode",
                      "mode If does not test a Float parameter"},
        BadController{
            R"([{"name": "Base", "states": [{"name": "A", "transitions": [{"destination": "A"}]}]}])",
            "layers[0].states[0].transitions[0]", "a transition needs a condition or an exit time"},
        BadController{R"([{"name": "Base", "states": [{"name": "A", "speedParameter": "Go"}]}])",
                      "layers[0].states[0].speedParameter", "no float parameter is named \"Go\""},
        BadController{R"([{"name": "Base", "states": [{"name": "A", "blendTree": {"parameter": "Speed",
                          "children": [{"threshold": 0}]}}]}])",
                      "layers[0].states[0].blendTree.children[0].clip", "expected a clip"},
        BadController{R"([{"name": "Base", "mask": ["Tail"], "states": [{"name": "A"}]}])",
                      "layers[0].mask[0]", "expected"},
        BadController{R"([{"name": "Base", "states": [{"name": "A", "clip": {"$ref": "Clips/Missing"}}]}])",
                      "layers[0].states[0].clip", ""}));

// The types differ, Trigger and Bool, yet the pair is still refused: the name alone must be
// unique.
TEST_F(AnimationTest, ParametersMayNotShareANameOrAHash) {
    WriteSpineClip("A", 1.0f, true, 0, 0);
    EXPECT_FALSE(Load<AnimatorController>("Twice", R"({"$type": "AnimatorController",
        "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Go", "type": "Bool"}],
        "layers": [{"name": "Base", "states": [{"name": "A"}]}]})"));
    EXPECT_TRUE(LogLines().Contains("parameters[1].name: a second parameter named \"Go\""));
}

TEST_F(AnimationTest, AControllerMadeInCodeIsCheckedLikeAFile) {
    Engine::AnimatorControllerDef def;
    def.name = "Code";
    Engine::AnimatorParameterDef go;
    go.name = "Go";
    go.type = Engine::AnimatorParameterType::Trigger;
    def.parameters.push_back(go);
    Engine::AnimatorLayerDef layer;
    layer.name = "Base";
    for (const char* name : {"Idle", "Wave"}) {
        Engine::AnimatorStateDef state;
        state.name = name;
        layer.states.push_back(state);
    }
    // The mode keeps its default, which has to be one that a Trigger accepts, as Create succeeds
    // below.
    Engine::AnimatorCondition condition;
    condition.parameter = "Go";
    Engine::AnimatorTransitionDef wave;
    wave.name = "WaveTransition";
    wave.destination = "Wave";
    // Without a condition or an exit time the transition would be refused.
    wave.conditions.push_back(condition);
    layer.anyStateTransitions.push_back(wave);
    def.layers.push_back(layer);
    auto controller = AnimatorController::Create(def);
    ASSERT_TRUE(controller);
    // States are numbered in the order they were added: Idle is 0, Wave is 1.
    EXPECT_EQ(1, controller->FindState(0, Engine::AnimatorHash("Wave")));

    // The layer was copied into the definition, so the copy is edited. It is the only change since
    // Create succeeded, so the failure can come from nothing else.
    def.layers[0].anyStateTransitions[0].destination = "Nope";
    EXPECT_FALSE(AnimatorController::Create(def));
    EXPECT_TRUE(
        LogLines().Contains("[Animator] Controller Code: layers[0].anyStateTransitions[0].destination"));
}

} // namespace
} // namespace Halvex::Tests
