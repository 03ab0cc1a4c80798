/*
 * Ties a toggle to focus navigation and to callback lists. A click only flips the toggle; onTrue
 * and onFalse run from the toggle's own change callback, so a change it reports reaches them
 * whatever caused it.
 */
#include "ui/utilities/InteractiveToggle.h"

#include "engine/core/Object.h"
#include "engine/gui/ScrollView.h"

namespace Halvex::UI::Utilities {

void InteractiveToggle::OnCreate() {
    if (Engine::Gui::Toggle* t = Toggle.Get()) {
        t->onValueChanged.AddListener(Engine::Callback<void(bool)>(this, &InteractiveToggle::Changed));
    }
}

void InteractiveToggle::Changed(bool on) {
    if (on) {
        onTrue.Invoke();
    } else {
        onFalse.Invoke();
    }
}

Engine::Vector3 InteractiveToggle::position() const {
    return GetTransform().Position();
}

Engine::Gui::ScrollView* InteractiveToggle::OnSnap() {
    onSnap.Invoke();
    return GetObject().GetComponentInParent<Engine::Gui::ScrollView>(true);
}

void InteractiveToggle::OnClick() {
    if (Engine::Gui::Toggle* t = Toggle.Get()) {
        t->Flip();
    }
}

// Hovering runs the same list as gaining focus, so its listeners may be called for both.
void InteractiveToggle::OnPointerEnter(Engine::Gui::PointerEvent&) {
    onSnap.Invoke();
}

void InteractiveToggle::OnPointerExit(Engine::Gui::PointerEvent&) {
    onSnapLeft.Invoke();
}

} // namespace Halvex::UI::Utilities
