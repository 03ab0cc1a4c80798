/*
 * Writes an input asset to a temporary resource root, builds an input system on it with a set of
 * scripted devices, and collects the "performed" reports of chosen actions. A test subscribes an
 * action with Record() or RecordAll(), drives the devices through Keys() or components of its own,
 * steps the world, and reads the results with Reports() or Take(). All subscribed actions write to
 * one shared list in the order their callbacks run. Construction goes asset, input system,
 * devices, and teardown undoes the last two in reverse before the base world is torn down.
 */
#pragma once
/// A headless world with an input system over a small test asset and the scripted devices, and
/// a recorder of "performed" reports.

#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/ScriptedInput.h"
#include "tests/engine/assets/AssetTestFiles.h"
#include "tests/support/HeadlessWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {

/// Schemes "Keyboard&Mouse", "Gamepad", "Touch", "XBoxController" (optional XInput pad).
/// Map "Game": Move (Dpad of the arrows; pad sticks), Pass (pass-through, with a control reached
/// by two bindings on XInput pads), Jump (button), Tackle (pass-through, initial check), Charge
/// (button, initial check), Trigger (button, AxisDeadzone 0.2..0.95), Navigate (2DVector with two
/// keys per part), Submit (usage), Point (touch wildcard). Map "Menu": Select (button on s).
inline const char* TEST_INPUT_ASSET = R"({
  "$type": "InputActionAsset", "name": "test", "version": 1, "pressThreshold": 0.5,
  "defaultMap": "Game", "onScreenGroup": "Touch",
  "controlSchemes": [
    {"name": "Keyboard&Mouse", "bindingGroup": "Keyboard&Mouse",
     "devices": [{"path": "<Keyboard>"}, {"path": "<Mouse>"}]},
    {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"path": "<Gamepad>"}]},
    {"name": "Touch", "bindingGroup": "Touch", "devices": [{"path": "<Touchscreen>"}]},
    {"name": "XBoxController", "bindingGroup": "XBoxController",
     "devices": [{"path": "<XInputController>", "optional": true}]}
  ],
  "maps": [
    {"name": "Game", "actions": [
      {"name": "Move", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [
        {"name": "Arrows", "composite": "Dpad", "parts": [
          {"part": "up", "path": "<Keyboard>/upArrow", "groups": "Keyboard&Mouse"},
          {"part": "down", "path": "<Keyboard>/downArrow", "groups": "Keyboard&Mouse"},
          {"part": "left", "path": "<Keyboard>/leftArrow", "groups": "Keyboard&Mouse"},
          {"part": "right", "path": "<Keyboard>/rightArrow", "groups": "Keyboard&Mouse"}]},
        {"path": "<XInputController>/leftStick", "groups": "XBoxController;Touch"},
        {"path": "<Gamepad>/leftStick", "groups": "Gamepad"}]},
      {"name": "Pass", "type": "PassThrough", "bindings": [
        {"path": "<XInputController>/buttonSouth"}, {"path": "<Gamepad>/buttonSouth"},
        {"path": "<Keyboard>/s", "groups": "Keyboard&Mouse;Touch"}]},
      {"name": "Jump", "type": "Button", "bindings": [
        {"path": "<Keyboard>/space", "groups": "Keyboard&Mouse"},
        {"path": "<Gamepad>/buttonNorth", "groups": "Gamepad"}]},
      {"name": "Tackle", "type": "PassThrough", "initialStateCheck": true, "bindings": [
        {"path": "<Keyboard>/a", "groups": "Keyboard&Mouse"}]},
      {"name": "Charge", "type": "Button", "initialStateCheck": true, "bindings": [
        {"path": "<Keyboard>/c", "groups": "Keyboard&Mouse"}]},
      {"name": "Trigger", "type": "Button", "processors": [{"name": "AxisDeadzone", "min": 0.2, "max": 0.95}],
       "bindings": [{"path": "<Gamepad>/leftTrigger"}]},
      {"name": "Navigate", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [
        {"name": "Keys", "composite": "2DVector", "parts": [
          {"part": "up", "path": "<Keyboard>/w"}, {"part": "up", "path": "<Keyboard>/upArrow"},
          {"part": "down", "path": "<Keyboard>/s"}, {"part": "down", "path": "<Keyboard>/downArrow"},
          {"part": "left", "path": "<Keyboard>/a"}, {"part": "left", "path": "<Keyboard>/leftArrow"},
          {"part": "right", "path": "<Keyboard>/d"}, {"part": "right", "path": "<Keyboard>/rightArrow"}]}]},
      {"name": "Submit", "type": "PassThrough", "bindings": [{"path": "*/{Submit}", "groups": "Keyboard&Mouse;Gamepad"}]},
      {"name": "Point", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [
        {"path": "<Touchscreen>/touch*/position"}]}
    ]},
    {"name": "Menu", "actions": [
      {"name": "Select", "type": "Button", "bindings": [{"path": "<Keyboard>/s"}]}
    ]}
  ]
})";

/// One "performed" report.
struct Report {
    // Names are stored as strings and the value as a member of its own, so a report can be read
    // after the callback that made it has returned.
    std::string action;
    std::string control;
    Engine::InputValue value;

    // The caller picks the accessor to suit the action: this one for buttons and triggers, Vec2()
    // for Move, Navigate and Point. `value.size == 1` marks a single-number value.
    float Float() const { return value.As<float>(); }
    Engine::Vector2 Vec2() const { return value.As<Engine::Vector2>(); }
};

// Everything is ready once the constructor ends, so a derived fixture can look up actions and
// subscribe to them in its own constructor, without overriding SetUp().
class InputTestWorld : public HeadlessWorld {
protected:
    // `padLayout` goes to the scripted devices; a test that needs the bindings on
    // <XInputController> to be met by the scripted pad has to pass another layout than the
    // default.
    explicit InputTestWorld(const char* assetText = TEST_INPUT_ASSET, const char* padLayout = "Gamepad") {
        // The asset has to exist before the input system is constructed, and this path must match
        // `options.assetPath` below.
        root_.Write("Input/test", assetText);
        Engine::InputSystem::Options options;
        options.assetPath = "Input/test";
        input_ = std::make_unique<Engine::InputSystem>(World(), options);
        keys_ = std::make_unique<Engine::ScriptedInput>(*input_, padLayout);
    }

    // The devices were built on *input_ and the input system on World(), so they are destroyed in
    // that order, ahead of the base teardown. Left to the member destructors, both would outlive
    // HeadlessWorld::TearDown(). Input(), Keys(), Player() and Action() must not be called after
    // this.
    void TearDown() override {
        keys_.reset();
        input_.reset();
        HeadlessWorld::TearDown();
    }

    Engine::InputSystem& Input() { return *input_; }
    Engine::ScriptedInput& Keys() { return *keys_; }
    // `index` must name an existing player, as the result is dereferenced at once.
    Engine::PlayerInput& Player(int index = 0) { return *input_->Player(index); }
    // Looks the action up in the given player's own action set, so the same name under another
    // player index is a separate lookup. `map` must exist in the asset: "Select", for example, is
    // found with map "Menu" and not with the default "Game".
    Engine::InputAction& Action(const std::string& name, const std::string& map = "Game", int player = 0) {
        Engine::InputAction* action = Player(player).Actions().FindMap(map)->FindAction(name);
        EXPECT_NE(nullptr, action) << name;
        return *action;
    }

    /// Records every report of `action` into Reports().
    void Record(Engine::InputAction& action) {
        // The callback keeps `this`, so the fixture must live as long as the action can still
        // fire.
        action.performed.Add(
            Engine::InputActionCallback::FromCallable([this](const Engine::InputCallbackContext& c) {
                reports_.push_back(Report{c.Action().Name(), c.Control().Path(), c.Value()});
            }));
    }
    // Covers one map of one player; a test that switches maps and wants both needs a second call
    // for "Menu".
    void RecordAll(const std::string& map = "Game", int player = 0) {
        for (const auto& action : Player(player).Actions().FindMap(map)->Actions()) {
            Record(*action);
        }
    }
    // Gives the live list, which keeps growing with later steps; Take() moves the reports out and
    // leaves the list empty.
    std::vector<Report>& Reports() { return reports_; }
    /// The reports since the last call.
    std::vector<Report> Take() { return std::exchange(reports_, {}); }

private:
    // Declared first, so it is ready when the constructor body writes the asset and is destroyed
    // after the members below it.
    TempResourceRoot root_;
    // Held by pointer, as is `keys_`, so that TearDown() can end their lives in a set order before
    // the fixture itself is destroyed.
    std::unique_ptr<Engine::InputSystem> input_;
    std::unique_ptr<Engine::ScriptedInput> keys_;
    std::vector<Report> reports_;
};

} // namespace Halvex::Tests
