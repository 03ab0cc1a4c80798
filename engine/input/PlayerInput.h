#pragma once

#include "engine/input/InputActions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InputControl;
class InputDevice;
class InputSystem;

/// A joined player: its paired devices, its own copy of the input asset, one current action map
/// and one current control scheme. Owned by the input system and alive as long as it is.
///
/// A binding applies when it has no group, when its groups hold the current scheme's binding
/// group, or when its control is on an on-screen device and its groups hold the asset's
/// on-screen group ("Touch"). Actuating a paired device that the current scheme does not list
/// switches the scheme, before that change is reported, to the first scheme in asset order that
/// requires such a device; on-screen devices never switch it.
class PlayerInput {
public:
    PlayerInput(InputSystem& system, int index, std::shared_ptr<const InputActionAsset> asset);
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    /// Join order, from 0.
    int Index() const { return index_; }
    InputActions& Actions() { return actions_; }
    const InputActions& Actions() const { return actions_; }

    /// The current map's name; empty when there is none.
    const std::string& CurrentMap() const;
    /// Disables the current map (it reports nothing more, not even releases) and enables `name`;
    /// its initial state checks run in the next phase 1. Switching to the current map does
    /// nothing. An unknown name logs a warning, changes nothing and returns false.
    bool SwitchMap(std::string_view name);

    /// The current scheme's name; empty when none applies yet.
    const std::string& CurrentScheme() const;
    /// An unknown name logs a warning, changes nothing and returns false.
    bool SwitchScheme(std::string_view name);

    /// Devices paired with this player. Player 0 also holds every device no other player holds.
    std::vector<InputDevice*> Devices() const;
    bool IsPaired(const InputDevice& device) const;

private:
    friend class InputSystem;
    friend class InputAction;

    const InputControlScheme* Scheme() const;
    bool SchemeLists(const InputDevice& device) const;
    void SwitchSchemeFor(const InputDevice& device);
    /// With no scheme yet: the first scheme whose required devices are all paired.
    void ChooseStartScheme();
    void EnsureResolved();
    void OnControlsChanged(InputDevice& device, const std::vector<InputControl*>& changed, bool actuated);
    void RunEnableChecks();

    InputSystem& system_;
    int index_;
    InputActions actions_;
    InputActionMap* current_ = nullptr;
    int scheme_ = -1;
    bool enableChecksDue_ = false;
    std::uint64_t resolvedVersion_ = 0;
};

} // namespace Engine
