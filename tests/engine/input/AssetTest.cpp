/*
 * Loads input action assets from a temporary resource folder and checks the parsed result or the
 * error that was logged. One test reads the shared test asset as it stands; the table test swaps
 * one piece of that text for a bad one and expects the load to fail. Each table row therefore
 * tests a single fault in an otherwise valid asset.
 */
#include "engine/assets/ResourceStore.h"
#include "tests/engine/input/InputTestWorld.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

class InputAsset : public ::testing::Test {
protected:
    TempResourceRoot root_;
};

// Samples one value from each level of the asset instead of comparing all of it. Move has three
// bindings, the first a Dpad composite with four parts of its own.
TEST_F(InputAsset, ReadsMapsActionsBindingsAndSchemes) {
    root_.Write("Input/test", TEST_INPUT_ASSET);
    auto asset = Engine::ResourceStore::Get<Engine::InputActionAsset>("Input/test");
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ("test", asset->assetName);
    ASSERT_EQ(2u, asset->maps.size());
    const Engine::InputActionDefinition* move = asset->maps[0].FindAction("Move");
    ASSERT_NE(nullptr, move);
    EXPECT_EQ(Engine::InputControlType::Vector2, move->expectedControlType);
    ASSERT_EQ(3u, move->bindings.size());
    EXPECT_EQ("Dpad", move->bindings[0].composite);
    EXPECT_EQ(4u, move->bindings[0].parts.size());
    EXPECT_EQ("XBoxController;Touch", move->bindings[1].groups);
    EXPECT_TRUE(asset->maps[0].FindAction("Tackle")->initialStateCheck);
    EXPECT_TRUE(asset->FindScheme("XBoxController")->devices[0].optional);
}

// One replacement in the valid asset text and a part of the error it must cause. The search takes
// the first place where the old text occurs, so it has to be long enough to hit the intended
// field.
struct BadAsset {
    const char* name;
    const char* from;
    const char* to;
    const char* error;
};

class BadInputAssets : public InputAsset, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BadInputAssets, FailWithFileAndField) {
    std::string text = TEST_INPUT_ASSET;
    const std::size_t at = text.find(GetParam().from);
    // Stops the test if the asset text no longer contains the piece to replace; otherwise the row
    // would go on without its fault in place.
    ASSERT_NE(std::string::npos, at) << GetParam().from;
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);
    root_.Write("Input/bad", text);

    Engine::LogCapture capture;
    EXPECT_EQ(nullptr, Engine::ResourceStore::Get<Engine::InputActionAsset>("Input/bad"));
    // Exactly one matching error is allowed, so a fault logged twice fails too. On failure the
    // captured lines are printed.
    EXPECT_EQ(1, capture.CountContaining(GetParam().error, Engine::LogLevel::Error)) << JoinLines(capture);
}

// Expected errors name the field by zero-based index: actions[2] is Jump, the third action of the
// first map. The ActionType row spans a line break to reach Jump's type and not another button's,
// so its spacing must match the asset exactly.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInputAssets,
    ::testing::Values(
        BadAsset{"Version", R"("version": 1)", R"("version": 2)",
                 "Input/bad.json: version: expected version 1"},
        BadAsset{"UnknownLayout", "<Keyboard>/space", "<Keybord>/space",
                 "Input/bad.json: maps[0].actions[2].bindings[0].path: unknown layout \"Keybord\""},
        BadAsset{"UnknownControl", "<Keyboard>/space", "<Keyboard>/spacebar",
                 "maps[0].actions[2].bindings[0].path: no device has a control at \"<Keyboard>/spacebar\""},
        BadAsset{"NoDevice", R"({"path": "<Gamepad>/leftStick", "groups": "Gamepad"})",
                 R"({"path": "<Gamepad>", "groups": "Gamepad"})",
                 "maps[0].actions[0].bindings[2].path: expected a control after the device"},
        BadAsset{"UnknownGroup", R"("groups": "XBoxController;Touch")", R"("groups": "XBoxController;Tuch")",
                 "maps[0].actions[0].bindings[1].groups: \"Tuch\" is no control scheme's binding group"},
        BadAsset{"UnknownComposite", R"("composite": "Dpad")", R"("composite": "Axis")",
                 "maps[0].actions[0].bindings[0].composite: unknown composite \"Axis\""},
        BadAsset{"UnknownPart", R"({"part": "up", "path": "<Keyboard>/upArrow")",
                 R"({"part": "top", "path": "<Keyboard>/upArrow")",
                 "maps[0].actions[0].bindings[0].parts[0].part: unknown part \"top\""},
        BadAsset{"Processor", R"("min": 0.2, "max": 0.95)", R"("min": 0.95, "max": 0.2)",
                 "maps[0].actions[5].processors[0]: expected 0 <= min < max <= 1"},
        BadAsset{"DuplicateAction", R"({"name": "Jump")", R"({"name": "Pass")",
                 "maps[0].actions[2].name: a second action named \"Pass\" in \"Game\""},
        BadAsset{"ActionType", R"("type": "Button", "bindings": [
        {"path": "<Keyboard>/space")",
                 R"("type": "Toggle", "bindings": [
        {"path": "<Keyboard>/space")",
                 "maps[0].actions[2].type"},
        BadAsset{"DefaultMap", R"("defaultMap": "Game")", R"("defaultMap": "Play")",
                 "defaultMap: no map is named \"Play\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Halvex::Tests
