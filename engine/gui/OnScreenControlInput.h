#pragma once
/// Hands the UI event system's pointer notifications to the on-screen control on its object
/// (an `OnScreenButton` or `OnScreenStick` of the input module): a press on the object's
/// graphic presses the button or grabs the stick, a drag moves the stick from the first pixel,
/// the release lets go. Each finger is its own pointer, so the stick and a button work at once.
///
/// While shown, the controls' graphics fade to `IdleAlpha` when nothing has touched them for
/// `IdleSeconds` (unscaled), and show fully while touched. A stick's movement range follows its
/// rect (half its smaller side, in pixels on the current screen), and its knob rect, when set,
/// follows the stick (pixels converted to its canvas's units).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gui/EventHandlers.h"

namespace Engine {
class OnScreenButton;
class OnScreenStick;
} // namespace Engine

namespace Engine::Gui {

class CanvasGroup;
class RectTransform;

class OnScreenControlInput : public Component,
                             public IPointerDownHandler,
                             public IPointerUpHandler,
                             public IInitializePotentialDragHandler,
                             public IDragHandler {
public:
    static constexpr float IDLE_ALPHA = 0.4f;
    static constexpr float IDLE_SECONDS = 2.0f;

    /// Moved with the stick; may be empty.
    Ref<RectTransform> knob;
    /// Faded while idle; may be empty.
    Ref<CanvasGroup> fade;

    /// The finger (or the mouse) holding it, or none.
    bool IsHeld() const { return pointer_ != NO_POINTER; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnInitializePotentialDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

protected:
    void OnDisable() override;
    void OnUpdate() override;

private:
    static constexpr int NO_POINTER = -1000;

    int pointer_ = NO_POINTER;
    float idleFor_ = IDLE_SECONDS;
};

} // namespace Engine::Gui
