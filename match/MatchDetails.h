#pragma once

#include <memory>

namespace Halvex::Database {
class TeamEntry;
class KitEntry;
} // namespace Halvex::Database

namespace Halvex::MatchEngine {

/// The running match's set-up: both teams and which kit each wears.
struct MatchDetails {
    std::shared_ptr<Database::TeamEntry> homeTeam;
    std::shared_ptr<Database::TeamEntry> awayTeam;
    /// True: that side wears its away kit.
    bool homeKitSelection = false;
    bool awayKitSelection = false;
};

} // namespace Halvex::MatchEngine
