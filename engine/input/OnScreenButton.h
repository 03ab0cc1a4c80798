#pragma once

#include "engine/input/OnScreenControl.h"

namespace Engine {

/// An on-screen button: pointer down writes 1 to its control, pointer up writes 0. A button
/// that is not interactable ignores presses, and turning that off while held releases it.
/// A button with more to do on its press and release (a tint, a flag) overrides both, so a
/// lock that releases it reaches that too.
class OnScreenButton : public OnScreenControl {
public:
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    bool IsHeld() const { return held_; }

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable);

protected:
    void OnRest() override { held_ = false; }

private:
    bool held_ = false;
    bool interactable_ = true;
};

} // namespace Engine
