/*
 * Runs the click list for left clicks and code presses alike, both through Press and its
 * interactable check.
 */
#include "engine/gui/Button.h"

#include "engine/gui/PointerEvent.h"

namespace Engine::Gui {

void Button::OnCreate() {
    onClick.SetOwner(&GetObject());
}

void Button::Press() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::OnPointerClick(PointerEvent& event) {
    if (event.button == PointerButton::Left) {
        Press();
    }
}

} // namespace Engine::Gui
