/*
 * Writes one team's data into its header widgets in a single pass, called by the statistics screen
 * for each side when it opens. Each widget reference is checked on its own, so a header authored
 * without some of them still shows the rest.
 */
#include "ui/matchui/MatchStatisticsTeam.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "framework/database/TeamEntry.h"
#include "ui/graphics/TeamLogoMaterial.h"

#include <string>

namespace Halvex::MatchEngine::UI {

void MatchStatisticsTeam::SetTeam(const std::shared_ptr<Database::TeamEntry>& team, int score) {
    if (!team) {
        Engine::Log::Warning("[MatchStatisticsTeam] No team to show.");
        return;
    }
    // One material for every logo image of the header.
    Halvex::UI::Graphics::TeamLogoMaterial* logos = Halvex::UI::Graphics::TeamLogoMaterial::Current();
    // Without a logo source or a team logo the images keep their current material, and the name,
    // score and rating below are still written.
    if (logos != nullptr && team->TeamLogo) {
        std::shared_ptr<Engine::Material> material = logos->GetColoredMaterial(*team->TeamLogo);
        for (const auto& image : teamLogoImages) {
            if (Engine::Gui::Image* i = image.Get()) {
                i->SetMaterial(material);
            }
        }
    }
    const std::string name = Engine::ToUpperInvariant(team->TeamName);
    for (const auto& text : teamNameTexts) {
        if (Engine::Gui::Text* t = text.Get()) {
            t->SetText(name);
        }
    }
    for (const auto& text : scoreTexts) {
        if (Engine::Gui::Text* t = text.Get()) {
            t->SetText(std::to_string(score));
        }
    }
    const int overall = team->Overall();
    if (Halvex::UI::Utilities::ImageFiller* filler = overallFiller.Get()) {
        if (Engine::Gui::Image* image = filler->Image()) {
            // The fill is emptied first so that the animation starts from zero even when the
            // header was filled before. The rating is divided by 100 to give the fill fraction: 78
            // fills to 0.78, while the label shows 78.
            image->SetFillAmount(0.0f);
        }
        filler->FillTo(static_cast<float>(overall) / 100.0f);
    }
    if (Engine::Gui::Text* t = overallText.Get()) {
        t->SetText(std::to_string(overall));
    }
}

} // namespace Halvex::MatchEngine::UI
