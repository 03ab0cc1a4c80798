#pragma once
/// The input module of one world: devices, the event queue, and the joined players.
///
/// Device changes are queued (by the platform's devices, the scripted devices of tests and the
/// on-screen controls) and applied in phase 1 of the frame, in queue order. For each change the
/// players paired with the device switch their control scheme when needed, then every action of
/// their current map that the change touches reports "performed" synchronously. Initial state
/// checks of newly enabled maps run first in that phase.
///
/// Player 0 joins when the system is made, holding every device no other player holds; up to
/// four players join in join order. Players and their actions live as long as the system, which
/// the application makes once at start-up, before any scene loads. `InputSystem::Active()` is
/// the most recently made system that is still alive; destroy a system before its world.
/// Main thread only.

#include "engine/core/Callback.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputDevice.h"
#include "engine/input/PlayerInput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class World;

class InputSystem {
public:
    static constexpr int MAX_PLAYERS = 4;
    static constexpr const char* DEFAULT_ASSET_PATH = "Input/engine";

    struct Options {
        /// Loaded through the resource store when `asset` is null.
        std::string assetPath = DEFAULT_ASSET_PATH;
        std::shared_ptr<const InputActionAsset> asset;
    };

    /// Loads the asset (a failed load is logged by the store; the players then have no maps),
    /// joins player 0 and hooks phase 1 of `world`.
    explicit InputSystem(World& world);
    InputSystem(World& world, Options options);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Active();

    World& GetWorld() const { return world_; }
    /// Null when it failed to load.
    const std::shared_ptr<const InputActionAsset>& Asset() const { return asset_; }

    // Devices --------------------------------------------------------------------------------
    /// Takes the device and gives it an id. Player 0 holds it unless `JoinPlayer` pairs it.
    InputDevice& AddDevice(std::unique_ptr<InputDevice> device);
    /// Queues the removal: in phase 1 the device's actuated controls return to rest (reported
    /// like any release), then the device and its controls are gone.
    void RemoveDevice(InputDevice& device);
    InputDevice* FindDevice(int id) const;
    /// In the order they were added.
    std::vector<InputDevice*> Devices() const;
    /// The on-screen device of `layout` ("Keyboard", "XInputController", ...), made on first use.
    InputDevice* OnScreenDevice(std::string_view layout);
    /// The control of an on-screen device named by `path` ("<Keyboard>/q",
    /// "<XInputController>/leftStick"); null, with an error logged once, when there is none.
    InputControl* OnScreenControl(std::string_view path);

    // Events ---------------------------------------------------------------------------------
    /// Applied in phase 1 of this frame when queued before it, else of the next frame.
    void QueueValue(InputControl& control, const InputValue& value);
    void QueueText(std::string text);
    void QueueAppFocus(bool focused);
    /// Runs at the start of every phase-1 update, before the queue is applied: the windowed
    /// run pumps the platform's events here, the scripted devices play their scripts.
    int AddEventPump(std::function<void()> pump);
    void RemoveEventPump(int id);
    using TextCallback = Callback<void(const std::string&)>;
    /// Typed text, for input fields.
    void AddTextListener(TextCallback callback);
    void RemoveTextListener(const TextCallback& callback);

    // Players --------------------------------------------------------------------------------
    int PlayerCount() const { return static_cast<int>(players_.size()); }
    /// Null when `index` is not a joined player's.
    PlayerInput* Player(int index) const;
    /// A handle that reads empty once this system is gone.
    std::weak_ptr<PlayerInput> PlayerRef(int index) const;
    /// Joins the next player with `devices` (taken from whoever held them); null, with a warning,
    /// when four players have joined.
    PlayerInput* JoinPlayer(const std::vector<InputDevice*>& devices);
    /// The player holding `device`.
    int OwnerOf(const InputDevice& device) const;

    /// A copy of player 0's map `name` that stays enabled whatever map the players use: the UI
    /// pointer module reads "Point", "Click" and the rest from it, so pointers work while the
    /// match map is current. Its actions report after player 0's own for every change of player
    /// 0's devices, through every binding whatever the current scheme (so a finger lifted after
    /// a key press switched the scheme still reports its release); subscribers to the players'
    /// actions never see these reports. Made on the first call; null when the asset lacks the map.
    InputActionMap* AlwaysOnMap(std::string_view name);

    /// Phase 1 of the frame (hooked in the constructor).
    void Update();
    /// Bumped whenever devices or pairings change; players re-resolve their bindings then.
    std::uint64_t DeviceVersion() const { return deviceVersion_; }

private:
    struct Event {
        enum class Kind { Value, RemoveDevice, Text, Focus };
        Kind kind = Kind::Value;
        int device = 0;
        int control = 0;
        InputValue value;
        std::string text;
        bool focused = false;
    };
    struct Pump {
        int id;
        std::function<void()> fn;
    };
    struct Slot {
        std::unique_ptr<InputDevice> device;
        int owner = 0;
    };

    void Apply(InputDevice& device, InputControl& control, const InputValue& value);
    void EraseDevice(int id);
    void ResolveAlwaysOn();
    Slot* FindSlot(int id);

    World& world_;
    std::shared_ptr<const InputActionAsset> asset_;
    std::vector<Slot> devices_;
    std::vector<std::shared_ptr<PlayerInput>> players_;
    std::vector<Event> queue_;
    std::unique_ptr<InputActions> alwaysOnActions_;
    std::vector<InputActionMap*> alwaysOn_;
    std::uint64_t alwaysOnVersion_ = 0;
    std::vector<Pump> pumps_;
    std::vector<TextCallback> textListeners_;
    std::vector<std::pair<int, int>> pendingResets_; // delta controls (device, control) to zero
    std::vector<std::string> onScreenErrors_;
    int nextDeviceId_ = 1;
    int nextPumpId_ = 1;
    int stageHook_ = -1;
    std::uint64_t deviceVersion_ = 1;
    InputSystem* previousActive_ = nullptr;
    bool updating_ = false;
};

} // namespace Engine
