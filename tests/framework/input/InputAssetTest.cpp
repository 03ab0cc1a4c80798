/*
 * Checks the game's real input asset, loaded from the default resource root, and not a made-up
 * one: its maps, action order and control schemes, and which actions a key or pad button reaches.
 * The binding test goes through `ReportsOf`, which listens to the actions of a map, moves one
 * control and collects the names that reported. The map under test has to be the player's current
 * one before the control is moved.
 */
#include "engine/input/InputActionAsset.h"
#include "framework/input/GameInput.h"
#include "tests/framework/input/GameInputWorld.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;

class ShippedInput : public GameInputWorld {
protected:
    /// The actions of `map` that report a press and release of `path`, each once, in report order.
    std::vector<std::string> ReportsOf(const std::string& map, const char* path, float value = 1.0f) {
        // The callbacks below write into this local by reference, so they must be removed before
        // the function returns.
        std::vector<std::string> got;
        // Keeps the callbacks in the same order as the map's actions, so that entry i can be
        // removed from action i further down.
        std::vector<Engine::InputActionCallback> added;
        for (const auto& action : Player().Actions().FindMap(map)->Actions()) {
            added.push_back(Engine::InputActionCallback::FromCallable(
                [&got](const Engine::InputCallbackContext& c) { got.push_back(c.Action().Name()); }));
            action->performed.Add(added.back());
        }
        // The press and the release each get their own step. Without the first step the control
        // would be back at 0 before the change was processed.
        Keys().Set(path, value);
        Step();
        Keys().Set(path, 0.0f);
        Step();
        const auto& actions = Player().Actions().FindMap(map)->Actions();
        for (std::size_t i = 0; i < actions.size(); ++i) {
            // Left in place, these callbacks would add to a list that no longer exists as soon as
            // the next key is tried.
            actions[i]->performed.Remove(added[i]);
        }
        // Pass-through actions report the release too; keep each name once.
        std::vector<std::string> unique;
        // Keeps the first report of a name, so the order of reports survives. The expected lists
        // depend on it where one key drives two actions, such as "Tackle" before "Cross".
        for (const std::string& name : got) {
            if (std::find(unique.begin(), unique.end(), name) == unique.end()) {
                unique.push_back(name);
            }
        }
        return unique;
    }
};

TEST_F(ShippedInput, HasBothMapsEveryActionAndTheSixSchemes) {
    const Engine::InputActionAsset* asset = System().Asset().get();
    // Stops here when the asset did not load and prints the log, since the checks below read
    // through the pointer.
    ASSERT_NE(nullptr, asset) << JoinLines(LogLines());
    EXPECT_EQ("engine", asset->assetName);
    EXPECT_EQ(1, asset->version);
    std::vector<std::string> schemes;
    for (const auto& s : asset->controlSchemes) {
        schemes.push_back(s.name);
    }
    EXPECT_EQ(
        (std::vector<std::string>{"Keyboard&Mouse", "Gamepad", "Touch", "Joystick", "XR", "XBoxController"}),
        schemes);
    // Lists the actions of a map in asset order, so the comparisons below fail on a moved action
    // as well as on a missing or added one.
    auto names = [asset](const char* map) {
        std::vector<std::string> out;
        for (const auto& a : asset->FindMap(map)->actions) {
            out.push_back(a.name);
        }
        return out;
    };
    EXPECT_EQ((std::vector<std::string>{"Move", "ChangePlayer", "Pass", "Tackle", "Shoot", "Cross", "Pause",
                                        "ChangeTacticHigh", "ChangeTacticLow", "ThroughtPass", "Sprint"}),
              names("MatchEngine"));
    EXPECT_EQ((std::vector<std::string>{"Navigate", "Submit", "Cancel", "Point", "Click", "ScrollWheel",
                                        "MiddleClick", "RightClick", "TrackedDevicePosition",
                                        "TrackedDeviceOrientation", "Scroll", "Left", "Right", "Approve",
                                        "ShowHideUI", "SuperSlow", "ForceShoot"}),
              names("UI"));
    EXPECT_TRUE(asset->FindMap("MatchEngine")->FindAction("Tackle")->initialStateCheck);
}

// One control in one map with the actions it must reach, in report order.
struct KeyCase {
    const char* map;
    const char* path;
    std::vector<std::string> actions;
};

// The same control can mean different things per map: `w` gives "ThroughtPass" in a match and
// "Navigate" in the menus.
TEST_F(ShippedInput, DesktopKeysAndPadButtonsReachTheirActions) {
    const std::vector<KeyCase> cases = {
        {"MatchEngine", "<Keyboard>/upArrow", {"Move"}},
        {"MatchEngine", "<Keyboard>/leftArrow", {"Move"}},
        {"MatchEngine", "<Keyboard>/s", {"Pass"}},
        {"MatchEngine", "<Keyboard>/w", {"ThroughtPass"}},
        {"MatchEngine", "<Keyboard>/d", {"Shoot"}},
        {"MatchEngine", "<Keyboard>/a", {"Tackle", "Cross"}},
        {"MatchEngine", "<Keyboard>/q", {"ChangePlayer"}},
        {"MatchEngine", "<Keyboard>/leftShift", {"Sprint"}},
        {"MatchEngine", "<Keyboard>/x", {"ChangeTacticHigh"}},
        {"MatchEngine", "<Keyboard>/z", {"ChangeTacticLow"}},
        {"MatchEngine", "<Keyboard>/escape", {"Pause"}},
        {"MatchEngine", "<Gamepad>/leftStick/up", {"Move"}},
        {"MatchEngine", "<Gamepad>/buttonSouth", {"Pass"}},
        {"MatchEngine", "<Gamepad>/buttonNorth", {"ThroughtPass"}},
        {"MatchEngine", "<Gamepad>/buttonWest", {"Shoot"}},
        {"MatchEngine", "<Gamepad>/buttonEast", {"Tackle", "Cross"}},
        {"MatchEngine", "<Gamepad>/leftShoulder", {"ChangePlayer"}},
        {"MatchEngine", "<Gamepad>/leftStickPress", {"Sprint"}},
        {"MatchEngine", "<Gamepad>/dpad/right", {"ChangeTacticHigh"}},
        {"MatchEngine", "<Gamepad>/dpad/left", {"ChangeTacticLow"}},
        {"MatchEngine", "<Gamepad>/start", {"Pause"}},
        {"UI", "<Keyboard>/w", {"Navigate"}},
        {"UI", "<Keyboard>/downArrow", {"Navigate"}},
        {"UI", "<Keyboard>/enter", {"Submit"}},
        {"UI", "<Keyboard>/escape", {"Cancel"}},
        {"UI", "<Keyboard>/f1", {"ShowHideUI"}},
        {"UI", "<Mouse>/leftButton", {"Click"}},
        {"UI", "<Gamepad>/dpad/up", {"Navigate"}},
        {"UI", "<Gamepad>/buttonSouth", {"Submit"}},
        {"UI", "<Gamepad>/buttonEast", {"Cancel"}},
        {"UI", "<Gamepad>/leftShoulder", {"Left"}},
        {"UI", "<Gamepad>/rightShoulder", {"Right"}},
        {"UI", "<Gamepad>/buttonWest", {"Approve"}},
    };
    for (const KeyCase& c : cases) {
        // Switches when the row's map differs from the current one and lets a step pass before the
        // control is moved. Rows grouped by map therefore need few switches.
        if (Player().CurrentMap() != c.map) {
            Player().SwitchMap(c.map);
            Step();
        }
        EXPECT_EQ(c.actions, ReportsOf(c.map, c.path)) << c.map << " " << c.path;
    }
}

TEST_F(ShippedInput, TheSprintKeyIsHeldWhileDown) {
    Input::GameInput::SwitchToMatchEngine();
    Engine::InputAction& sprint = Action("MatchEngine", "Sprint");
    Keys().Press("<Keyboard>/leftShift");
    // Several steps pass without a new key event, so the action has to stay pressed by state and
    // not just in the frame of the press.
    Step(3);
    EXPECT_TRUE(sprint.IsPressed());
    Keys().Release("<Keyboard>/leftShift");
    Step();
    EXPECT_FALSE(sprint.IsPressed());
}

} // namespace
} // namespace Halvex::Tests
