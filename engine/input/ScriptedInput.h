#pragma once
/// Scripted devices for tests and headless runs: a keyboard, a mouse, a pad and a touchscreen
/// held by player 0, driven by control path. Changes are queued and apply in phase 1 of the
/// next frame (of this frame when made from an `At` step), through the same scheme switch,
/// bindings and dispatch as real devices.
///
///     Engine::ScriptedInput keys(input);
///     keys.Press("<Keyboard>/s");      // reported in the next frame
///     keys.Set("<Gamepad>/leftStick", {1.0f, 0.0f});
///     keys.At(frame + 10, [](Engine::ScriptedInput& k) { k.Release("<Keyboard>/s"); });
///
/// Destroy it before its input system.

#include "engine/core/MathTypes.h"
#include "engine/input/InputValue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InputControl;
class InputDevice;
class InputSystem;

class ScriptedInput {
public:
    /// `padLayout`: "Gamepad" or "XInputController".
    explicit ScriptedInput(InputSystem& system, std::string_view padLayout = "Gamepad");
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    InputDevice& Keyboard() const { return *keyboard_; }
    InputDevice& Mouse() const { return *mouse_; }
    InputDevice& Pad() const { return *pad_; }
    InputDevice& Touchscreen() const { return *touchscreen_; }
    /// One more scripted device ("Joystick", a second pad for another player); first in path
    /// lookups only where the others do not match.
    InputDevice& AddDevice(std::string_view layout);

    /// The control of a scripted device at `path` ("<Keyboard>/s", "<Gamepad>/leftStick/up");
    /// a path that names none fails the test's expectations loudly (logged error, null).
    InputControl* Control(std::string_view path) const;

    void Press(std::string_view path) { Set(path, 1.0f); }
    void Release(std::string_view path) { Set(path, 0.0f); }
    void Set(std::string_view path, float value);
    void Set(std::string_view path, Vector2 value);
    void Set(InputControl& control, const InputValue& value);

    /// The mouse pointer, in pixels from the bottom-left corner.
    void MovePointer(Vector2 pixels);
    /// Moves there and presses the left button now; releases it one frame later.
    void Click(Vector2 pixels);
    /// Presses at `from`, moves in `frames` equal steps to `to` (one per frame), releases there.
    void Drag(Vector2 from, Vector2 to, int frames);
    /// Finger `finger` (0–9) down or moved to `pixels`; `ReleaseTouch` lifts it.
    void Touch(int finger, Vector2 pixels);
    void ReleaseTouch(int finger);
    void TypeText(std::string text);
    void SetAppFocus(bool focused);

    /// Runs `step` in phase 1 of frame `frame` (the clock's frame count), before that frame's
    /// events apply; a frame already reached runs in the next phase 1. Steps of one frame run in
    /// the order they were added.
    void At(std::uint64_t frame, std::function<void(ScriptedInput&)> step);
    /// Frame count of the world's clock (the frame being run, inside phase 1).
    std::uint64_t Frame() const;

private:
    struct Step {
        std::uint64_t frame;
        std::function<void(ScriptedInput&)> fn;
    };
    void RunDueSteps();
    /// The frame in which a change queued now applies.
    std::uint64_t ApplyFrame() const;

    InputSystem& system_;
    InputDevice* keyboard_ = nullptr;
    InputDevice* mouse_ = nullptr;
    InputDevice* pad_ = nullptr;
    InputDevice* touchscreen_ = nullptr;
    std::vector<InputDevice*> extra_;
    std::vector<Step> steps_;
    int pump_ = -1;
};

} // namespace Engine
