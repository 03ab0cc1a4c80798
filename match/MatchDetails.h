#pragma once

#include <memory>

namespace Halvex::Database {
class TeamEntry;
class KitEntry;
} // namespace Halvex::Database
namespace Shared::Responses {
struct MatchCreateRequest;
}

namespace Halvex::MatchEngine {

/// The running match's set-up: both teams and which kit each wears.
struct MatchDetails {
    std::shared_ptr<Database::TeamEntry> homeTeam;
    std::shared_ptr<Database::TeamEntry> awayTeam;
    /// True: that side wears its away kit.
    bool homeKitSelection = false;
    bool awayKitSelection = false;
    /// The menu's request: the user's side and the computer's level (none for a set-up made
    /// without one: no user side, the lowest level).
    std::shared_ptr<const Shared::Responses::MatchCreateRequest> request;

    MatchDetails() = default;
    /// Both teams taken from the request.
    MatchDetails(std::shared_ptr<const Shared::Responses::MatchCreateRequest> matchRequest, bool homeKit,
                 bool awayKit);

    /// The kit each side wears in this match: its away kit when its selection is set, else its
    /// home kit; null without the team.
    std::shared_ptr<Database::KitEntry> HomeKit() const;
    std::shared_ptr<Database::KitEntry> AwayKit() const;
};

} // namespace Halvex::MatchEngine
