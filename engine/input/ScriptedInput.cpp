/*
 * Drives a set of scripted devices by queuing values on the input system, as if a user had moved
 * them. Immediate calls look a control up by path and queue its value, while Click and Drag also
 * store later steps through At. An event pump registered with the system runs the steps that have
 * come due, and those steps use the same calls to queue more changes.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace Engine {

ScriptedInput::ScriptedInput(InputSystem& system, std::string_view padLayout) : system_(system) {
    keyboard_ = &system_.AddDevice(InputDevice::Create("Keyboard", "ScriptedKeyboard"));
    mouse_ = &system_.AddDevice(InputDevice::Create("Mouse", "ScriptedMouse"));
    std::unique_ptr<InputDevice> pad = InputDevice::Create(padLayout, "ScriptedPad");
    // A layout that yields no device falls back to a plain gamepad, so pad_ is never null.
    pad_ = &system_.AddDevice(pad ? std::move(pad) : InputDevice::Create("Gamepad", "ScriptedPad"));
    touchscreen_ = &system_.AddDevice(InputDevice::Create("Touchscreen", "ScriptedTouchscreen"));
    pump_ = system_.AddEventPump([this] { RunDueSteps(); });
}

ScriptedInput::~ScriptedInput() {
    // The pump's callback captures this object's address, so it must not outlive the object.
    system_.RemoveEventPump(pump_);
}

InputDevice& ScriptedInput::AddDevice(std::string_view layout) {
    std::unique_ptr<InputDevice> device = InputDevice::Create(layout, "Scripted" + std::string(layout));
    if (!device) {
        Log::Error("[ScriptedInput] No device has the layout \"{0}\"; a keyboard stands in", layout);
        device = InputDevice::Create("Keyboard", "Scripted" + std::string(layout));
    }
    extra_.push_back(&system_.AddDevice(std::move(device)));
    return *extra_.back();
}

InputControl* ScriptedInput::Control(std::string_view text) const {
    std::string error;
    std::optional<ControlPath> path = ControlPath::Parse(text, error);
    if (path) {
        std::vector<InputDevice*> devices{keyboard_, mouse_, pad_, touchscreen_};
        devices.insert(devices.end(), extra_.begin(), extra_.end());
        // The four built-in devices are searched first, then the extra ones in the order they were
        // added, and the first match wins. To drive a second pad whose paths the first one also
        // matches, pass the control itself to Set.
        for (InputDevice* device : devices) {
            if (!path->MatchesDevice(*device)) {
                continue;
            }
            for (const auto& control : device->Controls()) {
                if (path->Matches(*control)) {
                    return control.get();
                }
            }
        }
    }
    Log::Error("[ScriptedInput] No scripted control at \"{0}\"{1}", text, error.empty() ? "" : ": " + error);
    return nullptr;
}

void ScriptedInput::Set(std::string_view path, float value) {
    if (InputControl* control = Control(path)) {
        system_.QueueValue(*control, InputValue::Float(value));
    }
}

void ScriptedInput::Set(std::string_view path, Vector2 value) {
    if (InputControl* control = Control(path)) {
        system_.QueueValue(*control, InputValue::Vec2(value));
    }
}

void ScriptedInput::Set(InputControl& control, const InputValue& value) {
    system_.QueueValue(control, value);
}

void ScriptedInput::MovePointer(Vector2 pixels) {
    Set("<Mouse>/position", pixels);
}

void ScriptedInput::Click(Vector2 pixels) {
    MovePointer(pixels);
    Press("<Mouse>/leftButton");
    // Counted from the frame in which the press applies, so the two never share a frame. Called
    // between frames at count 10, the press applies in 11 and the release in 12; called from a
    // step in frame 10, they fall in 10 and 11.
    At(ApplyFrame() + 1, [](ScriptedInput& s) { s.Release("<Mouse>/leftButton"); });
}

void ScriptedInput::Drag(Vector2 from, Vector2 to, int frames) {
    MovePointer(from);
    Press("<Mouse>/leftButton");
    // At least one step is needed, because the last step also releases the button.
    const int steps = std::max(1, frames);
    for (int i = 1; i <= steps; ++i) {
        // A drag from (0, 0) to (100, 0) over 4 frames whose press applies in frame 11 moves to x
        // = 25, 50, 75 and 100 in frames 12 to 15, and releases in frame 15 after the final move.
        const Vector2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        At(ApplyFrame() + static_cast<std::uint64_t>(i), [at, i, steps](ScriptedInput& s) {
            s.MovePointer(at);
            if (i == steps) {
                s.Release("<Mouse>/leftButton");
            }
        });
    }
}

void ScriptedInput::Touch(int finger, Vector2 pixels) {
    const std::string touch = "<Touchscreen>/touch" + std::to_string(finger);
    Set(touch + "/position", pixels);
    Press(touch + "/press");
}

void ScriptedInput::ReleaseTouch(int finger) {
    Release("<Touchscreen>/touch" + std::to_string(finger) + "/press");
}

void ScriptedInput::TypeText(std::string text) {
    system_.QueueText(std::move(text));
}

void ScriptedInput::SetAppFocus(bool focused) {
    system_.QueueAppFocus(focused);
}

std::uint64_t ScriptedInput::Frame() const {
    return system_.GetWorld().GetClock().FrameCount();
}

std::uint64_t ScriptedInput::ApplyFrame() const {
    // Inside phase 1 (a step of this script) a change still applies in this frame.
    const bool inInput = system_.GetWorld().Phase() == FramePhase::Input;
    return inInput ? Frame() : Frame() + 1;
}

void ScriptedInput::At(std::uint64_t frame, std::function<void(ScriptedInput&)> step) {
    steps_.push_back(Step{frame, std::move(step)});
}

void ScriptedInput::RunDueSteps() {
    const std::uint64_t now = Frame();
    // Due steps are moved out before any runs, because a step may call At, and growing steps_
    // during the walk would invalidate the iterator. A step added that way waits for the next pump
    // run, even if its frame has already been reached.
    std::vector<Step> due;
    for (auto it = steps_.begin(); it != steps_.end();) {
        if (it->frame <= now) {
            due.push_back(std::move(*it));
            it = steps_.erase(it);
        } else {
            ++it;
        }
    }
    for (Step& step : due) {
        step.fn(*this);
    }
}

} // namespace Engine
