#pragma once

#include "players/roles/FieldRole.h"

#include <span>

namespace Halvex::MatchEngine::Players {

/// The role of the central midfielders: a player with his own priority list after the base list. Each tick
/// the body moves first, then the player's upkeep runs.
class Midfielder : public FieldRole {
public:
    using FieldRole::FieldRole;

    /// The role's own list, in priority order (the base list comes before it).
    static std::span<const BehaviourEntry> PriorityList();

protected:
    std::span<const BehaviourEntry> RoleList() const override { return PriorityList(); }
};

} // namespace Halvex::MatchEngine::Players
