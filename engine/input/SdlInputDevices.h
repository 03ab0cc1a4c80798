#pragma once
/// The platform's devices in a windowed run: SDL's keyboard, mouse, game controllers (through
/// SDL's controller mapping; XInput-class pads as "XInputController", others as "Gamepad"),
/// other joysticks and touchscreens. The platform's event pump hands every SDL event here; the
/// changes reach the input system's queue and are dispatched in the same phase 1.
///
/// For the platform layer only: the game never sees SDL.

#include <memory>
#include <unordered_map>

union SDL_Event;

namespace Engine {

class InputDevice;
class InputSystem;

class SdlInputDevices {
public:
    /// Sticks read 0 inside this radius and 1 beyond `STICK_MAX`, rescaled between, so that
    /// the drift of a resting stick neither moves a player nor switches the control scheme.
    static constexpr float STICK_DEADZONE = 0.125f;
    static constexpr float STICK_MAX = 0.925f;

    /// Starts SDL's joystick and controller subsystems and adds the keyboard and the mouse.
    /// Controllers already plugged in arrive as device-added events on the next pump.
    explicit SdlInputDevices(InputSystem& system);
    /// Removes its devices and stops the subsystems it started.
    ~SdlInputDevices();
    SdlInputDevices(const SdlInputDevices&) = delete;
    SdlInputDevices& operator=(const SdlInputDevices&) = delete;

    /// Translates one event; false when it is not an input event.
    bool HandleEvent(const SDL_Event& event);

private:
    struct Pad;
    struct Touch;

    void AddController(int deviceIndex);
    void AddJoystick(int deviceIndex);
    void RemoveJoystick(int instanceId);
    Touch& TouchscreenOf(long long touchId);
    void SetPointer(InputDevice& device, const char* control, float x, float y, unsigned windowId,
                    bool normalised);

    InputSystem& system_;
    InputDevice* keyboard_ = nullptr;
    InputDevice* mouse_ = nullptr;
    std::unordered_map<int, std::unique_ptr<Pad>> pads_; // by SDL joystick instance id
    std::unordered_map<long long, std::unique_ptr<Touch>> touchscreens_;
    bool subsystemsStarted_ = false;
};

} // namespace Engine
