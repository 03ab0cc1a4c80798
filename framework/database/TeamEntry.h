#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "framework/data/Formations.h"
#include "framework/database/KitEntry.h"
#include "framework/database/LogoEntry.h"
#include "framework/database/PlayerEntry.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvex::Database {

/// One side of the database: name, crest, kits, formation and its eleven players in
/// formation slot order. The team owns its players; each player points back to it.
class TeamEntry : public Engine::DataAsset {
public:
    std::string TeamName = "New Team";
    std::shared_ptr<LogoEntry> TeamLogo;
    std::shared_ptr<KitEntry> HomeKit;
    std::shared_ptr<KitEntry> AwayKit;
    std::vector<std::shared_ptr<PlayerEntry>> Players;
    Data::Formations Formation = Data::Formations::_4_4_2;
    /// An authoring mark; nothing reads it while the game runs.
    bool IsValid = false;

    /// A new team for one match: name, logo, kits and formation copied (logo and kits shared),
    /// each player cloned in order with the new team as his `team`; `IsValid` stays false.
    std::shared_ptr<TeamEntry> Clone() const;

    /// The sum of the players' ratings divided by 11 in single precision, rounded half to even;
    /// the divisor is 11 whatever the number of players.
    int Overall() const;

    void Describe(Engine::AssetFields& f) override {
        f.Field("TeamName", TeamName);
        f.Field("TeamLogo", TeamLogo);
        f.Field("HomeKit", HomeKit);
        f.Field("AwayKit", AwayKit);
        f.Field("Players", Players);
        f.Field("Formation", Formation);
        f.Field("IsValid", IsValid);
    }
};

} // namespace Halvex::Database
