/*
 * Drives tab groups and gamepad clicks with simulated button presses and checks who reacts when
 * focus layers overlap. Both fixtures build on FocusWorld, which supplies the simulated keys, the
 * focus manager and the frame stepping. A press takes effect while frames run, so the helpers step
 * the world between pressing and releasing, and a test reads its results after that. Screens that
 * cover each other are modelled by registering the same kind of object on a higher and a lower
 * layer.
 */
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/RectTransform.h"
#include "framework/input/InputListener.h"
#include "tests/ui/gamepadinput/FocusWorld.h"
#include "ui/gamepadinput/SnapLayer.h"
#include "ui/navigation/GamepadClick.h"
#include "ui/navigation/NavigationGamepadInput.h"
#include "ui/navigation/NavigationManager.h"
#include "ui/navigation/NavigationMember.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using UI::GamepadInput::SnapLayer;
using UI::GamepadInput::SnapManager;
using UI::Navigation::GamepadClick;
using UI::Navigation::NavigationGamepadInput;
using UI::Navigation::NavigationManager;
using UI::Navigation::NavigationMember;

/// A group of four tabs in a row on focus layer `layer`, with shoulder-button stepping.
class Tabs : public FocusWorld {
protected:
    // Builds the whole group under an inactive root, so the components start together once the
    // four tabs, the layer number and the input are in place.
    NavigationManager& MakeGroup(int layer, const std::string& name = "Group") {
        Engine::Object& root = Make(name);
        root.SetActive(false);
        auto& snapLayer = root.AddComponent<SnapLayer>();
        snapLayer.layer = static_cast<std::uint8_t>(layer);
        for (int i = 0; i < 4; ++i) {
            Engine::Object& tab = Make(name + "Tab" + std::to_string(i), &root);
            // The tabs stand at x 200, 500, 800 and 1100 on one line, so no two share a position.
            tab.GetTransform().SetPosition(Engine::Vector3(200.0f + 300.0f * i, 900.0f, 0.0f));
            tab.AddComponent<NavigationMember>();
        }
        auto& group = root.AddComponent<NavigationManager>();
        root.AddComponent<NavigationGamepadInput>();
        root.SetActive(true);
        snapLayer.RegisterLayer();
        Step();
        return group;
    }
    // Steps between press and release so that the press is seen for a frame; the two frames after
    // it let the selection and the focus settle.
    void Shoulder(const char* which) {
        Keys().Press(which);
        Step();
        Keys().Release(which);
        Step(2);
    }
};

TEST_F(Tabs, ShoulderButtonsStepAndWrapAndTheFocusFollows) {
    NavigationManager& group = MakeGroup(1);
    // Stops the test here on a wrong count, because Members()[3] below needs four entries.
    ASSERT_EQ(4, group.Length());
    UsePad();
    std::vector<int> announced;
    group.OnNavigationUpdate.AddListener([&announced](int i) { announced.push_back(i); });
    // The group starts at index 0, so one step to the left wraps to 3, and the step to the right
    // then wraps back to 0.
    Shoulder("<Gamepad>/leftShoulder");
    EXPECT_EQ(3, group.CurrentIndex());
    EXPECT_TRUE(group.Members()[3]->IsCurrentlySelected());
    EXPECT_EQ(group.Members()[3].Get(), manager->CurrentPointed());
    Shoulder("<Gamepad>/rightShoulder");
    EXPECT_EQ(0, group.CurrentIndex());
    EXPECT_FALSE(group.Members()[3]->IsCurrentlySelected());
    EXPECT_EQ((std::vector<int>{3, 0}), announced) << "announced once per step, after the focus moved";
}

TEST_F(Tabs, AGroupOnACoveredScreenLetsTheShoulderButtonsThroughToTheTopOne) {
    NavigationManager& top = MakeGroup(3, "Top");
    // Registered later, so its listener is asked first.
    NavigationManager& covered = MakeGroup(1, "Covered");
    // The group on layer 3 stays active although the one on layer 1 was registered after it: the
    // layer number decides, not the age.
    EXPECT_EQ(3, manager->ActiveLayer());
    UsePad();
    Shoulder("<Gamepad>/rightShoulder");
    EXPECT_EQ(1, top.CurrentIndex());
    EXPECT_EQ(0, covered.CurrentIndex());
}

TEST_F(Tabs, SelectionRulesOfTheGroup) {
    NavigationManager& group = MakeGroup(1);
    group.SetIndex(2);
    Step();
    NavigationMember& selected = *group.Members()[2];
    EXPECT_FALSE(selected.IsInteractable()) << "the selected tab ignores clicks";
    // -1 means no selection: it is kept as the index and leaves each member unselected.
    group.SetIndex(-1);
    Step();
    for (const auto& m : group.Members()) {
        EXPECT_FALSE(m->IsCurrentlySelected());
    }
    EXPECT_EQ(-1, group.CurrentIndex());
    // An index past the end is clamped to the last tab, so 99 gives 3.
    group.SetIndex(99);
    EXPECT_EQ(3, group.CurrentIndex());
    // With the group unclickable the index still moves to 0, but the selection stays on tab 3 from
    // the step before.
    group.isClickable = false;
    group.SetIndex(0);
    Step();
    EXPECT_EQ(0, group.CurrentIndex());
    EXPECT_TRUE(group.Members()[3]->IsCurrentlySelected()) << "an unclickable group changes no member";
}

/// A focusable dot with a gamepad click, on layer `layer`.
class GamepadClicks : public FocusWorld {
protected:
    void Approve() {
        Keys().Press("<Gamepad>/buttonWest");
        Step();
        Keys().Release("<Gamepad>/buttonWest");
        Step();
    }
};

TEST_F(GamepadClicks, DisablingBeforeTheDelayedRegistrationCancelsIt) {
    // Counts are compared with this starting value, so listeners that were registered earlier do
    // not disturb the test.
    const int before = Input::InputListener::RegisteredCount("Approve");
    Dot& d = MakeDot("D", 100, 100);
    auto& click = d.GetObject().AddComponent<GamepadClick>();
    click.SetEnabled(false); // in the same frame as the enable
    Step(3);
    EXPECT_FALSE(click.HasListener());
    EXPECT_EQ(before, Input::InputListener::RegisteredCount("Approve"));
    // Two enables fall in one frame here; the disable between them has to cancel the first pending
    // registration, or the count would rise by two.
    click.SetEnabled(true);
    click.SetEnabled(false);
    click.SetEnabled(true);
    Step(3);
    EXPECT_TRUE(click.HasListener());
    EXPECT_EQ(before + 1, Input::InputListener::RegisteredCount("Approve")) << "one registration, not two";
    // The count is read without another step, so destroying the object must remove its listener at
    // once.
    Engine::Destroy(&d.GetObject());
    EXPECT_EQ(before, Input::InputListener::RegisteredCount("Approve"));
}

TEST_F(GamepadClicks, OnlyTheElementOnTheTopLayerIsPressedAndACoveredOneLeavesThePressToIt) {
    Dot& top = MakeDot("Top", 100, 100);
    top.GetObject().AddComponent<GamepadClick>();
    Register({&top}, 4, {&top});
    Step();
    Dot& covered = MakeDot("Covered", 300, 100);
    covered.GetObject().AddComponent<GamepadClick>(); // newer: asked first
    Register({&covered}, 1);
    Step();
    // From here the pad is the input in use, so the press goes to the focused dot on layer 4
    // rather than to the newer one on layer 1.
    UsePad();
    Approve();
    EXPECT_EQ(1, top.clicks);
    EXPECT_EQ(0, covered.clicks);
}

} // namespace
} // namespace Halvex::Tests
