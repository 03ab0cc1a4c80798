#pragma once
/// One team's header on the post-match statistics: logo, name, score and the team's rating as
/// an animated fill with its number.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "ui/utilities/ImageFiller.h"

#include <memory>
#include <vector>

namespace Halvex::Database {
class TeamEntry;
}

namespace Halvex::MatchEngine::UI {

class MatchStatisticsTeam : public Engine::Component {
public:
    Engine::Ref<Halvex::UI::Utilities::ImageFiller> overallFiller;
    Engine::Ref<Engine::Gui::Text> overallText;
    /// One entry each unless authored otherwise.
    std::vector<Engine::Ref<Engine::Gui::Image>> teamLogoImages{1};
    std::vector<Engine::Ref<Engine::Gui::Text>> teamNameTexts{1};
    std::vector<Engine::Ref<Engine::Gui::Text>> scoreTexts{1};

    /// Fills the header; a missing team leaves it as it is.
    void SetTeam(const std::shared_ptr<Database::TeamEntry>& team, int score);
};

} // namespace Halvex::MatchEngine::UI
