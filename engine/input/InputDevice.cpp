/*
 * Builds each device from its layout name and keeps its control values consistent as they are
 * written. Create() adds the controls, whose indexes then serve as links between a vector and its
 * half-axes and as addresses in the input system's queued events. A write enters through Apply(),
 * which shapes it to the control's type, stores it and updates the linked side, while Store()
 * gathers the controls whose value really changed. The input system reports from that list, so a
 * write that changes nothing goes unreported.
 */
#include "engine/input/InputDevice.h"

#include "engine/core/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr std::array KNOWN_LAYOUTS{
    std::string_view("Keyboard"),         std::string_view("Mouse"),   std::string_view("Pen"),
    std::string_view("Touchscreen"),      std::string_view("Gamepad"), std::string_view("Joystick"),
    std::string_view("XInputController"), std::string_view("NPad"),    std::string_view("XRController")};

constexpr int TOUCH_COUNT = 10;
constexpr int JOYSTICK_BUTTONS = 16;

// Converts a value to the kind its control type holds, so Store() compares like with like and a
// Button written with a vector still ends up holding a float.
InputValue Shaped(InputControlType type, const InputValue& value) {
    switch (type) {
    case InputControlType::Button:
    case InputControlType::Any:
        return InputValue::Float(value.As<float>());
    case InputControlType::Vector2:
        return InputValue::Vec2(value.As<Vector2>());
    case InputControlType::Vector3:
        return InputValue::Vec3(value.As<Vector3>());
    case InputControlType::Quaternion:
        return InputValue::Rotation(value.As<Quaternion>());
    }
    return value;
}

} // namespace

InputControl::InputControl(InputDevice& device, int index, std::string name, InputControlType type,
                           std::vector<std::string> usages)
    : device_(device), index_(index), name_(std::move(name)), type_(type), usages_(std::move(usages)) {
    value_ = Shaped(type_, InputValue{});
}

std::string InputControl::Path() const {
    return "<" + device_.Layout() + ">/" + name_;
}

bool InputControl::HasUsage(std::string_view usage) const {
    return std::any_of(usages_.begin(), usages_.end(),
                       [usage](const std::string& u) { return EqualsIgnoreCase(u, usage); });
}

bool InputControl::IsPressed() const {
    // The identity rotation has length 1, so a Quaternion control would count as pressed without
    // being moved. For other types the threshold is inclusive: at 0.5, a trigger at 0.5 is pressed
    // and one at 0.49 is not.
    return type_ != InputControlType::Quaternion && Magnitude() >= device_.PressThreshold();
}

InputDevice::InputDevice(Key, std::string layout, std::string base, std::string displayName, bool onScreen)
    : layout_(std::move(layout)), base_(std::move(base)), displayName_(std::move(displayName)),
      onScreen_(onScreen) {
    if (displayName_.empty()) {
        displayName_ = layout_;
    }
}

bool InputDevice::IsKnownLayout(std::string_view layout) {
    return std::any_of(KNOWN_LAYOUTS.begin(), KNOWN_LAYOUTS.end(),
                       [layout](std::string_view known) { return EqualsIgnoreCase(known, layout); });
}

std::unique_ptr<InputDevice> InputDevice::Create(std::string_view layout, std::string displayName,
                                                 bool onScreen) {
    std::unique_ptr<InputDevice> device;
    if (EqualsIgnoreCase(layout, "Keyboard")) {
        device = std::make_unique<InputDevice>(Key{}, "Keyboard", "", std::move(displayName), onScreen);
        for (char c = 'a'; c <= 'z'; ++c) {
            device->Add(std::string(1, c), InputControlType::Button);
        }
        for (int d = 0; d <= 9; ++d) {
            device->Add("digit" + std::to_string(d), InputControlType::Button);
        }
        for (int f = 1; f <= 12; ++f) {
            device->Add("f" + std::to_string(f), InputControlType::Button);
        }
        for (const char* key :
             {"upArrow", "downArrow", "leftArrow", "rightArrow", "leftShift", "rightShift", "leftCtrl",
              "rightCtrl", "leftAlt", "rightAlt", "space", "tab", "backspace"}) {
            device->Add(key, InputControlType::Button);
        }
        device->Add("enter", InputControlType::Button, {"Submit"});
        device->Add("escape", InputControlType::Button, {"Cancel"});
    } else if (EqualsIgnoreCase(layout, "Mouse")) {
        device = std::make_unique<InputDevice>(Key{}, "Mouse", "", std::move(displayName), onScreen);
        device->Add("position", InputControlType::Vector2);
        // Marks the wheel as a per-frame amount; InputSystem::Apply() checks this flag to schedule
        // the return to zero.
        device->Add("scroll", InputControlType::Vector2).delta_ = true;
        device->Add("leftButton", InputControlType::Button);
        device->Add("middleButton", InputControlType::Button);
        device->Add("rightButton", InputControlType::Button);
    } else if (EqualsIgnoreCase(layout, "Gamepad") || EqualsIgnoreCase(layout, "XInputController")) {
        const bool xinput = EqualsIgnoreCase(layout, "XInputController");
        // The base name lets IsLayout("Gamepad") accept an XInputController, while Layout(), and
        // so each control's Path(), keeps the more specific name.
        device = std::make_unique<InputDevice>(Key{}, xinput ? "XInputController" : "Gamepad",
                                               xinput ? "Gamepad" : "", std::move(displayName), onScreen);
        device->AddSplitVector("leftStick");
        device->AddSplitVector("rightStick");
        device->AddSplitVector("dpad");
        device->Add("buttonSouth", InputControlType::Button, {"Submit"});
        device->Add("buttonEast", InputControlType::Button, {"Cancel"});
        for (const char* button :
             {"buttonWest", "buttonNorth", "leftShoulder", "rightShoulder", "leftTrigger", "rightTrigger",
              "start", "select", "leftStickPress", "rightStickPress"}) {
            device->Add(button, InputControlType::Button);
        }
    } else if (EqualsIgnoreCase(layout, "Joystick")) {
        device = std::make_unique<InputDevice>(Key{}, "Joystick", "", std::move(displayName), onScreen);
        device->AddSplitVector("stick");
        device->AddSplitVector("hat");
        device->Add("trigger", InputControlType::Button);
        for (int b = 2; b <= JOYSTICK_BUTTONS; ++b) {
            device->Add("button" + std::to_string(b), InputControlType::Button);
        }
    } else if (EqualsIgnoreCase(layout, "Touchscreen")) {
        device = std::make_unique<InputDevice>(Key{}, "Touchscreen", "", std::move(displayName), onScreen);
        for (int t = 0; t < TOUCH_COUNT; ++t) {
            device->Add("touch" + std::to_string(t) + "/position", InputControlType::Vector2);
            device->Add("touch" + std::to_string(t) + "/press", InputControlType::Button);
        }
    }
    return device;
}

bool InputDevice::IsLayout(std::string_view layout) const {
    // Without the empty check, an empty argument would match a device that has no base.
    return EqualsIgnoreCase(layout_, layout) || (!base_.empty() && EqualsIgnoreCase(base_, layout));
}

InputControl* InputDevice::FindControl(std::string_view name) const {
    for (const auto& control : controls_) {
        if (EqualsIgnoreCase(control->Name(), name)) {
            return control.get();
        }
    }
    return nullptr;
}

bool InputDevice::IsActuated() const {
    return std::any_of(controls_.begin(), controls_.end(), [](const auto& c) {
        return c->Type() != InputControlType::Quaternion && !c->Value().IsZero();
    });
}

InputControl& InputDevice::Add(std::string name, InputControlType type, std::vector<std::string> usages) {
    // The index is the control's position in controls_, and both the half-axis links and queued
    // events use it as a subscript, so controls must not be removed or reordered. Each control is
    // allocated on its own, so references stay valid as the vector grows; AddSplitVector() holds
    // one across four further calls.
    const int index = static_cast<int>(controls_.size());
    controls_.push_back(
        std::make_unique<InputControl>(*this, index, std::move(name), type, std::move(usages)));
    return *controls_.back();
}

void InputDevice::AddSplitVector(const std::string& name) {
    InputControl& whole = Add(name, InputControlType::Vector2);
    int i = 0;
    // Apply() relies on this order for slots 0 to 3. On a gamepad leftStick has index 0 and its
    // halves 1 to 4, so rightStick starts at 5.
    for (const char* half : {"up", "down", "left", "right"}) {
        InputControl& part = Add(name + "/" + half, InputControlType::Button);
        part.whole_ = whole.index_;
        whole.halves_[i++] = part.index_;
    }
}

void InputDevice::Store(InputControl& control, const InputValue& value, std::vector<InputControl*>& changed) {
    if (control.value_ == value) {
        return;
    }
    control.value_ = value;
    if (std::find(changed.begin(), changed.end(), &control) == changed.end()) {
        changed.push_back(&control);
    }
}

void InputDevice::Apply(InputControl& control, const InputValue& value, std::vector<InputControl*>& changed) {
    const InputValue shaped = Shaped(control.type_, value);
    Store(control, shaped, changed);
    // A first half index of -1 means the control is not a split vector. Halves are written with
    // Store() and not Apply(), which would go on to rebuild the whole from halves not yet updated.
    if (control.halves_[0] >= 0) {
        const Vector2 v = shaped.As<Vector2>();
        // Each half holds only the travel in its own direction and stays at 0 otherwise: (-0.6,
        // 0.8) gives up 0.8, down 0, left 0.6 and right 0.
        const float halves[4] = {std::max(0.0f, v.y), std::max(0.0f, -v.y), std::max(0.0f, -v.x),
                                 std::max(0.0f, v.x)};
        for (int i = 0; i < 4; ++i) {
            Store(*controls_[control.halves_[i]], InputValue::Float(halves[i]), changed);
        }
    } else if (control.whole_ >= 0) {
        InputControl& whole = *controls_[control.whole_];
        auto half = [&](int i) { return controls_[whole.halves_[i]]->value_.data.x; };
        // The written half is already stored, so the whole is rebuilt from current values: right 1
        // with left 0.25 gives x 0.75, and up 1 with down 1 cancel to y 0. The result is not
        // normalised, so up and right at 1 give (1, 1).
        Store(whole, InputValue::Vec2(Vector2(half(3) - half(2), half(0) - half(1))), changed);
    }
}

} // namespace Engine
