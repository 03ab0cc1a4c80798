/*
 * Pairs each accepted left press with one release, using held_ to ignore extra presses and
 * unmatched releases.
 */
#include "engine/gui/PointerTrigger.h"

#include "engine/core/Object.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/PointerEvent.h"

namespace Engine::Gui {

void PointerTrigger::OnCreate() {
    onPointerDown.SetOwner(&GetObject());
    onPointerUp.SetOwner(&GetObject());
}

void PointerTrigger::OnPointerDown(PointerEvent& event) {
    if (event.button != PointerButton::Left || held_ || !CanvasGroup::For(GetObject()).interactable) {
        return;
    }
    held_ = true;
    onPointerDown.Invoke();
}

void PointerTrigger::OnPointerUp(PointerEvent& event) {
    if (event.button != PointerButton::Left || !held_) {
        return;
    }
    // Cleared before the callbacks run, so one that disables this component finds nothing held and
    // OnDisable does not invoke the release twice.
    held_ = false;
    onPointerUp.Invoke();
}

void PointerTrigger::OnDisable() {
    if (held_) {
        held_ = false;
        onPointerUp.Invoke();
    }
}

} // namespace Engine::Gui
