/*
 * Drives a focused slider with simulated stick pushes and checks who consumes each push. Sideways
 * pushes change the value and repeat while held, while an upward push moves the focus away. Build
 * must run first in each test, as it creates the slider, registers it with a dot above and lets
 * the focus settle. The count of "Navigate" listeners shows whether the slider has taken or given
 * back its listener.
 */
#include "engine/core/Time.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Slider.h"
#include "framework/input/InputListener.h"
#include "tests/ui/gamepadinput/FocusWorld.h"
#include "ui/utilities/InteractiveSlider.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;
using UI::GamepadInput::SnapManager;
using UI::Utilities::InteractiveSlider;

/// A slider between two dots, focused.
class SliderFocus : public FocusWorld {
protected:
    // The value starts mid-range, at 5 of 0 to 10 or 0.5 of 0 to 1, so a step either way is not
    // stopped by a limit. Range and rounding are set before the value, which is then taken under
    // the final settings.
    void Build(bool wholeNumbers) {
        Engine::Object& o = Make("Slider");
        o.GetTransform().SetPosition(Engine::Vector3(500.0f, 500.0f, 0.0f));
        o.AddComponent<Engine::Gui::RectTransform>();
        slider = &o.AddComponent<Engine::Gui::Slider>();
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(wholeNumbers ? 10.0f : 1.0f);
        slider->SetWholeNumbers(wholeNumbers);
        slider->SetValue(wholeNumbers ? 5.0f : 0.5f);
        adapter = &o.AddComponent<InteractiveSlider>();
        adapter->slider = slider;
        above = &MakeDot("Above", 500, 700);
        Register({adapter, above}, 0, {adapter});
        UsePad();
        Step(40);
    }
    Engine::Gui::Slider* slider = nullptr;
    InteractiveSlider* adapter = nullptr;
    Dot* above = nullptr;
};

TEST_F(SliderFocus, AHeldSidewaysPushStepsEveryTenthOfASecondAndStopsOnRelease) {
    Build(true);
    ASSERT_EQ(adapter, manager->CurrentPointed());
    ASSERT_TRUE(adapter->HasListener());
    Push({1.0f, 0.0f});
    Step(); // the step runs in the frame after the push arrives
    EXPECT_EQ(6.0f, slider->Value());
    // Six more frames bring the first repeat, from 6 to 7.
    Step(6);
    EXPECT_EQ(7.0f, slider->Value());
    Push({0.0f, 0.0f});
    // Long enough for several repeats if the release had not ended them.
    Step(30);
    EXPECT_EQ(7.0f, slider->Value());
    EXPECT_EQ(adapter, manager->CurrentPointed()) << "the sideways push never reached the focus";
    // An analog push steps a whole-number slider by one, whatever its strength.
    Push({-0.6f, 0.0f});
    Step();
    EXPECT_EQ(6.0f, slider->Value());
}

TEST_F(SliderFocus, AContinuousSliderStepsByAFractionOfThePush) {
    Build(false);
    Push({1.0f, 0.0f});
    Step();
    // A full push adds 0.05 here, from 0.5 to 0.55, where the whole-number slider moves by 1.
    EXPECT_NEAR(0.55f, slider->Value(), 1e-5f);
}

TEST_F(SliderFocus, AnUpwardPushPassesToTheFocusSystemAndTakesTheListenerAway) {
    Build(true);
    // Counts are compared with a reading taken beforehand, since other listeners may be registered
    // for the same action.
    const int before = Input::InputListener::RegisteredCount("Navigate");
    Push({0.0f, 1.0f});
    EXPECT_EQ(above, manager->CurrentPointed());
    EXPECT_FALSE(adapter->HasListener());
    EXPECT_EQ(before - 1, Input::InputListener::RegisteredCount("Navigate"));
}

TEST_F(SliderFocus, AFocusDroppedWithoutALeaveNeverLeavesTheSliderRunning) {
    Build(true);
    Push({1.0f, 0.0f});
    Step();
    const float held = slider->Value();
    // The screen goes away while the push is held: no leave reaches the slider.
    SnapManager::UnRegister({adapter}, 0, false);
    // The slider has to notice by itself, within these frames, that it lost the focus.
    Step(3);
    EXPECT_FALSE(adapter->HasListener());
    Step(60);
    EXPECT_EQ(held, slider->Value());
    // Focused again, it holds exactly one listener.
    const int before = Input::InputListener::RegisteredCount("Navigate");
    // The second call must not add another listener, or one would remain after the deactivation
    // below.
    adapter->OnSnap();
    adapter->OnSnap();
    EXPECT_EQ(before + 1, Input::InputListener::RegisteredCount("Navigate"));
    adapter->GetObject().SetActive(false);
    EXPECT_EQ(before, Input::InputListener::RegisteredCount("Navigate"));
}

TEST_F(SliderFocus, InPauseAHeldPushStepsOnce) {
    Build(true);
    Engine::Time::SetTimeScale(0.0f);
    Push({1.0f, 0.0f});
    // With time stopped, the first step still runs, from 5 to 6, but no repeat comes due.
    Step(30);
    // The time scale is global, so it is put back for the tests that follow.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(6.0f, slider->Value());
}

} // namespace
} // namespace Halvex::Tests
