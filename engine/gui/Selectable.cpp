/*
 * Tracks hover and hold from pointer events and works out on each call whether the control takes
 * input. Losing input clears the hold first and then calls OnLostInput, so overrides already see
 * the pointer as released.
 */
#include "engine/gui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/PointerEvent.h"
#include "engine/gui/RectTransform.h"

namespace Engine::Gui {

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) {
        return;
    }
    interactable_ = on;
    if (!on) {
        pointerDown_ = false;
        OnLostInput();
    }
}

// Nothing is cached, so a change in a canvas group takes effect at the next call.
bool Selectable::IsInteractable() const {
    return interactable_ && IsEnabledInTree() && CanvasGroup::For(GetObject()).interactable;
}

RectTransform* Selectable::GetRectTransform() const {
    return GetObject().GetComponent<RectTransform>();
}

void Selectable::OnPointerEnter(PointerEvent&) {
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEvent&) {
    pointerInside_ = false;
}

void Selectable::OnPointerDown(PointerEvent& event) {
    if (event.button == PointerButton::Left && IsInteractable()) {
        pointerDown_ = true;
    }
}

void Selectable::OnPointerUp(PointerEvent& event) {
    // Not gated by IsInteractable, so a hold still ends if the control stopped taking input
    // meanwhile.
    if (event.button == PointerButton::Left) {
        pointerDown_ = false;
    }
}

void Selectable::OnDisable() {
    // Copied before the flags are cleared, as the hook runs only if the control was held.
    const bool held = pointerDown_;
    pointerInside_ = false;
    pointerDown_ = false;
    if (held) {
        OnLostInput();
    }
}

} // namespace Engine::Gui
