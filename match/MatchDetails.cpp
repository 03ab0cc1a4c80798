/*
 * Picks each side's kit through one helper, so a true homeKitSelection gives the home team's
 * AwayKit; a missing team gives null instead of being dereferenced.
 */
#include "match/MatchDetails.h"

#include "framework/database/TeamEntry.h"

namespace Halvex::MatchEngine {

namespace {
std::shared_ptr<Database::KitEntry> KitOf(const std::shared_ptr<Database::TeamEntry>& team, bool awayKit) {
    if (team == nullptr) {
        return nullptr;
    }
    return awayKit ? team->AwayKit : team->HomeKit;
}
} // namespace

std::shared_ptr<Database::KitEntry> MatchDetails::HomeKit() const {
    return KitOf(homeTeam, homeKitSelection);
}

std::shared_ptr<Database::KitEntry> MatchDetails::AwayKit() const {
    return KitOf(awayTeam, awayKitSelection);
}

} // namespace Halvex::MatchEngine
