/*
 * Holds an on/off state and mirrors it in the enabled state of an optional graphic; clicks go
 * through Flip to SetIsOn.
 */
#include "engine/gui/Toggle.h"

#include "engine/core/Object.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/PointerEvent.h"

namespace Engine::Gui {

void Toggle::OnCreate() {
    onValueChanged.SetOwner(&GetObject());
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    // Updates the state and the graphic first, so listeners find both current.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    // No equality test here: setting the same value again reapplies it to the graphic.
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) {
        g->SetEnabled(isOn_);
    }
}

void Toggle::OnPointerClick(PointerEvent& event) {
    if (event.button == PointerButton::Left && IsInteractable()) {
        Flip();
    }
}

} // namespace Engine::Gui
