/*
 * Drives an on-screen button and stick by pointer calls and checks what the Pass and Move actions
 * report. Both components sit under one panel, so hiding the panel tests the release of a held
 * control through its parent. A test changes a component, calls Step() to let the input system
 * deliver the change, and compares the text that Got() makes of the recorded reports.
 */
#include "engine/core/Object.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenStick.h"
#include "tests/engine/input/InputTestWorld.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;

class OnScreen : public InputTestWorld {
protected:
    // Both control paths have a binding in the group "Touch", which the asset names as its
    // on-screen group: <Keyboard>/s under Pass and <XInputController>/leftStick under Move.
    OnScreen() {
        panel_ = &Make("Panel");
        pass_ = &Make("Pass", panel_).AddComponent<Engine::OnScreenButton>();
        pass_->SetControlPath("<Keyboard>/s");
        stick_ = &Make("Stick", panel_).AddComponent<Engine::OnScreenStick>();
        stick_->SetControlPath("<XInputController>/leftStick");
        Record(Action("Pass"));
        Record(Action("Move"));
    }

    // Empties the record, so a second call in a test sees just what came after the first. A
    // one-number value is cut to an int, giving "Pass 1"; a vector is printed with six decimals,
    // giving "Move (0.500000,0.000000)".
    std::vector<std::string> Got() {
        std::vector<std::string> out;
        for (const Report& r : Take()) {
            const Vector2 v = r.Vec2();
            out.push_back(r.action + (r.value.size == 1
                                          ? " " + std::to_string(static_cast<int>(r.Float()))
                                          : " (" + std::to_string(v.x) + "," + std::to_string(v.y) + ")"));
        }
        return out;
    }

    Engine::Object* panel_ = nullptr;
    Engine::OnScreenButton* pass_ = nullptr;
    Engine::OnScreenStick* stick_ = nullptr;
};

TEST_F(OnScreen, AButtonDrivesItsKeyOfTheOnScreenKeyboard) {
    // Press and release get a step each, so that both appear as separate reports.
    pass_->OnPointerDown();
    Step();
    pass_->OnPointerUp();
    Step();
    EXPECT_EQ((std::vector<std::string>{"Pass 1", "Pass 0"}), Got());
    EXPECT_EQ("Keyboard&Mouse", Player().CurrentScheme()) << "on-screen devices never switch the scheme";
}

TEST_F(OnScreen, AButtonDisabledOrHiddenWhileHeldReportsItsRelease) {
    pass_->OnPointerDown();
    Step();
    pass_->SetEnabled(false);
    Step();
    EXPECT_EQ((std::vector<std::string>{"Pass 1", "Pass 0"}), Got());

    pass_->SetEnabled(true);
    pass_->OnPointerDown();
    Step();
    // Deactivates the parent and leaves the button's own state alone; the held press must still
    // end.
    panel_->SetActive(false);
    Step();
    EXPECT_EQ((std::vector<std::string>{"Pass 1", "Pass 0"}), Got());
    EXPECT_FALSE(pass_->IsHeld());
}

TEST_F(OnScreen, ALockedButtonIgnoresPressesAndLockingReleasesIt) {
    pass_->OnPointerDown();
    Step();
    pass_->SetInteractable(false);
    Step();
    // The press on the locked button must add no third report to the two from the press and the
    // locking.
    pass_->OnPointerDown();
    Step();
    EXPECT_EQ((std::vector<std::string>{"Pass 1", "Pass 0"}), Got());
}

TEST_F(OnScreen, TheStickMovesWithinItsRangeAndRestsWhenHidden) {
    stick_->SetMovementRange(50.0f);
    stick_->OnPointerDown({100, 100});
    // 25 units from the press point over a range of 50 gives 0.5. The next drag is measured from
    // the same press point: 200 units up is cut to 50, which gives 1.
    stick_->OnDrag({125, 100});
    Step();
    stick_->OnDrag({100, 300}); // beyond the range: clamped to length 1
    Step();
    EXPECT_EQ(Vector2(0, 50), stick_->KnobOffset());
    panel_->SetActive(false);
    Step();
    EXPECT_EQ((std::vector<std::string>{"Move (0.500000,0.000000)", "Move (0.000000,1.000000)",
                                        "Move (0.000000,0.000000)"}),
              Got());
    EXPECT_EQ(Vector2(0, 0), Action("Move").ReadValue<Vector2>());
    EXPECT_EQ(Vector2(0, 0), stick_->KnobOffset());
}

TEST_F(OnScreen, TheStickWorksUnderEverySchemeThroughItsTouchGroup) {
    ASSERT_TRUE(Player().SwitchScheme("Gamepad"));
    stick_->OnPointerDown({0, 0});
    // No range is set here; a drag of 50 units already gives full deflection at the default.
    stick_->OnDrag({-50, 0});
    Step();
    EXPECT_EQ((std::vector<std::string>{"Move (-1.000000,0.000000)"}), Got());
    EXPECT_EQ("Gamepad", Player().CurrentScheme());
}

TEST_F(OnScreen, AHiddenStickLeavesNothingHeldForWhenItsMapReturns) {
    stick_->OnPointerDown({0, 0});
    stick_->OnDrag({0, 50});
    Step();
    // The map is switched while the stick is still deflected, so the release happens while Move's
    // map is off.
    Player().SwitchMap("Menu");
    panel_->SetActive(false);
    Step();
    // Drops the reports made so far, so the final check sees just those after the map returns.
    Take();
    Player().SwitchMap("Game");
    Step();
    EXPECT_EQ(Vector2(0, 0), Action("Move").ReadValue<Vector2>());
    EXPECT_TRUE(Got().empty()) << "a disabled map reports no release";
}

} // namespace
} // namespace Halvex::Tests
