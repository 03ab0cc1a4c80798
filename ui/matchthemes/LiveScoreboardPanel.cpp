/*
 * Drives the small match board from two events, one that shows or hides it and one that recolours
 * the teams' bars. Showing is immediate, while recolouring runs as a spawned task because the
 * materials are awaited. The subscriptions last from enable to disable, so each one added in
 * OnEnable needs its counterpart in OnDisable.
 */
#include "ui/matchthemes/LiveScoreboardPanel.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "framework/database/KitEntry.h"
#include "framework/events/EventManager.h"
#include "ui/graphics/TeamLogoMaterial.h"

namespace Halvex::UI::MatchThemes {

using Halvex::Events::EventManager;

void LiveScoreboardPanel::OnEnable() {
    ScoreboardPanel::OnEnable();
    EventManager::Subscribe<Events::ShowScoreboardEvent>(this, &LiveScoreboardPanel::ShowScoreboard);
    EventManager::Subscribe<Events::MatchKitsEvent>(this, &LiveScoreboardPanel::MatchKitsUpdate);
}

void LiveScoreboardPanel::OnDisable() {
    ScoreboardPanel::OnDisable();
    EventManager::UnSubscribe<Events::ShowScoreboardEvent>(this, &LiveScoreboardPanel::ShowScoreboard);
    EventManager::UnSubscribe<Events::MatchKitsEvent>(this, &LiveScoreboardPanel::MatchKitsUpdate);
}

// The event's presence is the whole message: a null event hides the board, and its fields are not
// read.
void LiveScoreboardPanel::ShowScoreboard(const Events::ShowScoreboardEvent* e) {
    if (e != nullptr) {
        Appear();
    } else {
        Disappear();
    }
}

void LiveScoreboardPanel::MatchKitsUpdate(const Events::MatchKitsEvent* e) {
    Engine::Log::Info("Matchkitsupdate");
    if (e == nullptr) {
        return;
    }
    Engine::Spawn(ApplyKits(e->HomeTeamKit, e->AwayTeamKit));
}

// The kits are taken by value so that the task shares ownership of them across its waits, after
// the handler has returned. A null kit leaves that side's bar as it was.
Engine::Task<> LiveScoreboardPanel::ApplyKits(std::shared_ptr<const Database::KitEntry> home,
                                              std::shared_ptr<const Database::KitEntry> away) {
    Graphics::TeamLogoMaterial* materials = Graphics::TeamLogoMaterial::Current();
    if (materials == nullptr) {
        throw std::runtime_error("[LiveScoreboardPanel] no TeamLogoMaterial");
    }
    if (home) {
        std::shared_ptr<Engine::Material> m = co_await materials->GetScoreboardMaterial(home->Color1, home->Color2);
        // Looked up after the wait, since the image may have gone while the material was being
        // prepared.
        if (Engine::Gui::Image* bar = homeTeamColors.Get()) {
            bar->SetMaterial(std::move(m));
        }
    }
    if (away) {
        std::shared_ptr<Engine::Material> m = co_await materials->GetScoreboardMaterial(away->Color1, away->Color2);
        if (Engine::Gui::Image* bar = awayTeamColors.Get()) {
            bar->SetMaterial(std::move(m));
        }
    }
}

} // namespace Halvex::UI::MatchThemes
