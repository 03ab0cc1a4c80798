/*
 * Checks that switching between the match and menu action maps decides which listeners hear a
 * button. Scripted devices change the input state and `Step` lets the world process it, so a step
 * has to follow a press or release before its effect is checked. A switch applies to all joined
 * players, and with no input system the calls must still return quietly with empty answers.
 */
#include "framework/input/GameInput.h"

#include "framework/input/InputListener.h"
#include "tests/framework/input/GameInputWorld.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Input::GameInput;
using Input::InputListener;

class MapSwitching : public GameInputWorld {};

TEST_F(MapSwitching, OnlyTheActiveMapsListenersHear) {
    std::vector<std::string> heard;
    // Makes a handler that logs the given name with "down" for a value above 0.5 and "up"
    // otherwise.
    auto note = [&heard](const char* name) {
        return InputListener::InputEntry::FromCallable([&heard, name](const Engine::InputCallbackContext& c) {
            heard.push_back(name + std::string(c.ReadValue<float>() > 0.5f ? " down" : " up"));
            return true;
        });
    };
    InputListener match("MatchEngine", 0);
    InputListener ui("UI", 0);
    match.RegisterAction("Pass", note("Pass"));
    ui.RegisterAction("Submit", note("Submit"));

    // The pad's south button is Pass in a match and Submit in the menus.
    GameInput::SwitchToMatchEngine();
    EXPECT_EQ("MatchEngine", GameInput::ActiveMap());
    Keys().Press("<Gamepad>/buttonSouth");
    Step();
    // The button is still held while the map changes. Its release then belongs to the menus and is
    // heard as "Submit up", with no press before it.
    GameInput::SwitchToUI();
    EXPECT_EQ("UI", GameInput::ActiveMap());
    Keys().Release("<Gamepad>/buttonSouth");
    Step();
    Keys().Press("<Gamepad>/buttonSouth");
    Step();
    GameInput::SwitchToMatchEngine();
    Keys().Release("<Gamepad>/buttonSouth");
    Step();
    EXPECT_EQ((std::vector<std::string>{"Pass down", "Submit up", "Submit down", "Pass up"}), heard)
        << "the match listener never hears the release made while the menus were active";
}

TEST_F(MapSwitching, EveryJoinedPlayerSwitches) {
    Engine::InputDevice& pad = Keys().AddDevice("Gamepad");
    // Player 0 exists from the fixture, so the one joined here has index 1.
    ASSERT_NE(nullptr, System().JoinPlayer({&pad}));
    GameInput::SwitchToMatchEngine();
    EXPECT_EQ("MatchEngine", Player(1).CurrentMap());
    GameInput::SwitchToUI();
    EXPECT_EQ("UI", Player(0).CurrentMap());
    EXPECT_EQ("UI", Player(1).CurrentMap());
}

TEST_F(MapSwitching, TheActiveSchemaIsTheFirstPlayersLastUsedDevice) {
    EXPECT_EQ("Keyboard&Mouse", GameInput::ActiveSchema());
    Keys().Press("<Gamepad>/buttonSouth");
    Step();
    EXPECT_EQ("Gamepad", GameInput::ActiveSchema());
}

TEST_F(MapSwitching, WithoutJoinedPlayersNothingIsActiveAndSwitchingIsSafe) {
    // Removes the whole input system, which leaves no players to ask.
    EndInput();
    EXPECT_EQ("", GameInput::ActiveMap());
    EXPECT_EQ("", GameInput::ActiveSchema());
    GameInput::SwitchToMatchEngine();
    GameInput::SwitchToUI();
    InputListener listener("UI", 0);
    EXPECT_EQ(nullptr, listener.PlayerInput());
    Step();
}

} // namespace
} // namespace Halvex::Tests
