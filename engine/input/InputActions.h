#pragma once

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class PlayerInput;

/// A player's own copy of the input asset: maps and actions with their own subscriptions and
/// state, built from the shared asset at join time. Lives as long as its player.
class InputActions {
public:
    /// `asset` may be null: a copy with no maps.
    InputActions(PlayerInput& player, std::shared_ptr<const InputActionAsset> asset);
    InputActions(const InputActions&) = delete;
    InputActions& operator=(const InputActions&) = delete;

    PlayerInput& Player() const { return player_; }
    /// Null when the asset failed to load.
    const InputActionAsset* Asset() const { return asset_.get(); }
    /// The map with exactly this name, or null.
    InputActionMap* FindMap(std::string_view name) const;
    const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return maps_; }

private:
    PlayerInput& player_;
    std::shared_ptr<const InputActionAsset> asset_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
};

} // namespace Engine
