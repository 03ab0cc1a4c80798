/*
 * Builds a player's copy of the shared input asset: InputActions makes one map per map definition,
 * each map makes its own actions, and lookups scan in asset order for an exact, case-sensitive
 * name.
 */
#include "engine/input/InputActions.h"

#include "engine/input/PlayerInput.h"

namespace Engine {

InputActionMap::InputActionMap(InputActions& owner, const InputActionMapDefinition& definition)
    : owner_(owner), definition_(definition) {
    for (const InputActionDefinition& action : definition_.actions) {
        actions_.push_back(std::make_unique<InputAction>(*this, action));
    }
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& action : actions_) {
        if (action->Name() == name) {
            return action.get();
        }
    }
    return nullptr;
}

InputActions::InputActions(PlayerInput& player, std::shared_ptr<const InputActionAsset> asset)
    : player_(player), asset_(std::move(asset)) {
    if (asset_) {
        // Maps keep references into the asset, so asset_ shares its ownership and, being declared
        // before maps_, outlives them on destruction.
        for (const InputActionMapDefinition& map : asset_->maps) {
            maps_.push_back(std::make_unique<InputActionMap>(*this, map));
        }
    }
}

InputActionMap* InputActions::FindMap(std::string_view name) const {
    for (const auto& map : maps_) {
        if (map->Name() == name) {
            return map.get();
        }
    }
    return nullptr;
}

} // namespace Engine
