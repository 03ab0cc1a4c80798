#pragma once

#include "players/PlayerBase.h"
#include "players/roles/BehaviourEntry.h"

#include <memory>
#include <span>
#include <vector>

namespace Halvex::MatchEngine::Players {

/// The role of the wide midfielders: a player with his own priority list after the base list. Each tick the
/// body moves first, then the player's upkeep runs.
class Wing : public PlayerBase {
public:
    using PlayerBase::PlayerBase;

    /// The role's own list, in priority order (the base list comes before it).
    static std::span<const BehaviourEntry> PriorityList();

    void Behave(const TickContext& tick) override;

protected:
    /// New behaviours for every entry of `PriorityList` whose class exists, in its order.
    std::vector<std::unique_ptr<Behaviours::BaseBehaviour>> PrivateBehaviours() override;
};

} // namespace Halvex::MatchEngine::Players
