#pragma once
/// The squad of one side on the pre-match screen: a row per player, pooled and reused from one
/// team to the next.

#include "engine/assets/TemplateRef.h"
#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "framework/data/Formations.h"
#include "framework/loaders/StaticPool.h"
#include "ui/Panel.h"
#include "ui/matchthemes/teampresentation/TeamPresentationSquadPlayer.h"
#include "ui/matchthemes/teampresentation/TeamSquadMember.h"

#include <memory>
#include <optional>
#include <vector>

namespace Halvex::Database {
class PlayerEntry;
class TeamEntry;
} // namespace Halvex::Database

namespace Halvex::UI::MatchThemes::TeamPresentation {

class TeamSquadPresentation : public Panel {
public:
    using Pool = Loaders::StaticPool<TeamPresentationSquadPlayer, TeamSquadMember>;

    /// The row template, and the object the rows are made under.
    Engine::TemplateRef squadPlayer;
    Engine::Ref<Engine::Object> holder;

    /// One member per player in the team's order: the formation's i-th position while there is
    /// one, else the base position of the player's own position; the team's away kit when
    /// `kitSelection` is set, else its home kit; no kit without a team.
    static std::vector<std::shared_ptr<TeamSquadMember>>
    PlayersToSquadMembers(const std::vector<std::shared_ptr<Database::PlayerEntry>>& players,
                          Data::Formations formation, const Database::TeamEntry* team, bool kitSelection);
    /// Fills one row per member (the pool is made on first use, with no rows in advance).
    Engine::Task<> SetSquadMembers(std::vector<std::shared_ptr<TeamSquadMember>> members);

    /// The pool, once made.
    Pool* RowPool() { return pool ? &*pool : nullptr; }

private:
    std::optional<Pool> pool;
};

} // namespace Halvex::UI::MatchThemes::TeamPresentation
