#pragma once
/// One row of a pre-match squad: the player, the position he plays in the formation, and the
/// kit he wears (none without a team). Rows are told apart by identity.

#include "framework/data/Positions.h"
#include "framework/shared/IUnique.h"

#include <memory>

namespace Halvex::Database {
class KitEntry;
class PlayerEntry;
} // namespace Halvex::Database

namespace Halvex::UI::MatchThemes::TeamPresentation {

class TeamSquadMember : public Shared::IUnique<TeamSquadMember> {
public:
    TeamSquadMember(std::shared_ptr<Database::PlayerEntry> player, Data::Positions position,
                    std::shared_ptr<Database::KitEntry> kit)
        : player(std::move(player)), kit(std::move(kit)), position(position) {}

    std::shared_ptr<Database::PlayerEntry> player;
    std::shared_ptr<Database::KitEntry> kit;
    Data::Positions position;

    bool IsSame(const TeamSquadMember* other) const override { return other == this; }
};

} // namespace Halvex::UI::MatchThemes::TeamPresentation
