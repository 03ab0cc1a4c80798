/*
 * Builds a team's match copy and its rating by going through the players in list order.
 */
#include "framework/database/TeamEntry.h"

#include "engine/core/Math.h"

namespace Halvex::Database {

std::shared_ptr<TeamEntry> TeamEntry::Clone() const {
    auto copy = std::make_shared<TeamEntry>();
    copy->TeamName = TeamName;
    copy->TeamLogo = TeamLogo;
    copy->HomeKit = HomeKit;
    copy->AwayKit = AwayKit;
    copy->Formation = Formation;
    copy->Players.reserve(Players.size());
    for (const std::shared_ptr<PlayerEntry>& player : Players) {
        // A null entry stays null, so the players after it keep their index and with it their
        // formation slot.
        copy->Players.push_back(player ? player->Clone(copy) : nullptr);
    }
    return copy;
}

int TeamEntry::Overall() const {
    int sum = 0;
    for (const std::shared_ptr<PlayerEntry>& player : Players) {
        if (player) {
            sum += player->Overall();
        }
    }
    // Null players add nothing: ten players rated 77 give 770 / 11 = 70.
    return Engine::RoundToIntHalfEven(static_cast<float>(sum) / 11.0f);
}

} // namespace Halvex::Database
