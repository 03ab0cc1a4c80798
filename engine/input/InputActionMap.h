#pragma once

#include "engine/input/InputAction.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InputActions;

/// A named set of actions in a player's copy of the input asset. At most one map of a player is
/// enabled: its current map.
class InputActionMap {
public:
    InputActionMap(InputActions& owner, const InputActionMapDefinition& definition);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return definition_.name; }
    InputActions& Owner() const { return owner_; }
    bool IsEnabled() const { return enabled_; }
    /// Whether every binding applies whatever the player's scheme (the input system's
    /// always-on copies).
    bool AppliesAllBindings() const { return allBindings_; }
    /// The action with exactly this name, or null.
    InputAction* FindAction(std::string_view name) const;
    /// In asset order.
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }

private:
    friend class PlayerInput;
    friend class InputSystem;

    InputActions& owner_;
    const InputActionMapDefinition& definition_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    bool enabled_ = false;
    /// The always-on copy of the input system: every binding applies whatever the scheme.
    bool allBindings_ = false;
};

} // namespace Engine
