/*
 * Exercises text inputs and image fillers in simulated worlds where the tests advance frames and
 * time themselves. The input tests fire the field's select and end-edit callbacks by hand, then
 * watch the shared current input and the gamepad focus. The filler test compares the immediate
 * path of a disabled filler with the tween of an enabled one.
 */
#include "engine/gui/Image.h"
#include "engine/gui/InputField.h"
#include "engine/gui/RectTransform.h"
#include "tests/ui/gamepadinput/FocusWorld.h"
#include "ui/utilities/ImageFiller.h"
#include "ui/utilities/InteractiveInput.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using UI::Utilities::InteractiveInput;

class TextInputs : public FocusWorld {
protected:
    InteractiveInput& MakeInput(const std::string& name) {
        Engine::Object& o = Make(name);
        o.AddComponent<Engine::Gui::RectTransform>();
        auto& field = o.AddComponent<Engine::Gui::InputField>();
        auto& input = o.AddComponent<InteractiveInput>();
        input.inputField = &field;
        return input;
    }
};

TEST_F(TextInputs, TheEditedInputStaysCurrentUntilALateClearThatIsStillItsOwn) {
    InteractiveInput& a = MakeInput("A");
    InteractiveInput& b = MakeInput("B");
    Step();
    a.inputField->onSelect.Invoke("");
    EXPECT_EQ(&a, InteractiveInput::Current());
    a.inputField->onEndEdit.Invoke("");
    // Two frames fall short of the delay, so the clear is still pending when B starts its edit.
    Step(2);
    EXPECT_EQ(&a, InteractiveInput::Current()) << "cleared only 100 ms after the edit";
    // Another input starts its edit before the first one's clear comes due.
    b.inputField->onSelect.Invoke("");
    // This outlasts the delay of A's clear, which must find that B is now current and leave it
    // alone.
    RunFor(0.2);
    EXPECT_EQ(&b, InteractiveInput::Current());
    // Deactivating the current input clears it without any delay.
    b.GetObject().SetActive(false);
    EXPECT_EQ(nullptr, InteractiveInput::Current());
}

TEST_F(TextInputs, WhileEditingTheStickDoesNotMoveTheFocus) {
    InteractiveInput& a = MakeInput("A");
    // The dot lies in the direction of the push, so the focus has somewhere to go if editing fails
    // to hold it.
    Dot& right = MakeDot("Right", 300, 0);
    Register({&a, &right}, 0, {&a});
    UsePad();
    Step(40);
    a.inputField->onSelect.Invoke("");
    Push({1.0f, 0.0f});
    Step(10);
    EXPECT_EQ(&a, manager->CurrentPointed());
}

class Fillers : public HeadlessWorld {};

TEST_F(Fillers, AnInactiveFillerTakesTheValueAndColourAtOnceAnActiveOneTweens) {
    Engine::Object& o = Make("Filler");
    o.AddComponent<Engine::Gui::RectTransform>();
    auto& image = o.AddComponent<Engine::Gui::Image>();
    auto& filler = o.AddComponent<UI::Utilities::ImageFiller>();
    filler.fillerImage = &image;
    filler.fillSpeed = 2.0f;
    // Red at 0 and green at 1, so the colour channel shows which end of the gradient was applied.
    filler.fillAmountGradient = Engine::Gradient({{Engine::Color{1, 0, 0, 1}, 0.0f}, {Engine::Color{0, 1, 0, 1}, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
    filler.SetEnabled(false);
    filler.FillTo(1.0f);
    // No frame has run since the call, so the value must have been set directly.
    EXPECT_EQ(1.0f, image.FillAmount());
    EXPECT_NEAR(1.0f, image.GetColor().g, 1e-4f);
    filler.SetEnabled(true);
    filler.FillTo(0.0f);
    EXPECT_TRUE(filler.IsFilling());
    // At speed 2 the whole sweep from 1 to 0 has to finish within this time and land exactly on
    // the target.
    RunFor(0.7);
    EXPECT_FALSE(filler.IsFilling());
    EXPECT_EQ(0.0f, image.FillAmount());
    EXPECT_NEAR(1.0f, image.GetColor().r, 1e-4f);
}

} // namespace
} // namespace Halvex::Tests
