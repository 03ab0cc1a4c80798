/*
 * Turns pointer events on buttons and sticks into values queued on the active input system. The
 * handlers update their own held state and then go through SendValue, which drops a value equal to
 * the last one sent and looks the control up by path for each new one. Drags and releases count
 * only after an accepted press.
 */
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenStick.h"

#include <cmath>

namespace Engine {

// OnScreenControl ---------------------------------------------------------------------------------

InputControl* OnScreenControl::Control() const {
    InputSystem* system = InputSystem::Active();
    if (system == nullptr || controlPath_.empty()) {
        return nullptr;
    }
    return system->OnScreenControl(controlPath_);
}

void OnScreenControl::SetControlPath(std::string path) {
    if (path == controlPath_) {
        return;
    }
    // Must come before the path changes: the rest value goes to the control the path names at that
    // moment, so the old control would otherwise keep its last value.
    SendRest();
    controlPath_ = std::move(path);
}

void OnScreenControl::SendValue(const InputValue& value) {
    if (value == sent_) {
        return;
    }
    sent_ = value;
    if (InputControl* control = Control()) {
        InputSystem::Active()->QueueValue(*control, value);
    }
}

void OnScreenControl::OnDisable() {
    SendRest();
    OnRest();
}

// OnScreenButton ----------------------------------------------------------------------------------

void OnScreenButton::OnPointerDown() {
    if (!interactable_ || !IsEnabledInTree()) {
        return;
    }
    held_ = true;
    SendValue(InputValue::Float(1.0f));
}

void OnScreenButton::OnPointerUp() {
    if (!held_) {
        return;
    }
    held_ = false;
    SendValue(InputValue::Float(0.0f));
}

void OnScreenButton::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable_) {
        OnPointerUp();
    }
}

// OnScreenStick -----------------------------------------------------------------------------------

void OnScreenStick::SetMovementRange(float pixels) {
    // OnDrag divides by the range, so zero must never be stored.
    if (!std::isfinite(pixels) || pixels <= 0.0f) {
        Log::Warning("[OnScreenStick] Refused a movement range of {0} on {1}", pixels, GetObject().Name());
        return;
    }
    movementRange_ = pixels;
}

void OnScreenStick::OnPointerDown(Vector2 position) {
    if (!IsEnabledInTree()) {
        return;
    }
    held_ = true;
    // Drags are measured from this point, so a press away from the stick's centre sends nothing by
    // itself.
    start_ = position;
    knob_ = Vector2(0.0f);
}

void OnScreenStick::OnDrag(Vector2 position) {
    if (!held_ || !std::isfinite(position.x) || !std::isfinite(position.y)) {
        return;
    }
    Vector2 offset = position - start_;
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Shortens the offset but keeps its direction. With a range of 50, a drag of (60, 80) has
    // length 100, becomes (30, 40) and is sent as (0.6, 0.8).
    if (length > movementRange_) {
        offset *= movementRange_ / length;
    }
    knob_ = offset;
    SendValue(InputValue::Vec2(offset / movementRange_));
}

void OnScreenStick::OnPointerUp() {
    if (!held_) {
        return;
    }
    OnRest();
    SendRest();
}

void OnScreenStick::OnRest() {
    held_ = false;
    knob_ = Vector2(0.0f);
}

} // namespace Engine
