#pragma once
/// The base of the interactive controls (button, toggle, slider, scrollbar, input field): its
/// own interactable flag, and the canvas groups above, decide whether it takes input, and it
/// tracks whether a pointer is over it and holding it down.
///
/// A control ignores input when its flag is off, when any canvas group above (up to one that
/// ignores its parents) is not interactable, or when it is not active and enabled.

#include "engine/core/Component.h"
#include "engine/gui/EventHandlers.h"

namespace Engine::Gui {

class Graphic;
class RectTransform;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    /// Its own flag (default true).
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    /// Whether it takes input now: its flag, the canvas groups above, active and enabled.
    bool IsInteractable() const;

    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }

    RectTransform* GetRectTransform() const;

    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

protected:
    void OnDisable() override;
    /// After the flag turns off, or the component is disabled, while held (controls let go).
    virtual void OnLostInput() {}

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

} // namespace Engine::Gui
