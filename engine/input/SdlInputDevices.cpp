/*
 * Turns SDL events into control values queued on the input system. HandleEvent is the entry point:
 * it finds the device an event belongs to, maps SDL's code to a control name, looks the control up
 * on that device and queues the new value. Device-added events open an SDL handle and file it in
 * pads_ under its joystick instance id, and later button, axis and removal events are matched
 * through that id. Controllers and plain joysticks share this map and are told apart by which
 * handle is set. Touchscreens are created by their first finger event.
 */
#include "engine/input/SdlInputDevices.h"

#include "engine/core/Log.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace Engine {

namespace {

constexpr float AXIS_SCALE = 32767.0f;
constexpr int TOUCH_SLOTS = 10;
// Joystick buttons with an index of 16 or above are ignored, so the highest name built is
// "button16".
constexpr int JOYSTICK_BUTTONS = 16;

/// The keyboard control at `code`, or null for keys the layout leaves out.
const char* KeyName(SDL_Scancode code) {
    // The tables are static because callers receive a bare c_str() pointer, which must outlive the
    // call. Each is built once, on first use.
    static const std::array<std::string, 26> letters = [] {
        std::array<std::string, 26> out;
        for (int i = 0; i < 26; ++i) {
            out[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('a' + i));
        }
        return out;
    }();
    static const std::array<std::string, 12> functions = [] {
        std::array<std::string, 12> out;
        for (int i = 0; i < 12; ++i) {
            out[static_cast<std::size_t>(i)] = "f" + std::to_string(i + 1);
        }
        return out;
    }();
    static const std::array<std::string, 10> digits = [] {
        std::array<std::string, 10> out;
        for (int i = 0; i < 10; ++i) {
            out[static_cast<std::size_t>(i)] = "digit" + std::to_string(i);
        }
        return out;
    }();
    // The range tests rely on SDL numbering these keys consecutively. Scancodes denote physical
    // positions, so "a" is the key where a US keyboard has A, whatever layout the user has chosen.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return letters[static_cast<std::size_t>(code - SDL_SCANCODE_A)].c_str();
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return functions[static_cast<std::size_t>(code - SDL_SCANCODE_F1)].c_str();
    }
    // SDL places 0 after 9, so only 1 to 9 can be computed: SDL_SCANCODE_3 gives index 2 + 1 = 3,
    // "digit3". The zero key is named in the switch below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return digits[static_cast<std::size_t>(code - SDL_SCANCODE_1 + 1)].c_str();
    }
    switch (code) {
    case SDL_SCANCODE_0:
        return "digit0";
    case SDL_SCANCODE_UP:
        return "upArrow";
    case SDL_SCANCODE_DOWN:
        return "downArrow";
    case SDL_SCANCODE_LEFT:
        return "leftArrow";
    case SDL_SCANCODE_RIGHT:
        return "rightArrow";
    case SDL_SCANCODE_LSHIFT:
        return "leftShift";
    case SDL_SCANCODE_RSHIFT:
        return "rightShift";
    case SDL_SCANCODE_LCTRL:
        return "leftCtrl";
    case SDL_SCANCODE_RCTRL:
        return "rightCtrl";
    case SDL_SCANCODE_LALT:
        return "leftAlt";
    case SDL_SCANCODE_RALT:
        return "rightAlt";
    case SDL_SCANCODE_SPACE:
        return "space";
    // Both enter keys drive the same control.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return "enter";
    case SDL_SCANCODE_ESCAPE:
        return "escape";
    case SDL_SCANCODE_TAB:
        return "tab";
    case SDL_SCANCODE_BACKSPACE:
        return "backspace";
    // A null name makes the queue helper in HandleEvent drop the event.
    default:
        return nullptr;
    }
}

// Names the face buttons by position rather than by letter, so A becomes "buttonSouth". Buttons
// not listed give null, which drops the event as an unknown key does.
const char* ButtonName(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "buttonSouth";
    case SDL_CONTROLLER_BUTTON_B:
        return "buttonEast";
    case SDL_CONTROLLER_BUTTON_X:
        return "buttonWest";
    case SDL_CONTROLLER_BUTTON_Y:
        return "buttonNorth";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "select";
    case SDL_CONTROLLER_BUTTON_START:
        return "start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return "leftStickPress";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return "rightStickPress";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return "leftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "rightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "dpad/up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "dpad/down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "dpad/left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "dpad/right";
    default:
        return nullptr;
    }
}

// Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, and the clamp
// brings it back into range.
float Axis(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / AXIS_SCALE, -1.0f, 1.0f);
}

/// SDL's y grows downwards; a stick's grows upwards.
Vector2 Stick(float x, float y) {
    Vector2 v(x, -y);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The dead zone is tested on the length, not per axis, so a slow diagonal push isn't snapped
    // to an axis. Returning here also keeps a zero length out of the division below.
    if (length < SdlInputDevices::STICK_DEADZONE) {
        return Vector2(0.0f);
    }
    // Rescaling from the edge of the dead zone avoids a jump when the stick leaves it. A length of
    // 0.525 gives (0.525 - 0.125) / 0.8 = 0.5, and the direction is kept. A corner reading of
    // length 1.41 is capped to 1.
    const float scaled = std::min(1.0f, (length - SdlInputDevices::STICK_DEADZONE) /
                                            (SdlInputDevices::STICK_MAX - SdlInputDevices::STICK_DEADZONE));
    return v * (scaled / length);
}

// The hat value is a bit mask, so right and up together give (1, 1), which is not normalised. Up
// is already positive here and needs no flip, unlike a stick's y.
Vector2 Hat(Uint8 hat) {
    return Vector2((hat & SDL_HAT_RIGHT ? 1.0f : 0.0f) - (hat & SDL_HAT_LEFT ? 1.0f : 0.0f),
                   (hat & SDL_HAT_UP ? 1.0f : 0.0f) - (hat & SDL_HAT_DOWN ? 1.0f : 0.0f));
}

} // namespace

// One opened pad. Exactly one of the two SDL handles is set, and a non-null controller is what
// marks it as a controller elsewhere.
struct SdlInputDevices::Pad {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr; // a joystick without a controller mapping
    // Must be removed from the input system before the Pad is destroyed, as the destructor closes
    // only the SDL handle.
    InputDevice* device = nullptr;
    // SDL reports one axis per event while a stick control takes both, so the last value of the
    // other axis is kept here.
    float axes[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // left x, left y, right x, right y

    ~Pad() {
        if (controller != nullptr) {
            SDL_GameControllerClose(controller);
        } else if (joystick != nullptr) {
            SDL_JoystickClose(joystick);
        }
    }
};

// Ties SDL's finger ids to fixed slots, so that a finger keeps its "touchN" controls from down to
// up. An entry in fingers counts only while the same entry in used is true, so no id has to be
// reserved to mean empty.
struct SdlInputDevices::Touch {
    InputDevice* device = nullptr;
    std::array<long long, TOUCH_SLOTS> fingers{};
    std::array<bool, TOUCH_SLOTS> used{};
};

SdlInputDevices::SdlInputDevices(InputSystem& system) : system_(system) {
    // Failure isn't fatal: the keyboard and mouse are still added below, and the flag stays false
    // so that the destructor doesn't stop what was never started.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0) {
        subsystemsStarted_ = true;
    } else {
        Log::Warning("[Input] No game controllers: {0}", SDL_GetError());
    }
    keyboard_ = &system_.AddDevice(InputDevice::Create("Keyboard"));
    mouse_ = &system_.AddDevice(InputDevice::Create("Mouse"));
}

// Devices are removed first, while the Pad and Touch entries that point to them still exist.
SdlInputDevices::~SdlInputDevices() {
    for (auto& [id, pad] : pads_) {
        system_.RemoveDevice(*pad->device);
    }
    for (auto& [id, touch] : touchscreens_) {
        system_.RemoveDevice(*touch->device);
    }
    system_.RemoveDevice(*keyboard_);
    system_.RemoveDevice(*mouse_);
    // Closes the SDL handles now. Left to the member's own destruction, they would be closed after
    // the subsystem had already quit.
    pads_.clear();
    // SDL counts starts and stops per subsystem, so this call must balance the successful one in
    // the constructor.
    if (subsystemsStarted_) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }
}

void SdlInputDevices::AddController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning("[Input] A game controller could not be opened: {0}", SDL_GetError());
        return;
    }
    // The device index serves only for opening. Later events carry the instance id, so that is the
    // key.
    const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL returns the same handle, with its reference count raised, for a device that is already
    // open. Closing it gives back only this extra reference and leaves the existing Pad's handle
    // open.
    if (pads_.contains(instance)) {
        SDL_GameControllerClose(controller);
        return;
    }
    const SDL_GameControllerType type = SDL_GameControllerGetType(controller);
    // Only these two controller types get the XInput layout; each other type becomes a "Gamepad".
    const bool xinput = type == SDL_CONTROLLER_TYPE_XBOX360 || type == SDL_CONTROLLER_TYPE_XBOXONE;
    const char* name = SDL_GameControllerName(controller);
    auto pad = std::make_unique<Pad>();
    pad->controller = controller;
    pad->device = &system_.AddDevice(
        InputDevice::Create(xinput ? "XInputController" : "Gamepad", name != nullptr ? name : ""));
    Log::Info("[Input] {0} connected as {1}", pad->device->DisplayName(), pad->device->Layout());
    pads_[instance] = std::move(pad);
}

void SdlInputDevices::AddJoystick(int deviceIndex) {
    // SDL announces a controller as a joystick too. Without this test one pad could be taken up
    // through both events.
    if (SDL_IsGameController(deviceIndex)) {
        return; // arrives as a controller
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (joystick == nullptr) {
        return;
    }
    const int instance = SDL_JoystickInstanceID(joystick);
    if (pads_.contains(instance)) {
        SDL_JoystickClose(joystick);
        return;
    }
    const char* name = SDL_JoystickName(joystick);
    auto pad = std::make_unique<Pad>();
    pad->joystick = joystick;
    pad->device = &system_.AddDevice(InputDevice::Create("Joystick", name != nullptr ? name : ""));
    Log::Info("[Input] {0} connected as Joystick", pad->device->DisplayName());
    pads_[instance] = std::move(pad);
}

// Handles both kinds of pad. The name is logged and the device removed before the erase, which
// destroys the Pad and closes its handle. An unknown id is ignored, so a repeated removal does
// nothing.
void SdlInputDevices::RemoveJoystick(int instanceId) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) {
        return;
    }
    Log::Info("[Input] {0} disconnected", it->second->device->DisplayName());
    system_.RemoveDevice(*it->second->device);
    pads_.erase(it);
}

// Creates the touchscreen when its id is first seen. The entry then stays until the destructor,
// even with no finger down.
SdlInputDevices::Touch& SdlInputDevices::TouchscreenOf(long long touchId) {
    auto it = touchscreens_.find(touchId);
    if (it == touchscreens_.end()) {
        auto touch = std::make_unique<Touch>();
        touch->device = &system_.AddDevice(InputDevice::Create("Touchscreen"));
        it = touchscreens_.emplace(touchId, std::move(touch)).first;
    }
    return *it->second;
}

// Queues a position with its origin at the bottom left of the window, whereas SDL measures y from
// the top. In a 1280 by 720 window a mouse y of 100 becomes 620, and a normalised finger at (0.5,
// 0.25) becomes (640, 540).
void SdlInputDevices::SetPointer(InputDevice& device, const char* control, float x, float y,
                                 unsigned windowId, bool normalised) {
    int width = 0;
    int height = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        SDL_GetWindowSize(window, &width, &height);
    }
    Vector2 position = normalised
                           ? Vector2(x * static_cast<float>(width), (1.0f - y) * static_cast<float>(height))
                           : Vector2(x, static_cast<float>(height) - y);
    if (InputControl* c = device.FindControl(control)) {
        system_.QueueValue(*c, InputValue::Vec2(position));
    }
}

bool SdlInputDevices::HandleEvent(const SDL_Event& e) {
    // Accepts a null control name so that results of KeyName and ButtonName can be passed in
    // unchecked. A control the device lacks is skipped as well.
    auto queue = [this](InputDevice* device, const char* control, const InputValue& value) {
        if (device == nullptr || control == nullptr) {
            return;
        }
        if (InputControl* c = device->FindControl(control)) {
            system_.QueueValue(*c, value);
        }
    };
    // Finds a pad only if it is of the wanted kind. SDL also sends raw joystick events for an
    // opened controller, under the same id, and the kind test keeps those from being handled a
    // second time.
    auto padOf = [this](SDL_JoystickID id, bool controller) -> Pad* {
        auto it = pads_.find(id);
        if (it == pads_.end() || (it->second->controller != nullptr) != controller) {
            return nullptr;
        }
        return it->second.get();
    };

    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key makes the system send repeated key-down events. Only real changes are queued,
        // but the repeats still count as handled.
        if (e.key.repeat == 0) {
            queue(keyboard_, KeyName(e.key.keysym.scancode),
                  InputValue::Float(e.type == SDL_KEYDOWN ? 1.0f : 0.0f));
        }
        return true;
    case SDL_TEXTINPUT:
        // Text comes separately from key events because it reflects the keyboard layout and
        // composed characters, which scancodes don't.
        system_.QueueText(e.text.text);
        return true;
    case SDL_MOUSEMOTION:
        // SDL can synthesise mouse events from touches. They are dropped here, as the finger
        // events already report the same contact.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            SetPointer(*mouse_, "position", static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                       e.motion.windowID, false);
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) {
            return true;
        }
        const char* button = e.button.button == SDL_BUTTON_LEFT     ? "leftButton"
                             : e.button.button == SDL_BUTTON_MIDDLE ? "middleButton"
                             : e.button.button == SDL_BUTTON_RIGHT  ? "rightButton"
                                                                    : nullptr;
        // The position is queued ahead of the button, so the press follows the place where it
        // happened. Other mouse buttons leave the name null and update only the position.
        SetPointer(*mouse_, "position", static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                   e.button.windowID, false);
        queue(mouse_, button, InputValue::Float(e.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f));
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) {
            return true;
        }
        // With flipped ("natural") scrolling SDL reports the values negated, and multiplying by -1
        // restores the usual sign.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        queue(mouse_, "scroll", InputValue::Vec2(Vector2(e.wheel.preciseX, e.wheel.preciseY) * flip));
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The reverse case: touches synthesised from the mouse, which the mouse events cover.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            return true;
        }
        Touch& touch = TouchscreenOf(e.tfinger.touchId);
        int slot = -1;
        for (int i = 0; i < TOUCH_SLOTS; ++i) {
            if (touch.used[static_cast<std::size_t>(i)] &&
                touch.fingers[static_cast<std::size_t>(i)] == e.tfinger.fingerId) {
                slot = i;
            }
        }
        // Only a finger going down may claim a slot, and it takes the lowest free one. If touch0
        // lifts while touch1 stays down, the next finger becomes touch0 and the other keeps its
        // name.
        if (slot < 0 && e.type == SDL_FINGERDOWN) {
            for (int i = 0; i < TOUCH_SLOTS && slot < 0; ++i) {
                if (!touch.used[static_cast<std::size_t>(i)]) {
                    slot = i;
                    touch.used[static_cast<std::size_t>(i)] = true;
                    touch.fingers[static_cast<std::size_t>(i)] = e.tfinger.fingerId;
                }
            }
        }
        if (slot < 0) {
            return true; // more fingers than slots, or a finger that went down before we knew it
        }
        const std::string prefix = "touch" + std::to_string(slot);
        SetPointer(*touch.device, (prefix + "/position").c_str(), e.tfinger.x, e.tfinger.y,
                   e.tfinger.windowID, true);
        // Motion changes only the position. Down and up also queue the press, after the position.
        if (e.type != SDL_FINGERMOTION) {
            queue(touch.device, (prefix + "/press").c_str(),
                  InputValue::Float(e.type == SDL_FINGERDOWN ? 1.0f : 0.0f));
        }
        if (e.type == SDL_FINGERUP) {
            touch.used[static_cast<std::size_t>(slot)] = false;
        }
        return true;
    }
    // In added events `which` is a device index; in removed events it is an instance id. The two
    // must not be interchanged.
    case SDL_CONTROLLERDEVICEADDED:
        AddController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemoveJoystick(e.cdevice.which);
        return true;
    case SDL_JOYDEVICEADDED:
        AddJoystick(e.jdevice.which);
        return true;
    case SDL_JOYDEVICEREMOVED: {
        auto it = pads_.find(e.jdevice.which);
        // A controller's joystick removal is left to its own controller event, so this branch
        // takes only plain joysticks.
        if (it != pads_.end() && it->second->controller == nullptr) {
            RemoveJoystick(e.jdevice.which);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* pad = padOf(e.cbutton.which, true)) {
            queue(pad->device, ButtonName(e.cbutton.button),
                  InputValue::Float(e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f));
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = padOf(e.caxis.which, true)) {
            const float v = Axis(e.caxis.value);
            switch (e.caxis.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX:
            case SDL_CONTROLLER_AXIS_LEFTY:
            case SDL_CONTROLLER_AXIS_RIGHTX:
            case SDL_CONTROLLER_AXIS_RIGHTY: {
                // SDL numbers these four axes 0 to 3 in the order of the array. A right y event
                // stores axes[3], then base 2 passes axes[2] and axes[3] as the stick.
                pad->axes[e.caxis.axis] = v;
                const bool left = e.caxis.axis <= SDL_CONTROLLER_AXIS_LEFTY;
                const int base = left ? 0 : 2;
                queue(pad->device, left ? "leftStick" : "rightStick",
                      InputValue::Vec2(Stick(pad->axes[base], pad->axes[base + 1])));
                break;
            }
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                // Triggers rest at 0 and have no dead zone applied; the max keeps a negative
                // reading out.
                queue(pad->device, "leftTrigger", InputValue::Float(std::max(0.0f, v)));
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                queue(pad->device, "rightTrigger", InputValue::Float(std::max(0.0f, v)));
                break;
            default:
                break;
            }
        }
        return true;
    case SDL_JOYAXISMOTION:
        // Only the first two axes form the stick, and the bound also keeps the index inside axes.
        if (Pad* pad = padOf(e.jaxis.which, false); pad != nullptr && e.jaxis.axis < 2) {
            pad->axes[e.jaxis.axis] = Axis(e.jaxis.value);
            queue(pad->device, "stick", InputValue::Vec2(Stick(pad->axes[0], pad->axes[1])));
        }
        return true;
    case SDL_JOYHATMOTION:
        if (Pad* pad = padOf(e.jhat.which, false); pad != nullptr && e.jhat.hat == 0) {
            queue(pad->device, "hat", InputValue::Vec2(Hat(e.jhat.value)));
        }
        return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (Pad* pad = padOf(e.jbutton.which, false); pad != nullptr && e.jbutton.button < JOYSTICK_BUTTONS) {
            // Names count from one, with the first button called "trigger": index 1 gives
            // "button2", index 15 "button16".
            const std::string name =
                e.jbutton.button == 0 ? "trigger" : "button" + std::to_string(e.jbutton.button + 1);
            queue(pad->device, name.c_str(), InputValue::Float(e.type == SDL_JOYBUTTONDOWN ? 1.0f : 0.0f));
        }
        return true;
    default:
        return false;
    }
}

} // namespace Engine
