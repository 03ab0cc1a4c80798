#pragma once

#include "engine/core/MathTypes.h"
#include "engine/input/OnScreenControl.h"

namespace Engine {

/// An on-screen stick: a pointer pressed on it and dragged moves the knob up to
/// `MovementRange()` pixels from where it went down; the control reads that offset divided by
/// the range, a 2-vector of length at most 1. Release returns it to rest.
class OnScreenStick : public OnScreenControl {
public:
    /// Pixels; values that are not finite or not above 0 are refused.
    float MovementRange() const { return movementRange_; }
    void SetMovementRange(float pixels);

    /// Pointer positions in screen pixels.
    void OnPointerDown(Vector2 position);
    void OnDrag(Vector2 position);
    void OnPointerUp();

    bool IsHeld() const { return held_; }
    /// Where the toolkit draws the knob, in pixels from the stick's centre.
    Vector2 KnobOffset() const { return knob_; }

protected:
    void OnRest() override;

private:
    float movementRange_ = 50.0f;
    bool held_ = false;
    Vector2 start_{0.0f};
    Vector2 knob_{0.0f};
};

} // namespace Engine
