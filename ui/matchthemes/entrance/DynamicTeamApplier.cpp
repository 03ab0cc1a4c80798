#include "ui/matchthemes/entrance/DynamicTeamApplier.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "framework/database/KitEntry.h"
#include "framework/database/PlayerEntry.h"
#include "match/MatchManager.h"
#include "players/playercontroller/PlayerGraphic.h"
#include "ui/graphics/InGameKitMaterial.h"

#include <memory>

namespace Halvex::UI::MatchThemes {

namespace {
/// The shirt number every showcase player wears.
constexpr int SHOWCASE_NUMBER = 7;
} // namespace

void DynamicTeamApplier::OnCreate() {
    if (!playerGraphic) {
        playerGraphic = GetObject().GetComponent<MatchEngine::Players::PlayerController::PlayerGraphic>();
    }
}

void DynamicTeamApplier::ApplyKitNow() {
    const MatchEngine::MatchDetails& details = MatchEngine::MatchManager::CurrentMatchDetails;
    if (details.homeTeam == nullptr && details.awayTeam == nullptr) {
        return;
    }
    const std::shared_ptr<Database::KitEntry> kit = IsOppopent ? details.AwayKit() : details.HomeKit();
    auto* graphic = playerGraphic.Get();
    if (kit == nullptr || graphic == nullptr) {
        return;
    }
    // The kit as the side wears it on the pitch: its mask in its colours, kept apart from the
    // other side's as the match does.
    const std::shared_ptr<Database::KitEntry> other = IsOppopent ? details.HomeKit() : details.AwayKit();
    std::shared_ptr<Engine::Material> material;
    if (Graphics::InGameKitMaterial* kits = Graphics::InGameKitMaterial::Current()) {
        material = kits->GetKitMaterial(*kit, false, other.get());
    }
    const Database::PlayerEntry player;
    graphic->SetNewPlayer(SHOWCASE_NUMBER, material, player);
}

} // namespace Halvex::UI::MatchThemes
