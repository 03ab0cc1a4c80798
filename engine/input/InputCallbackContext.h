#pragma once

#include "engine/input/InputValue.h"

namespace Engine {

class InputAction;
class InputControl;

/// Only "Performed" is reported; the other phases name an action's state.
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

/// What a "performed" callback receives. The action and control are valid during the call only.
class InputCallbackContext {
public:
    InputCallbackContext(InputAction& action, InputControl& control, InputValue value,
                         InputActionPhase phase = InputActionPhase::Performed)
        : action_(&action), control_(&control), value_(value), phase_(phase) {}

    InputAction& Action() const { return *action_; }
    /// The control whose change was reported (for a composite: the part that changed).
    InputControl& Control() const { return *control_; }
    InputActionPhase Phase() const { return phase_; }
    /// The processed value: a float for buttons and keys, a vector for sticks and composites.
    const InputValue& Value() const { return value_; }
    template <class T> T ReadValue() const { return value_.As<T>(); }

private:
    InputAction* action_;
    InputControl* control_;
    InputValue value_;
    InputActionPhase phase_;
};

} // namespace Engine
