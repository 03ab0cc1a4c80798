#pragma once
/// Base of the on-screen controls: a widget that drives a control of an on-screen device (the
/// virtual keyboard, the virtual pad) of the active input system. The UI toolkit draws the
/// widget and forwards its pointer events; this side keeps the control's value. Going disabled
/// or hidden (its object deactivated) returns the control to rest, so a held key or stick never
/// sticks once the controls are hidden.

#include "engine/core/Component.h"
#include "engine/input/InputValue.h"

#include <string>

namespace Engine {

class InputControl;

class OnScreenControl : public Component {
public:
    /// The driven control: "<Keyboard>/q", "<XInputController>/leftStick".
    const std::string& ControlPath() const { return controlPath_; }
    /// Returns the old control to rest first.
    void SetControlPath(std::string path);
    /// The value last sent.
    const InputValue& SentValue() const { return sent_; }

protected:
    /// Queues `value` for the next phase 1 when it differs from the value last sent.
    void SendValue(const InputValue& value);
    void SendRest() { SendValue(InputValue{}); }
    void OnDisable() override;
    /// Called when the control returns to rest on disable, for the subclass's own state.
    virtual void OnRest() {}

private:
    InputControl* Control() const;

    std::string controlPath_;
    InputValue sent_;
};

} // namespace Engine
