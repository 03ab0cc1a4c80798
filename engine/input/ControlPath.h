#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InputControl;
class InputDevice;

/// A binding's control path, parsed once:
///   "<Keyboard>/s"                   a control of a layout (or of a layout derived from it)
///   "<Gamepad>/leftStick/up"         a control below another
///   "<Touchscreen>/touch*/position"  "*" matches any run of characters within one level
///   "*/{Submit}"                     any device's control carrying the usage "Submit"
///   "<Keyboard>"                     a whole device (the devices of a control scheme)
/// Layout and control names ignore case, as device layouts do.
class ControlPath {
public:
    /// The path, or nothing with `error` saying what is wrong ("unknown layout \"Keybord\"").
    static std::optional<ControlPath> Parse(std::string_view text, std::string& error);

    const std::string& Text() const { return text_; }
    /// Empty for "*".
    const std::string& Layout() const { return layout_; }
    bool NamesDeviceOnly() const { return levels_.empty(); }

    bool MatchesDevice(const InputDevice& device) const;
    bool Matches(const InputControl& control) const;

private:
    std::string text_;
    std::string layout_;
    std::vector<std::string> levels_; // "{Usage}" levels keep their braces
};

} // namespace Engine
