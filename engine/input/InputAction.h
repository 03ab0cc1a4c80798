#pragma once

#include "engine/input/ControlPath.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionEvent.h"
#include "engine/input/InputValue.h"

#include <string>
#include <vector>

namespace Engine {

class InputActionMap;
class InputControl;
class InputDevice;

/// One action of a player's copy of the input asset. It reports only while its map is the
/// player's current map, and only through the bindings that apply under the player's current
/// control scheme (see PlayerInput). Lives as long as its player.
class InputAction {
public:
    InputAction(InputActionMap& map, const InputActionDefinition& definition);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return definition_.name; }
    InputActionType Type() const { return definition_.type; }
    InputControlType ExpectedControlType() const { return definition_.expectedControlType; }
    const InputActionDefinition& Definition() const { return definition_; }
    InputActionMap& Map() const { return map_; }
    /// Its map is the current map of its player.
    bool IsEnabled() const;

    /// Polling, at any time: the most actuated applicable binding reaches the press threshold.
    /// False while disabled.
    bool IsPressed() const;
    /// The processed value of the most actuated applicable binding; zero while disabled.
    InputValue Value() const;
    template <class T> T ReadValue() const { return Value().As<T>(); }

    /// "Performed" (see InputActionType).
    InputActionEvent performed;

private:
    friend class InputActionMap;
    friend class PlayerInput;
    friend class InputSystem;

    struct Part {
        int direction = 0; // up, down, left, right
        std::vector<std::string> groups;
        ControlPath path;
        std::vector<InputControl*> controls;
    };
    struct Binding {
        std::vector<std::string> groups;
        ControlPath path;
        bool composite = false;
        std::vector<InputControl*> controls;
        std::vector<Part> parts;
    };
    struct Reading {
        InputControl* control = nullptr;
        InputValue value;
        float magnitude = 0.0f;
    };

    /// Finds the bound controls among `devices`.
    void Resolve(const std::vector<InputDevice*>& devices);
    bool Applies(const std::vector<std::string>& groups, const InputControl& control) const;
    bool IsBound(const InputControl& control) const;
    InputValue Process(const InputValue& value) const;
    Vector2 CompositeValue(const Binding& binding) const;
    /// The most actuated applicable binding; `control` null when nothing is bound.
    Reading Strongest() const;
    /// Reports the bindings that `changed` touches (phase 1).
    void OnControlsChanged(const std::vector<InputControl*>& changed);
    /// The initial state check, or the silent reading of a button's state, after enabling.
    void OnEnabled();
    void OnDisabled();
    void Report(InputControl& control, const InputValue& value);

    InputActionMap& map_;
    const InputActionDefinition& definition_;
    std::vector<Binding> bindings_;
    bool pressed_ = false;
};

} // namespace Engine
