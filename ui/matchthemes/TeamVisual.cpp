/*
 * Fills one side of the pre-match screen from a team. SetTeam writes the name, rating and logo in
 * one go, then waits for the squad rows, so its task ends only when the rows are done. Each widget
 * is optional: an unset reference skips its own part and leaves the rest working.
 */
#include "ui/matchthemes/TeamVisual.h"

#include "engine/core/Object.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "framework/database/TeamEntry.h"
#include "ui/graphics/TeamLogoMaterial.h"
#include "ui/matchthemes/teampresentation/TeamSquadPresentation.h"
#include "ui/utilities/ImageFiller.h"

#include <algorithm>
#include <string>

namespace Halvex::UI::MatchThemes {

float TeamVisual::OverallFill(int overall) {
    // Integer division makes steps of three rating points: 75, 76 and 77 all give step 5 and a
    // fill of 0.71, while 60 and below give 0.21.
    const int steps = (std::clamp(overall, 60, 84) - 60) / 3;
    return static_cast<float>(steps) * 0.1f + 0.21f;
}

Engine::Task<> TeamVisual::SetTeam(std::shared_ptr<Database::TeamEntry> team, Data::Formations formation,
                                   std::vector<std::shared_ptr<Database::PlayerEntry>> players) {
    if (team == nullptr) {
        co_return;
    }
    const int overall = team->Overall();
    if (Engine::Gui::Text* text = nameText.Get()) {
        text->SetText(team->TeamName);
    }
    if (Utilities::ImageFiller* filler = overallFiller.Get()) {
        // Emptied first so that the fill starts from zero and not from the previous team's level.
        if (Engine::Gui::Image* bar = filler->fillerImage.Get()) {
            bar->SetFillAmount(0.0f);
        }
        filler->FillTo(OverallFill(overall));
    }
    if (Engine::Gui::Text* text = overallText.Get()) {
        text->SetText(std::to_string(overall));
    }
    if (Engine::Gui::Image* logo = logoImage.Get()) {
        logo->GetObject().SetActive(false);
        Graphics::TeamLogoMaterial* logos = Graphics::TeamLogoMaterial::Current();
        // Without a logo the image keeps its earlier material, yet is shown again below.
        if (logos != nullptr && team->TeamLogo != nullptr) {
            logo->SetMaterial(logos->GetColoredMaterial(*team->TeamLogo));
        }
        logo->GetObject().SetActive(true);
    }
    if (TeamPresentation::TeamSquadPresentation* squad = squadPresentation.Get()) {
        co_await squad->SetSquadMembers(
            TeamPresentation::TeamSquadPresentation::PlayersToSquadMembers(players, formation, team.get(), false));
    }
}

} // namespace Halvex::UI::MatchThemes
