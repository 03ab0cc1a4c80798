#pragma once

#include "framework/database/TeamEntry.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvex::Database {

/// The team database: every TeamEntry under the resource folder "Database".
class DatabaseService {
public:
    static constexpr const char* DATABASE_FOLDER = "Database";

    /// The teams in bytewise order of their resource paths; assets of other types in the folder
    /// are skipped. The first call loads and keeps the list; later calls answer the same list,
    /// also when it is empty.
    static const std::vector<std::shared_ptr<TeamEntry>>& LoadTeams();

    /// A team file of the database: its resource path and the team's name.
    struct TeamListing {
        std::string path;
        std::string name;
    };
    /// The team files of the database in LoadTeams' order, each read only as far as its
    /// "$type" and "TeamName": nothing they name (players, kits, logos) is read, so listing the
    /// teams for one match costs a glance at each file instead of the whole database. A team
    /// file that does not load still shows here; loading it (ResourceStore::Get) reports why.
    /// The first call reads and keeps the list, as LoadTeams does.
    static const std::vector<TeamListing>& ListTeams();

    /// Makes the asset types of the database known to the asset reader, so that a listing of
    /// the folder can read players, kits and logos before any team names them.
    static void RegisterAssetTypes();

    /// Forgets the kept list, for tests that point the resource store at other content.
    static void ForgetTeamsForTests();
};

} // namespace Halvex::Database
