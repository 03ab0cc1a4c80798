/*
 * Publishes the controls' callable methods to the BindableMethods registry, under the names that
 * authored callback lists use, one entry for each pairing of type and method. A flag local to the
 * function makes every call after the first return at once.
 */
#include "engine/gui/BindableControls.h"

#include "engine/core/BindableMethods.h"
#include "engine/gui/Button.h"
#include "engine/gui/InputField.h"
#include "engine/gui/ScrollView.h"
#include "engine/gui/Scrollbar.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Toggle.h"

namespace Engine::Gui {

void RegisterBindableControls() {
    static bool done = false;
    if (done) {
        return;
    }
    // Raised before the first registration, so a call arriving while the entries are being added
    // returns instead of adding them twice.
    done = true;
    // Registered on the base type, not again for each control.
    BindableMethods::Register<Selectable>("SetInteractable", &Selectable::SetInteractable);
    BindableMethods::Register<Button>("Press", &Button::Press);
    BindableMethods::Register<Toggle>("SetIsOn", &Toggle::SetIsOn);
    BindableMethods::Register<Toggle>("Flip", &Toggle::Flip);
    BindableMethods::Register<Slider>("SetValue", &Slider::SetValue);
    BindableMethods::Register<Scrollbar>("SetValue", &Scrollbar::SetValue);
    BindableMethods::Register<InputField>("SetText", &InputField::SetText);
    BindableMethods::Register<InputField>("Select", &InputField::Select);
    BindableMethods::Register<InputField>("ActivateInputField", &InputField::ActivateInputField);
    BindableMethods::Register<InputField>("DeactivateInputField", &InputField::DeactivateInputField);
    BindableMethods::Register<ScrollView>("SetHorizontalNormalizedPosition", &ScrollView::SetHorizontalNormalizedPosition);
    BindableMethods::Register<ScrollView>("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition);
}

} // namespace Engine::Gui
