#pragma once
/// Input devices by layout. Layouts and their controls:
/// - "Keyboard": a–z, digit0–digit9, f1–f12, upArrow, downArrow, leftArrow, rightArrow, leftShift,
///   rightShift, leftCtrl, rightCtrl, leftAlt, rightAlt, space, enter ({Submit}), escape ({Cancel}),
///   tab, backspace;
/// - "Mouse": position (pixels, origin bottom-left), scroll (notches this frame), leftButton,
///   middleButton, rightButton;
/// - "Gamepad", and "XInputController" which is a Gamepad: leftStick, rightStick and dpad (each
///   with up, down, left, right half-axes), buttonSouth ({Submit}), buttonEast ({Cancel}),
///   buttonWest, buttonNorth, leftShoulder, rightShoulder, leftTrigger, rightTrigger, start,
///   select, leftStickPress, rightStickPress;
/// - "Joystick": stick and hat (with half-axes), trigger, button2–button16;
/// - "Touchscreen": touch0–touch9, each with position (pixels) and press.
/// Bindings may also name "Pen", "NPad" and "XRController"; no device of those exists here.

#include "engine/input/InputControl.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InputSystem;

class InputDevice {
public:
    /// A device of `layout` (see above), or null for a layout without devices. On-screen devices
    /// are the virtual keyboard and pad of the on-screen controls: they never switch a player's
    /// control scheme, and bindings of the "Touch" group read them whatever the scheme.
    static std::unique_ptr<InputDevice> Create(std::string_view layout, std::string displayName = {},
                                               bool onScreen = false);
    /// Every layout a binding path may name, with or without devices.
    static bool IsKnownLayout(std::string_view layout);

    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    /// Given by the input system when the device is added; 0 before.
    int Id() const { return id_; }
    const std::string& Layout() const { return layout_; }
    const std::string& DisplayName() const { return displayName_; }
    /// Its own layout or one it derives from (an XInputController is a Gamepad); ignores case.
    bool IsLayout(std::string_view layout) const;
    bool IsOnScreen() const { return onScreen_; }

    /// The control with this name (case ignored), or null.
    InputControl* FindControl(std::string_view name) const;
    const std::vector<std::unique_ptr<InputControl>>& Controls() const { return controls_; }
    /// Any control away from rest.
    bool IsActuated() const;
    float PressThreshold() const { return pressThreshold_; }

private:
    friend class InputSystem;
    /// Keeps construction to Create().
    struct Key {
        explicit Key() = default;
    };

public:
    InputDevice(Key, std::string layout, std::string base, std::string displayName, bool onScreen);

private:
    InputControl& Add(std::string name, InputControlType type, std::vector<std::string> usages = {});
    /// A 2-vector with four half-axis children "name/up", "name/down", "name/left", "name/right".
    void AddSplitVector(const std::string& name);
    /// Writes `value` to `control` and appends every control whose value changed to `changed`
    /// (the control itself, and its halves or the vector it is a half of).
    void Apply(InputControl& control, const InputValue& value, std::vector<InputControl*>& changed);
    void Store(InputControl& control, const InputValue& value, std::vector<InputControl*>& changed);

    int id_ = 0;
    std::string layout_;
    std::string base_;
    std::string displayName_;
    bool onScreen_ = false;
    float pressThreshold_ = 0.5f;
    std::vector<std::unique_ptr<InputControl>> controls_;
};

} // namespace Engine
