/*
 * Links one pointer to the on-screen button or stick on the same object. A press is passed on
 * first, and the pointer is remembered if the control reports itself held; later drags and
 * releases count if they carry that pointer's id. The per-frame update runs the idle fade and
 * keeps the stick's range and knob in step with the rect and canvas scale.
 */
#include "engine/gui/OnScreenControlInput.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/PointerEvent.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenStick.h"

#include <algorithm>

namespace Engine::Gui {

void OnScreenControlInput::OnPointerDown(PointerEvent& event) {
    // While one pointer holds the control, a second finger is ignored and cannot take over or
    // release it.
    if (IsHeld() || event.button != PointerButton::Left) {
        return;
    }
    Object& object = GetObject();
    if (OnScreenButton* button = object.GetComponent<OnScreenButton>()) {
        button->OnPointerDown();
        if (!button->IsHeld()) {
            return; // locked, or not enabled
        }
    } else if (OnScreenStick* stick = object.GetComponent<OnScreenStick>()) {
        stick->OnPointerDown(event.position);
        if (!stick->IsHeld()) {
            return;
        }
    } else {
        return;
    }
    // Reached when the control accepted the press, so a refused press leaves the pointer free.
    pointer_ = event.pointerId;
    idleFor_ = 0.0f;
}

void OnScreenControlInput::OnPointerUp(PointerEvent& event) {
    if (event.pointerId != pointer_ || event.button != PointerButton::Left) {
        return;
    }
    pointer_ = NO_POINTER;
    Object& object = GetObject();
    if (OnScreenButton* button = object.GetComponent<OnScreenButton>()) {
        button->OnPointerUp();
    }
    if (OnScreenStick* stick = object.GetComponent<OnScreenStick>()) {
        stick->OnPointerUp();
    }
}

void OnScreenControlInput::OnInitializePotentialDrag(PointerEvent& event) {
    // The event arrives after the press has reset the flag to true, so it has to be cleared anew
    // at each press.
    event.useDragThreshold = false;
}

void OnScreenControlInput::OnDrag(PointerEvent& event) {
    if (event.pointerId != pointer_) {
        return;
    }
    if (OnScreenStick* stick = GetObject().GetComponent<OnScreenStick>()) {
        stick->OnDrag(event.position);
    }
}

void OnScreenControlInput::OnDisable() {
    // The control itself returns to rest when its object hides; only the hold is dropped here.
    pointer_ = NO_POINTER;
    // Starts at the limit, so a control shown again appears faded until it is touched.
    idleFor_ = IDLE_SECONDS;
}

void OnScreenControlInput::OnUpdate() {
    if (IsHeld()) {
        idleFor_ = 0.0f;
    } else if (idleFor_ < IDLE_SECONDS) {
        idleFor_ += Time::UnscaledDeltaTime();
    }
    if (CanvasGroup* group = fade.Get()) {
        const float alpha = idleFor_ >= IDLE_SECONDS ? IDLE_ALPHA : 1.0f;
        if (group->Alpha() != alpha) {
            group->SetAlpha(alpha);
        }
    }
    OnScreenStick* stick = GetObject().GetComponent<OnScreenStick>();
    RectTransform* rect = GetObject().GetComponent<RectTransform>();
    if (stick == nullptr || rect == nullptr) {
        return;
    }
    const Canvas* canvas = rect->GetCanvas();
    // Without a canvas or a positive scale, one unit counts as one pixel, which also keeps the
    // division below valid.
    const float scale = canvas != nullptr && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    // The knob travels to the stick's edge on any screen: the range follows the canvas scale.
    const float range = 0.5f * std::min(rect->Size().x, rect->Size().y) * scale;
    // A rect of 200 by 160 at scale 1.5 gives 0.5 * 160 * 1.5 = 120 pixels. The range is left
    // alone while the stick is held, so it does not change under the finger.
    if (range > 0.0f && range != stick->MovementRange() && !stick->IsHeld()) {
        stick->SetMovementRange(range);
    }
    if (RectTransform* knobRect = knob.Get()) {
        // Pixels back to canvas units: an offset of 60 at scale 1.5 becomes 40.
        const Vector2 at = stick->KnobOffset() / scale;
        if (knobRect->AnchoredPosition() != at) {
            knobRect->SetAnchoredPosition(at);
        }
    }
}

} // namespace Engine::Gui
