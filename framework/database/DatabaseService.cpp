#include "framework/database/DatabaseService.h"

#include "engine/assets/AssetTypes.h"
#include "engine/assets/ResourceStore.h"
#include "framework/database/KitEntry.h"
#include "framework/database/LogoEntry.h"
#include "framework/database/PlayerEntry.h"
#include "framework/database/SkillSchema.h"

#include <optional>

namespace Halvex::Database {

namespace {

std::optional<std::vector<std::shared_ptr<TeamEntry>>>& Teams() {
    static std::optional<std::vector<std::shared_ptr<TeamEntry>>> teams;
    return teams;
}

} // namespace

const std::vector<std::shared_ptr<TeamEntry>>& DatabaseService::LoadTeams() {
    std::optional<std::vector<std::shared_ptr<TeamEntry>>>& teams = Teams();
    if (!teams) {
        RegisterAssetTypes();
        teams = Engine::ResourceStore::List<TeamEntry>(DATABASE_FOLDER);
    }
    return *teams;
}

void DatabaseService::RegisterAssetTypes() {
    Engine::AssetTypes::Register<TeamEntry>();
    Engine::AssetTypes::Register<PlayerEntry>();
    Engine::AssetTypes::Register<SkillSchema>();
    Engine::AssetTypes::Register<KitEntry>();
    Engine::AssetTypes::Register<LogoEntry>();
}

void DatabaseService::ForgetTeamsForTests() {
    Teams().reset();
}

} // namespace Halvex::Database
