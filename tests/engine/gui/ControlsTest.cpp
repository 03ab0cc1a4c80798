/*
 * Drives sliders, toggles, buttons, pointer triggers and scrollbars through setters and simulated
 * input, and checks their values, visuals and notifications. Controls are built under a canvas
 * made for each test, and listeners log to local vectors, which also shows what must not notify.
 * Clicks, drags and touches take effect as frames are stepped, while setters, Flip() and Press()
 * are checked without a frame.
 */
#include "engine/gui/Button.h"
#include "engine/gui/PointerTrigger.h"
#include "engine/gui/Scrollbar.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Toggle.h"
#include "engine/core/BindableMethods.h"
#include "tests/engine/gui/GuiTestWorld.h"

#include <cmath>
#include <gmock/gmock.h>
#include <limits>

namespace Halvex::Tests {
namespace {

using ::testing::ElementsAre;
using Engine::Gui::Slider;

class Controls : public GuiTestWorld {
protected:
    // The base class is built first, so MakeCanvas can be called here, and each test starts with a
    // canvas of its own.
    Controls() { canvas_ = &MakeCanvas("Canvas").GetObject(); }
    Engine::Object* canvas_ = nullptr;
};

// Slider -----------------------------------------------------------------------------------------

struct SliderCase {
    float min;
    float max;
    bool whole;
    float set;
    float expected;
};

class SliderValues : public Controls, public ::testing::WithParamInterface<SliderCase> {};

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would give 2 and
// -2. Values outside the range end at its nearer limit, so 12 becomes 10, and a range of 5 to 5
// turns 9 into 5. NaN fails all ordered comparisons, so a plain clamp would let it through; here
// it must give 0.
TEST_P(SliderValues, AreClampedAndWholeNumbersRoundHalvesAwayFromZero) {
    const SliderCase& c = GetParam();
    auto& slider = MakeBox("Slider", *canvas_, 0, 0, 200, 20).AddComponent<Slider>();
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.whole);
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(c.expected, slider.Value()) << c.set;
}

INSTANTIATE_TEST_SUITE_P(Table, SliderValues,
                         ::testing::Values(SliderCase{0, 10, true, 2.5f, 3}, SliderCase{0, 10, true, 3.5f, 4},
                                           SliderCase{-10, 10, true, -2.5f, -3}, SliderCase{-10, 10, true, -0.5f, -1},
                                           SliderCase{0, 10, true, 2.49f, 2}, SliderCase{0, 10, true, 12.0f, 10},
                                           SliderCase{0, 10, true, -1.0f, 0}, SliderCase{0, 10, false, 2.5f, 2.5f},
                                           SliderCase{0, 1, false, 1.5f, 1}, SliderCase{5, 5, true, 9.0f, 5},
                                           SliderCase{0, 10, true, std::numeric_limits<float>::quiet_NaN(), 0}));

// 4.2 rounds to 4 and is reported; 3.9 gives 4 again and is not; 7 is stored silently; the new
// maximum cuts 7 to 5, which is reported. The listener is added after the first setup, so that
// can't show in the log.
TEST_F(Controls, ASliderNotifiesEachChangeOnce) {
    auto& slider = MakeBox("Slider", *canvas_, 0, 0, 200, 20).AddComponent<Slider>();
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    std::vector<float> got;
    slider.onValueChanged.AddListener([&got](float v) { got.push_back(v); });
    slider.SetValue(4.2f);
    slider.SetValue(3.9f); // rounds to the same 4
    slider.SetValueWithoutNotify(7);
    slider.SetMaxValue(5); // the value follows the new maximum
    EXPECT_THAT(got, ElementsAre(4.0f, 5.0f));
}

// The track runs from x = 100 to 300 and the values from 0 to 4, so a pointer at x means (x - 100)
// / 200 * 4 before rounding. At 900 that is 16, which is held at the maximum of 4.
TEST_F(Controls, ASliderFollowsClicksAndDragsOnItsTrack) {
    Engine::Object& o = MakeBox("Slider", *canvas_, 100, 100, 200, 20);
    auto& slider = o.AddComponent<Slider>();
    Engine::Object& area = MakeRect("HandleArea", o, 0, 0, 200, 20);
    Engine::Object& handle = MakeBox("Handle", area, 0, 0, 10, 20);
    slider.handleRect = Engine::Ref<Engine::Gui::RectTransform>(handle.GetComponent<Engine::Gui::RectTransform>());
    slider.SetMaxValue(4);
    slider.SetWholeNumbers(true);
    Step();

    Keys().Click(Vector2(160.0f, 110.0f)); // 30 % along: 1.2 → 1
    Step(2);
    EXPECT_FLOAT_EQ(1.0f, slider.Value());
    MouseDrag(Vector2(160.0f, 110.0f), Vector2(260.0f, 110.0f), 2); // to 80 %: 3.2 → 3
    Step(3);
    EXPECT_FLOAT_EQ(3.0f, slider.Value());
    MouseDrag(Vector2(260.0f, 110.0f), Vector2(900.0f, 110.0f), 2); // far past the end
    Step(3);
    EXPECT_FLOAT_EQ(4.0f, slider.Value());
    // The handle sits at the value: its anchors at the end of the track.
    EXPECT_FLOAT_EQ(1.0f, handle.GetComponent<Engine::Gui::RectTransform>()->AnchorMin().x);
}

// Toggle -----------------------------------------------------------------------------------------

TEST_F(Controls, AToggleFlipsOnClickAndNotifiesChangesOnly) {
    Engine::Object& o = MakeBox("Toggle", *canvas_, 0, 0, 50, 50);
    auto& toggle = o.AddComponent<Engine::Gui::Toggle>();
    auto& check = MakeBox("Check", o, 10, 10, 30, 30).AddComponent<Engine::Gui::Image>();
    toggle.graphic = Engine::Ref<Engine::Gui::Graphic>(&check);
    toggle.SetIsOnWithoutNotify(false);
    std::vector<bool> got;
    toggle.onValueChanged.AddListener([&got](bool v) { got.push_back(v); });
    Step();

    // The point lies in the toggle's box but outside the check, which covers 10 to 40.
    Keys().Click(Vector2(5.0f, 5.0f));
    Step(2);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.IsEnabled());
    // Already on, so nothing is reported; the Flip after it turns the toggle off and adds the
    // false.
    toggle.SetIsOn(true);
    toggle.Flip();
    EXPECT_FALSE(check.IsEnabled());
    o.AddComponent<Engine::Gui::CanvasGroup>().SetInteractable(false);
    Keys().Click(Vector2(5.0f, 5.0f));
    Step(2);
    EXPECT_THAT(got, ElementsAre(true, false)) << "a non-interactable group above: clicks ignored";
}

// Button and press/release -----------------------------------------------------------------------

TEST_F(Controls, AButtonsAuthoredEntriesRunBeforeItsListeners) {
    Engine::Object& target = MakeBox("Target", *canvas_, 0, 200, 50, 50);
    auto& toggle = target.AddComponent<Engine::Gui::Toggle>();
    Engine::Object& o = MakeBox("Button", *canvas_, 0, 0, 50, 50);
    auto& button = o.AddComponent<Engine::Gui::Button>();
    Engine::CallbackBinding flip;
    // The path starts at the button's object: up to the canvas, then down to its child Target.
    // Component and method are given by name, so renaming either means changing the binding too.
    flip.targetPath = "../Target";
    flip.component = "Toggle";
    flip.method = "Flip";
    button.onClick.AddBinding(flip);
    std::vector<bool> seen;
    // Reads the toggle when the click is reported: it sees true only if the bound Flip has already
    // run. Press() then flips it back, giving false.
    button.onClick.AddListener([&] { seen.push_back(toggle.IsOn()); });
    Step();
    Keys().Click(Vector2(10.0f, 10.0f));
    Step(2);
    EXPECT_THAT(seen, ElementsAre(true));
    button.Press();
    EXPECT_THAT(seen, ElementsAre(true, false));
}

TEST_F(Controls, APressReleaseTriggerAlwaysReleasesWhatItPressed) {
    Engine::Object& o = MakeBox("Sprint", *canvas_, 0, 0, 50, 50);
    auto& trigger = o.AddComponent<Engine::Gui::PointerTrigger>();
    std::vector<std::string> got;
    trigger.onPointerDown.AddListener([&got] { got.push_back("down"); });
    trigger.onPointerUp.AddListener([&got] { got.push_back("up"); });
    Step();
    Keys().Touch(0, Vector2(10.0f, 10.0f));
    Step();
    auto& group = canvas_->AddComponent<Engine::Gui::CanvasGroup>();
    group.SetInteractable(false);
    Keys().ReleaseTouch(0);
    Step();
    EXPECT_THAT(got, ElementsAre("down", "up")) << "the release reaches it after the group locked";
    Keys().Touch(0, Vector2(10.0f, 10.0f));
    Step();
    EXPECT_THAT(got, ElementsAre("down", "up")) << "a locked group takes no new press";
    // The touch that began while locked is still down. Its release must report no "up", since no
    // "down" was reported; the log at the end would show the extra entry.
    group.SetInteractable(true);
    Keys().ReleaseTouch(0);
    Step();
    Keys().Touch(0, Vector2(10.0f, 10.0f));
    Step();
    // No frame is stepped before the check, so the release has to be reported within SetActive
    // itself.
    o.SetActive(false);
    EXPECT_THAT(got, ElementsAre("down", "up", "down", "up")) << "hiding it while held releases it";
}

// Scrollbar --------------------------------------------------------------------------------------

TEST_F(Controls, AScrollbarsHandleFollowsItsDragAndSteps) {
    Engine::Object& o = MakeBox("Bar", *canvas_, 0, 0, 20, 200);
    auto& bar = o.AddComponent<Engine::Gui::Scrollbar>();
    bar.SetDirection(Engine::Gui::Scrollbar::Direction::BottomToTop);
    Engine::Object& handle = MakeBox("Handle", o, 0, 0, 0, 0); // placed by its anchors
    bar.handleRect = Engine::Ref<Engine::Gui::RectTransform>(handle.GetComponent<Engine::Gui::RectTransform>());
    bar.SetSize(0.25f);
    bar.SetValue(0.0f);
    std::vector<float> got;
    bar.onValueChanged.AddListener([&got](float v) { got.push_back(v); });
    Step();
    // The handle covers 0..50 of the 200 px bar; dragging it up by 75 px moves it half the free 150.
    MouseDrag(Vector2(10.0f, 25.0f), Vector2(10.0f, 100.0f), 1);
    Step(2);
    EXPECT_NEAR(0.5f, bar.Value(), 1e-4f);
    // The lower anchor is value * (1 - size): 0.5 * 0.75 = 0.375.
    EXPECT_NEAR(0.375f, handle.GetComponent<Engine::Gui::RectTransform>()->AnchorMin().y, 1e-4f);
    bar.SetNumberOfSteps(3);
    // 0.7 is 1.4 steps of 0.5, so it snaps to the first step.
    bar.SetValue(0.7f);
    EXPECT_NEAR(0.5f, bar.Value(), 1e-4f) << "three steps: 0, 0.5, 1";
    ASSERT_FALSE(got.empty());
    EXPECT_NEAR(0.5f, got.back(), 1e-4f);
}

} // namespace
} // namespace Halvex::Tests
