#pragma once

#include "players/PlayerBase.h"
#include "players/roles/BehaviourEntry.h"

#include <memory>
#include <span>
#include <vector>

namespace Halvex::MatchEngine::Players {

/// What the eight field roles share: each tick the body moves first, then the player's upkeep
/// runs, so the upkeep and the behaviours read where the body is after this tick's step; the
/// role's own behaviours are built from its priority list (the base list comes before it).
class FieldRole : public PlayerBase {
public:
    using PlayerBase::PlayerBase;

    void Behave(const TickContext& tick) override;

protected:
    /// The role's own list, in priority order.
    virtual std::span<const BehaviourEntry> RoleList() const = 0;
    /// New behaviours for every entry of the role's list whose class exists, in its order.
    std::vector<std::unique_ptr<Behaviours::BaseBehaviour>> PrivateBehaviours() override;
};

} // namespace Halvex::MatchEngine::Players
