/*
 * Tracks one player's current action map and control scheme and hands control changes to that
 * map's actions. A change first resolves the bindings again if the system's device version has
 * moved, then may switch the scheme, and only then reaches the actions in order. Switching maps
 * just marks the initial checks as due, and RunEnableChecks carries them out later. Both dispatch
 * loops stop as soon as their map is found disabled.
 */
#include "engine/input/PlayerInput.h"

#include "engine/core/Log.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace Engine {

namespace {

// The name getters return references, so their empty result has to outlive the call.
const std::string NONE;

// A required path that does not parse matches no device; the parse error is dropped.
bool DeviceMatches(const InputSchemeDevice& required, const InputDevice& device) {
    std::string error;
    std::optional<ControlPath> path = ControlPath::Parse(required.path, error);
    return path && path->MatchesDevice(device);
}

} // namespace

PlayerInput::PlayerInput(InputSystem& system, int index, std::shared_ptr<const InputActionAsset> asset)
    : system_(system), index_(index), actions_(*this, asset) {
    if (asset) {
        if (const InputActionMapDefinition* start = asset->StartMap()) {
            current_ = actions_.FindMap(start->name);
            current_->enabled_ = true;
            // Only marked here, because the checks need bindings resolved against devices, which
            // RunEnableChecks sees to first.
            enableChecksDue_ = true;
        }
    }
}

const std::string& PlayerInput::CurrentMap() const {
    return current_ != nullptr ? current_->Name() : NONE;
}

bool PlayerInput::SwitchMap(std::string_view name) {
    InputActionMap* next = actions_.FindMap(name);
    if (next == nullptr) {
        Log::Warning("[Input] Player {0} has no action map \"{1}\"", index_, name);
        return false;
    }
    if (next == current_) {
        return true;
    }
    if (current_ != nullptr) {
        // Clearing this flag is also what stops a dispatch loop that is still walking the old map
        // when the switch happens.
        current_->enabled_ = false;
        for (const auto& action : current_->actions_) {
            action->OnDisabled();
        }
    }
    current_ = next;
    current_->enabled_ = true;
    enableChecksDue_ = true;
    return true;
}

const InputControlScheme* PlayerInput::Scheme() const {
    const InputActionAsset* asset = actions_.Asset();
    // An index of -1 means no scheme has been chosen yet.
    if (asset == nullptr || scheme_ < 0 || scheme_ >= static_cast<int>(asset->controlSchemes.size())) {
        return nullptr;
    }
    return &asset->controlSchemes[static_cast<std::size_t>(scheme_)];
}

const std::string& PlayerInput::CurrentScheme() const {
    const InputControlScheme* scheme = Scheme();
    return scheme != nullptr ? scheme->name : NONE;
}

bool PlayerInput::SwitchScheme(std::string_view name) {
    const InputActionAsset* asset = actions_.Asset();
    if (asset != nullptr) {
        for (std::size_t i = 0; i < asset->controlSchemes.size(); ++i) {
            if (asset->controlSchemes[i].name == name) {
                // The first scheme with the name wins, and whether its devices are paired is not
                // checked.
                scheme_ = static_cast<int>(i);
                return true;
            }
        }
    }
    Log::Warning("[Input] Player {0} has no control scheme \"{1}\"", index_, name);
    return false;
}

std::vector<InputDevice*> PlayerInput::Devices() const {
    std::vector<InputDevice*> out;
    for (InputDevice* device : system_.Devices()) {
        if (IsPaired(*device)) {
            out.push_back(device);
        }
    }
    return out;
}

bool PlayerInput::IsPaired(const InputDevice& device) const {
    return system_.OwnerOf(device) == index_;
}

bool PlayerInput::SchemeLists(const InputDevice& device) const {
    const InputControlScheme* scheme = Scheme();
    if (scheme == nullptr) {
        return false;
    }
    // Optional devices count here, unlike in SwitchSchemeFor, so using a device the current scheme
    // lists as optional does not switch away from it.
    return std::any_of(scheme->devices.begin(), scheme->devices.end(),
                       [&device](const InputSchemeDevice& d) { return DeviceMatches(d, device); });
}

void PlayerInput::SwitchSchemeFor(const InputDevice& device) {
    const InputActionAsset* asset = actions_.Asset();
    if (asset == nullptr) {
        return;
    }
    // When no scheme requires the device, the loop ends without a match and the current scheme
    // stays.
    for (std::size_t i = 0; i < asset->controlSchemes.size(); ++i) {
        const InputControlScheme& scheme = asset->controlSchemes[i];
        const bool required =
            std::any_of(scheme.devices.begin(), scheme.devices.end(),
                        [&device](const auto& d) { return !d.optional && DeviceMatches(d, device); });
        if (required) {
            scheme_ = static_cast<int>(i);
            return;
        }
    }
}

void PlayerInput::ChooseStartScheme() {
    const InputActionAsset* asset = actions_.Asset();
    if (asset == nullptr || scheme_ >= 0) {
        return;
    }
    std::vector<InputDevice*> devices = Devices();
    // On-screen devices are left out, so they cannot make a scheme's required devices look
    // present.
    std::erase_if(devices, [](const InputDevice* d) { return d->IsOnScreen(); });
    for (std::size_t i = 0; i < asset->controlSchemes.size(); ++i) {
        const InputControlScheme& scheme = asset->controlSchemes[i];
        bool anyRequired = false;
        bool allPresent = true;
        for (const InputSchemeDevice& d : scheme.devices) {
            if (d.optional) {
                continue;
            }
            anyRequired = true;
            allPresent = allPresent &&
                         std::any_of(devices.begin(), devices.end(),
                                     [&d](const InputDevice* device) { return DeviceMatches(d, *device); });
        }
        // A scheme that lists only optional devices is never picked, since anyRequired stays
        // false. If the first scheme requires a keyboard and a mouse but only a keyboard is
        // paired, allPresent turns false and the next scheme is tried.
        if (anyRequired && allPresent) {
            scheme_ = static_cast<int>(i);
            return;
        }
    }
}

void PlayerInput::EnsureResolved() {
    // Resolving walks every action of every map, so it is skipped while the device version is
    // unchanged; callers can therefore run this before each dispatch.
    if (resolvedVersion_ == system_.DeviceVersion()) {
        return;
    }
    resolvedVersion_ = system_.DeviceVersion();
    const std::vector<InputDevice*> devices = Devices();
    for (const auto& map : actions_.Maps()) {
        for (const auto& action : map->Actions()) {
            action->Resolve(devices);
        }
    }
    ChooseStartScheme();
}

void PlayerInput::OnControlsChanged(InputDevice& device, const std::vector<InputControl*>& changed,
                                    bool actuated) {
    EnsureResolved();
    if (actuated && !device.IsOnScreen() && !SchemeLists(device)) {
        SwitchSchemeFor(device);
    }
    // Kept in a local because current_ may point to another map before the loop ends; the loop
    // must test and walk the map it started on.
    InputActionMap* map = current_;
    if (map == nullptr) {
        return;
    }
    for (const auto& action : map->Actions()) {
        if (!map->IsEnabled()) {
            return;
        }
        action->OnControlsChanged(changed);
    }
}

void PlayerInput::RunEnableChecks() {
    if (!enableChecksDue_ || current_ == nullptr) {
        return;
    }
    // Cleared before the loop, not after: a map switch made while the checks run sets it again,
    // and clearing it later would lose the new map's checks.
    enableChecksDue_ = false;
    EnsureResolved();
    InputActionMap* map = current_;
    for (const auto& action : map->Actions()) {
        if (!map->IsEnabled()) {
            return;
        }
        action->OnEnabled();
    }
}

} // namespace Engine
