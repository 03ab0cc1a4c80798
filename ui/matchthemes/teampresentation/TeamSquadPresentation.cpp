/*
 * Turns a team's player list into squad members and shows them on pooled rows.
 * PlayersToSquadMembers is a pure conversion that touches no row; its result goes to
 * SetSquadMembers, which makes the pool when first needed and waits for it to fill.
 */
#include "ui/matchthemes/teampresentation/TeamSquadPresentation.h"

#include "framework/data/FormationRules.h"
#include "framework/data/PositionRules.h"
#include "framework/database/PlayerEntry.h"
#include "framework/database/TeamEntry.h"

namespace Halvex::UI::MatchThemes::TeamPresentation {

std::vector<std::shared_ptr<TeamSquadMember>>
TeamSquadPresentation::PlayersToSquadMembers(const std::vector<std::shared_ptr<Database::PlayerEntry>>& players,
                                             Data::Formations formation, const Database::TeamEntry* team,
                                             bool kitSelection) {
    const auto& positions = Data::FormationRules::GetTeamFormation(formation).Positions;
    const std::shared_ptr<Database::KitEntry> kit =
        team == nullptr ? nullptr : (kitSelection ? team->AwayKit : team->HomeKit);
    std::vector<std::shared_ptr<TeamSquadMember>> members;
    members.reserve(players.size());
    for (std::size_t i = 0; i < players.size(); ++i) {
        const std::shared_ptr<Database::PlayerEntry>& player = players[i];
        // Players are matched to the formation by index, so list order matters. With 11 positions,
        // the player at index 11 falls back to his own base position; a null player there keeps
        // the value-initialised position.
        Data::Positions position = Data::Positions{};
        if (i < positions.size()) {
            position = positions[i];
        } else if (player != nullptr) {
            position = Data::PositionRules::GetBasePosition(player->Position());
        }
        // Null players get a member too, which keeps member i in step with player i.
        members.push_back(std::make_shared<TeamSquadMember>(player, position, kit));
    }
    return members;
}

Engine::Task<> TeamSquadPresentation::SetSquadMembers(std::vector<std::shared_ptr<TeamSquadMember>> members) {
    // The template and holder are read only here, so they must be set before the first call;
    // changing them later has no effect on the existing pool.
    if (!pool) {
        pool.emplace(squadPlayer, holder.Get(), false);
    }
    co_await pool->SetMembers(std::move(members));
}

} // namespace Halvex::UI::MatchThemes::TeamPresentation
