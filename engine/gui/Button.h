#pragma once
/// A push button: a click on it (pointer down and up on the same button) invokes its click
/// list while it takes input (see Selectable). `Press()` clicks it from code (the focus system's
/// submit), under the same condition.

#include "engine/core/CallbackList.h"
#include "engine/gui/Selectable.h"

namespace Engine::Gui {

class Button : public Selectable, public IPointerClickHandler {
public:
    /// Authored entries, then run-time listeners (AddListener, RemoveListener, RemoveAllListeners).
    CallbackList<> onClick;

    /// Invokes the click list when the button takes input.
    void Press();

    void OnPointerClick(PointerEvent& event) override;

protected:
    void OnCreate() override;
};

} // namespace Engine::Gui
