/*
 * Checks the extra copy of an action map that keeps reporting whatever map the player is on. Each
 * test subscribes to the copy's actions, and two also record the player's own action of the same
 * name, so the number of reports tells which of the two was live.
 */
#include "tests/engine/input/InputTestWorld.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;

class AlwaysOnMap : public InputTestWorld {};

TEST_F(AlwaysOnMap, ReportsWhateverMapThePlayerUsesAndOnlyToItsOwnSubscribers) {
    Engine::InputActionMap* copy = Input().AlwaysOnMap("Game");
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(copy, Input().AlwaysOnMap("Game")) << "one copy per map";
    EXPECT_EQ(nullptr, Input().AlwaysOnMap("Nowhere"));
    Record(*copy->FindAction("Point"));
    Record(Action("Point")); // the player's own copy of the same action

    Player().SwitchMap("Menu");
    Keys().Touch(0, Vector2(40.0f, 30.0f));
    Step();
    std::vector<Report> got = Take();
    ASSERT_EQ(1u, got.size()) << "the player's Point is off with its map; the copy is not";
    EXPECT_EQ("<Touchscreen>/touch0/position", got[0].control);
    EXPECT_EQ(Vector2(40.0f, 30.0f), got[0].Vec2());
    EXPECT_EQ("Touch", Player().CurrentScheme()) << "the touch switched the scheme before the copy read it";

    Player().SwitchMap("Game");
    Keys().Touch(0, Vector2(50.0f, 30.0f));
    Step();
    EXPECT_EQ(2u, Take().size()) << "both copies report while the player's map holds the action";
}

// The stick is pushed under one scheme and let go under another. The copy must still report the
// return to zero, or its subscribers would keep the last push of (1, 0) for good.
TEST_F(AlwaysOnMap, AReleaseReportsAfterAnotherDeviceSwitchedTheScheme) {
    Engine::InputActionMap* copy = Input().AlwaysOnMap("Game");
    Record(*copy->FindAction("Move"));
    Record(Action("Move"));
    Keys().Set("<Gamepad>/leftStick", Vector2(1.0f, 0.0f));
    Step();
    EXPECT_EQ(2u, Take().size());
    Keys().Press("<Keyboard>/c"); // bound to nothing that moves; switches to the keyboard's scheme
    Step();
    EXPECT_EQ("Keyboard&Mouse", Player().CurrentScheme());
    Keys().Set("<Gamepad>/leftStick", Vector2(0.0f, 0.0f));
    Step();
    std::vector<Report> got = Take();
    ASSERT_EQ(1u, got.size()) << "the player's binding of the pad is off under the keyboard's scheme";
    EXPECT_EQ(Vector2(0.0f), got[0].Vec2());
}

// The touchscreen is added after the copy was made and subscribed to, so its bindings have to pick
// up new devices. Both the report and the polled value are checked.
TEST_F(AlwaysOnMap, FollowsDevicesAddedLater) {
    Engine::InputActionMap* copy = Input().AlwaysOnMap("Game");
    Record(*copy->FindAction("Point"));
    Engine::InputDevice& second = Keys().AddDevice("Touchscreen");
    Keys().Set(*second.FindControl("touch1/position"), Engine::InputValue::Vec2(Vector2(5.0f, 6.0f)));
    Step();
    std::vector<Report> got = Take();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(Vector2(5.0f, 6.0f), got[0].Vec2());
    EXPECT_EQ(Vector2(5.0f, 6.0f), copy->FindAction("Point")->ReadValue<Vector2>());
}

} // namespace
} // namespace Halvex::Tests
