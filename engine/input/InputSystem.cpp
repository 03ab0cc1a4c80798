/*
 * Collects device values, removals, text and focus changes in a queue and applies them in one
 * batch per update. The Queue methods and RemoveDevice() only append; Update() takes the queue,
 * finds each event's device by id and passes values to Apply(). That writes the control and
 * reports what changed to the player owning the device, then to the always-on maps when the owner
 * is player 0. Changes to devices and pairings bump one shared version number, which tells
 * ResolveAlwaysOn() when its bindings are out of date.
 */
#include "engine/input/InputSystem.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ControlPath.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

InputSystem*& ActiveSlot() {
    static InputSystem* active = nullptr;
    return active;
}

bool IsFinite(const InputValue& value) {
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(value.data[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

InputSystem::InputSystem(World& world) : InputSystem(world, Options{}) {}

InputSystem::InputSystem(World& world, Options options) : world_(world), asset_(std::move(options.asset)) {
    // A ready-made asset wins over the path; with neither, asset_ stays null and the players get
    // no maps.
    if (!asset_ && !options.assetPath.empty()) {
        asset_ = ResourceStore::Get<InputActionAsset>(options.assetPath);
    }
    previousActive_ = ActiveSlot();
    ActiveSlot() = this;
    players_.push_back(std::make_shared<PlayerInput>(*this, 0, asset_));
    // Hooked last, because Update() needs player 0 in place. The hook captures this, so the
    // destructor takes it off before anything else.
    stageHook_ = world_.AddStageHook(World::Stage::Input, [this] { Update(); });
}

InputSystem::~InputSystem() {
    world_.RemoveStageHook(stageHook_);
    if (ActiveSlot() == this) {
        ActiveSlot() = previousActive_;
    }
}

InputSystem* InputSystem::Active() {
    return ActiveSlot();
}

// Devices ----------------------------------------------------------------------------------------

InputDevice& InputSystem::AddDevice(std::unique_ptr<InputDevice> device) {
    device->id_ = nextDeviceId_++;
    if (asset_) {
        device->pressThreshold_ = asset_->pressThreshold;
    }
    devices_.push_back(Slot{std::move(device), 0});
    ++deviceVersion_;
    for (const auto& player : players_) {
        player->EnsureResolved();
    }
    return *devices_.back().device;
}

// The event carries the id and not a pointer: values queued earlier still apply, later ones find
// no device and are dropped, and a second removal of the same device does nothing.
void InputSystem::RemoveDevice(InputDevice& device) {
    Event e;
    e.kind = Event::Kind::RemoveDevice;
    e.device = device.Id();
    queue_.push_back(std::move(e));
}

InputSystem::Slot* InputSystem::FindSlot(int id) {
    for (Slot& slot : devices_) {
        if (slot.device->Id() == id) {
            return &slot;
        }
    }
    return nullptr;
}

InputDevice* InputSystem::FindDevice(int id) const {
    for (const Slot& slot : devices_) {
        if (slot.device->Id() == id) {
            return slot.device.get();
        }
    }
    return nullptr;
}

std::vector<InputDevice*> InputSystem::Devices() const {
    std::vector<InputDevice*> out;
    out.reserve(devices_.size());
    for (const Slot& slot : devices_) {
        out.push_back(slot.device.get());
    }
    return out;
}

int InputSystem::OwnerOf(const InputDevice& device) const {
    for (const Slot& slot : devices_) {
        if (slot.device.get() == &device) {
            return slot.owner;
        }
    }
    // The device is not in this system; Apply() then finds no player to report to.
    return -1;
}

InputDevice* InputSystem::OnScreenDevice(std::string_view layout) {
    for (const Slot& slot : devices_) {
        // IsLayout() also accepts a base layout, so an existing on-screen XInputController serves
        // a request for "Gamepad" and no second pad is made.
        if (slot.device->IsOnScreen() && slot.device->IsLayout(layout)) {
            return slot.device.get();
        }
    }
    std::unique_ptr<InputDevice> made = InputDevice::Create(layout, "OnScreen" + std::string(layout), true);
    if (!made) {
        return nullptr;
    }
    return &AddDevice(std::move(made));
}

InputControl* InputSystem::OnScreenControl(std::string_view text) {
    std::string error;
    std::optional<ControlPath> path = ControlPath::Parse(text, error);
    InputControl* found = nullptr;
    if (path && !path->Layout().empty() && !path->NamesDeviceOnly()) {
        if (InputDevice* device = OnScreenDevice(path->Layout())) {
            for (const auto& control : device->Controls()) {
                if (path->Matches(*control)) {
                    found = control.get();
                    break;
                }
            }
        }
    }
    if (found == nullptr) {
        Log::ErrorOnce("input-onscreen:" + std::string(text),
                       "[Input] No on-screen control at \"" + std::string(text) + "\"" +
                           (error.empty() ? std::string() : ": " + error));
    }
    return found;
}

// Events -----------------------------------------------------------------------------------------

void InputSystem::QueueValue(InputControl& control, const InputValue& value) {
    // A NaN in one half-axis would spread to the whole stick through the subtraction in
    // InputDevice::Apply(). A refused value is dropped and the control keeps its last one.
    if (!IsFinite(value)) {
        Log::ErrorOnce("input-nonfinite:" + control.Path(),
                       "[Input] Refused a value that is not finite for " + control.Path());
        return;
    }
    Event e;
    e.device = control.Device().Id();
    e.control = control.Index();
    e.value = value;
    queue_.push_back(std::move(e));
}

void InputSystem::QueueText(std::string text) {
    Event e;
    e.kind = Event::Kind::Text;
    e.text = std::move(text);
    queue_.push_back(std::move(e));
}

void InputSystem::QueueAppFocus(bool focused) {
    Event e;
    e.kind = Event::Kind::Focus;
    e.focused = focused;
    queue_.push_back(std::move(e));
}

int InputSystem::AddEventPump(std::function<void()> pump) {
    pumps_.push_back(Pump{nextPumpId_, std::move(pump)});
    return nextPumpId_++;
}

void InputSystem::RemoveEventPump(int id) {
    std::erase_if(pumps_, [id](const Pump& p) { return p.id == id; });
}

void InputSystem::AddTextListener(TextCallback callback) {
    textListeners_.push_back(std::move(callback));
}

void InputSystem::RemoveTextListener(const TextCallback& callback) {
    auto it = std::find(textListeners_.begin(), textListeners_.end(), callback);
    if (it != textListeners_.end()) {
        textListeners_.erase(it);
    }
}

// Players ----------------------------------------------------------------------------------------

PlayerInput* InputSystem::Player(int index) const {
    if (index < 0 || index >= PlayerCount()) {
        return nullptr;
    }
    return players_[static_cast<std::size_t>(index)].get();
}

std::weak_ptr<PlayerInput> InputSystem::PlayerRef(int index) const {
    if (index < 0 || index >= PlayerCount()) {
        return {};
    }
    return players_[static_cast<std::size_t>(index)];
}

PlayerInput* InputSystem::JoinPlayer(const std::vector<InputDevice*>& devices) {
    if (PlayerCount() >= MAX_PLAYERS) {
        Log::Warning("[Input] Maximum {0} players can join", MAX_PLAYERS);
        return nullptr;
    }
    // Read before the push, so it is the new player's index: with player 0 alone it is 1. Pointers
    // to devices that are not in this system match no slot below and are ignored.
    const int index = PlayerCount();
    players_.push_back(std::make_shared<PlayerInput>(*this, index, asset_));
    for (InputDevice* device : devices) {
        for (Slot& slot : devices_) {
            if (slot.device.get() == device) {
                slot.owner = index;
            }
        }
    }
    ++deviceVersion_;
    for (const auto& player : players_) {
        player->EnsureResolved();
    }
    return players_.back().get();
}

InputActionMap* InputSystem::AlwaysOnMap(std::string_view name) {
    for (InputActionMap* map : alwaysOn_) {
        if (map->Name() == name) {
            return map;
        }
    }
    if (!alwaysOnActions_) {
        alwaysOnActions_ = std::make_unique<InputActions>(*players_.front(), asset_);
    }
    InputActionMap* map = alwaysOnActions_->FindMap(name);
    if (map == nullptr) {
        return nullptr;
    }
    map->enabled_ = true;
    map->allBindings_ = true;
    alwaysOn_.push_back(map);
    // deviceVersion_ starts at 1 and only grows, so 0 makes ResolveAlwaysOn() run for the map just
    // added even if no device has changed since its last pass.
    alwaysOnVersion_ = 0;
    ResolveAlwaysOn();
    for (const auto& action : map->Actions()) {
        action->OnEnabled();
    }
    return map;
}

void InputSystem::ResolveAlwaysOn() {
    if (alwaysOn_.empty() || alwaysOnVersion_ == deviceVersion_) {
        return;
    }
    alwaysOnVersion_ = deviceVersion_;
    const std::vector<InputDevice*> devices = players_.front()->Devices();
    for (InputActionMap* map : alwaysOn_) {
        for (const auto& action : map->Actions()) {
            action->Resolve(devices);
        }
    }
}

// Phase 1 ----------------------------------------------------------------------------------------

void InputSystem::Apply(InputDevice& device, InputControl& control, const InputValue& value) {
    std::vector<InputControl*> changed;
    device.Apply(control, value, changed);
    if (changed.empty()) {
        return;
    }
    // True when at least one changed control is now away from zero, so a plain release gives
    // false. Rotations do not count, since even the identity is not all zeros.
    const bool actuated = std::any_of(changed.begin(), changed.end(), [](const InputControl* c) {
        return c->Type() != InputControlType::Quaternion && !c->Value().IsZero();
    });
    // Remembered by id and index, and zeroed by the next update. Without the reset, a scroll of 1
    // in two successive frames would look unchanged the second time and go unreported.
    if (control.IsDelta() && !control.Value().IsZero()) {
        pendingResets_.emplace_back(device.Id(), control.Index());
    }
    // Read once, so a callback that pairs the device with another player does not move this change
    // over to them.
    const int owner = OwnerOf(device);
    // Players never leave, so indexes stay valid while callbacks run.
    for (std::size_t i = 0; i < players_.size(); ++i) {
        if (static_cast<int>(i) == owner) {
            players_[i]->OnControlsChanged(device, changed, actuated);
        }
    }
    // After the player's own reports, so its scheme has already followed the device.
    if (owner == 0 && !alwaysOn_.empty()) {
        // The player's callbacks may have added or paired devices, so the bindings are checked
        // again before use.
        ResolveAlwaysOn();
        for (InputActionMap* map : alwaysOn_) {
            for (const auto& action : map->Actions()) {
                action->OnControlsChanged(changed);
            }
        }
    }
}

void InputSystem::EraseDevice(int id) {
    std::erase_if(devices_, [id](const Slot& slot) { return slot.device->Id() == id; });
    std::erase_if(pendingResets_, [id](const auto& reset) { return reset.first == id; });
    // The device's controls are freed by now, so the players' bindings are brought up to date at
    // once and not left to the next update.
    ++deviceVersion_;
    for (const auto& player : players_) {
        player->EnsureResolved();
    }
}

void InputSystem::Update() {
    // A callback that calls Update() leaves here, before the guard exists, so the outer run keeps
    // its flag. This also means that no device is erased while a report about it is still running.
    if (updating_) {
        return;
    }
    // Cleared however the update ends: a failing listener must not leave input off for good.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{updating_};
    updating_ = true;
    // A copy, so pumps may add or remove pumps. They run before queue_ is taken, so what they
    // queue is applied in this same update.
    const std::vector<Pump> pumps = pumps_;
    for (const Pump& pump : pumps) {
        pump.fn();
    }
    for (const auto& player : players_) {
        player->EnsureResolved();
        player->RunEnableChecks();
    }
    ResolveAlwaysOn();
    // Resets come before the queued events; the other way round they would wipe out this frame's
    // scroll.
    const std::vector<std::pair<int, int>> resets = std::exchange(pendingResets_, {});
    for (const auto& [deviceId, controlIndex] : resets) {
        if (InputDevice* device = FindDevice(deviceId)) {
            Apply(*device, *device->Controls()[static_cast<std::size_t>(controlIndex)], InputValue{});
        }
    }
    // Taking the queue fixes the batch: events queued by callbacks land in the emptied queue_ and
    // wait for the next update, so a callback that queues a new value on every report cannot keep
    // this loop running forever.
    const std::vector<Event> events = std::exchange(queue_, {});
    for (const Event& e : events) {
        switch (e.kind) {
        case Event::Kind::Value:
            if (InputDevice* device = FindDevice(e.device)) {
                Apply(*device, *device->Controls()[static_cast<std::size_t>(e.control)], e.value);
            }
            break;
        case Event::Kind::RemoveDevice:
            if (InputDevice* device = FindDevice(e.device)) {
                // Zeroing a whole stick also zeroes its halves, which the loop then skips. With up
                // and down both at 1 the whole is zero but the halves are not, so they are
                // released one at a time.
                for (const auto& control : device->Controls()) {
                    if (control->Type() != InputControlType::Quaternion && !control->Value().IsZero()) {
                        Apply(*device, *control, InputValue{});
                    }
                }
                EraseDevice(e.device);
            }
            break;
        case Event::Kind::Text: {
            // Copied so that listeners may add or remove listeners; one removed during the loop
            // still gets this text.
            const std::vector<TextCallback> listeners = textListeners_;
            for (const TextCallback& listener : listeners) {
                listener(e.text);
            }
            break;
        }
        case Event::Kind::Focus:
            world_.NotifyAppFocus(e.focused);
            break;
        }
    }
}

} // namespace Engine
