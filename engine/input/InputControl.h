#pragma once

#include "engine/input/InputValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InputDevice;

/// One control of a device: a key, a button, a stick, a stick's half-axis, a pointer position.
/// Owned by its device and valid as long as the device is (see InputSystem::RemoveDevice).
/// Its value changes only in phase 1, when the input system applies the queued events.
class InputControl {
public:
    InputControl(InputDevice& device, int index, std::string name, InputControlType type,
                 std::vector<std::string> usages);
    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;

    /// The name inside the device, with "/" between levels: "leftStick/up", "touch3/press".
    const std::string& Name() const { return name_; }
    /// "<Layout>/name", e.g. "<Gamepad>/buttonSouth".
    std::string Path() const;
    InputDevice& Device() const { return device_; }
    int Index() const { return index_; }
    InputControlType Type() const { return type_; }
    const std::vector<std::string>& Usages() const { return usages_; }
    bool HasUsage(std::string_view usage) const;

    const InputValue& Value() const { return value_; }
    template <class T> T ReadValue() const { return value_.As<T>(); }
    float Magnitude() const { return value_.Magnitude(); }
    /// The value's length reaches the press threshold of the input asset (0.5 by default).
    bool IsPressed() const;
    /// A per-frame amount (mouse scroll) that returns to 0 in the next frame.
    bool IsDelta() const { return delta_; }

private:
    friend class InputDevice;

    InputDevice& device_;
    int index_;
    std::string name_;
    InputControlType type_;
    std::vector<std::string> usages_;
    InputValue value_;
    bool delta_ = false;
    // A 2-vector made of four half-axes (sticks, d-pads, hats): writing either side updates the other.
    int whole_ = -1;
    int halves_[4] = {-1, -1, -1, -1}; // up, down, left, right
};

} // namespace Engine
