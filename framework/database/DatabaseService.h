#pragma once

#include "framework/database/TeamEntry.h"

#include <memory>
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

    /// Makes the asset types of the database known to the asset reader, so that a listing of
    /// the folder can read players, kits and logos before any team names them.
    static void RegisterAssetTypes();

    /// Forgets the kept list, for tests that point the resource store at other content.
    static void ForgetTeamsForTests();
};

} // namespace Halvex::Database
