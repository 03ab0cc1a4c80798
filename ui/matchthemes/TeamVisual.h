#pragma once
/// One side on the pre-match screen: name, logo, rating bar and number, kit preview and squad.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "framework/data/Formations.h"

#include <memory>
#include <vector>

namespace Engine::Gui {
class Image;
class Text;
} // namespace Engine::Gui
namespace Halvex::Database {
class PlayerEntry;
class TeamEntry;
} // namespace Halvex::Database
namespace Halvex::UI {
namespace Utilities {
class ImageFiller;
}
namespace KitRenderer {
class KitSolver;
}
namespace MatchThemes::TeamPresentation {
class TeamSquadPresentation;
}
} // namespace Halvex::UI

namespace Halvex::UI::MatchThemes {

class TeamVisual : public Engine::Component {
public:
    Engine::Ref<KitRenderer::KitSolver> KitSolver;
    Engine::Ref<Engine::Gui::Image> logoImage;
    Engine::Ref<Engine::Gui::Text> nameText;
    Engine::Ref<Utilities::ImageFiller> overallFiller;
    Engine::Ref<Engine::Gui::Text> overallText;
    Engine::Ref<TeamPresentation::TeamSquadPresentation> squadPresentation;

    /// The team picker's rating bar: ⌊(clamp(overall, 60, 84) − 60) / 3⌋ × 0.1 + 0.21.
    static float OverallFill(int overall);

    /// Name, rating (the bar from empty), logo, then the squad rows in the home kit; completes
    /// once the rows are filled.
    Engine::Task<> SetTeam(std::shared_ptr<Database::TeamEntry> team, Data::Formations formation,
                           std::vector<std::shared_ptr<Database::PlayerEntry>> players);
};

} // namespace Halvex::UI::MatchThemes
