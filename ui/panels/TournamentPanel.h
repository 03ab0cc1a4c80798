#pragma once
/// The tournament bracket: the eight first-round teams, the semi-finals and the final as far as
/// they are decided, the champion, and the play and back buttons. It draws the bracket of the
/// last `TournamentPanelEvent` and redraws only when another one arrives.
///
/// Beyond names and logos the plates show the state of each side: the user's team in the
/// user colour, a side that lost its match in the eliminated colour, every other in the name
/// colour.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "framework/database/TeamEntry.h"
#include "ui/EventPanel.h"
#include "ui/panels/SwitchedPanel.h"

#include <array>
#include <memory>
#include <string>

namespace Halvex::UI::Tournament {
class TournamentData;
}

namespace Halvex::UI::Panels {

class TournamentPanel : public SwitchedPanel<EventPanel<Events::TournamentPanelEvent>> {
public:
    using Team = std::shared_ptr<Database::TeamEntry>;
    using TextRef = Engine::Ref<Engine::Gui::Text>;
    using ImageRef = Engine::Ref<Engine::Gui::Image>;

    /// The label of a slot that has no team yet.
    static constexpr const char* UNKNOWN_SLOT_TEXT = "?";

    std::array<TextRef, 4> r1NameA;
    std::array<TextRef, 4> r1NameB;
    std::array<ImageRef, 4> r1LogoA;
    std::array<ImageRef, 4> r1LogoB;
    TextRef semi0NameA;
    TextRef semi0NameB;
    ImageRef semi0LogoA;
    ImageRef semi0LogoB;
    TextRef semi1NameA;
    TextRef semi1NameB;
    ImageRef semi1LogoA;
    ImageRef semi1LogoB;
    TextRef finalNameA;
    TextRef finalNameB;
    ImageRef finalLogoA;
    ImageRef finalLogoB;
    Engine::Ref<Engine::Object> winnerPanel;
    TextRef winnerText;
    ImageRef winnerLogo;
    Engine::Ref<Engine::Object> playButton;
    Engine::Ref<Engine::Object> backToMenuButton;

    /// The champion's decoration on both sides of the name; when the winner text's font lacks
    /// one of its characters, the fallback is used, and without that the plain name.
    std::string trophyText = "\xF0\x9F\x8F\x86"; // U+1F3C6
    std::string trophyFallbackText = "\xE2\x98\x85"; // U+2605
    Engine::Color nameColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color userTeamColor{0.949f, 0.761f, 0.188f, 1.0f};
    Engine::Color eliminatedColor{0.369f, 0.443f, 0.502f, 1.0f};

    const std::shared_ptr<Tournament::TournamentData>& Data() const { return _data; }

    /// Redraws the bracket from the shown data; nothing without data.
    void Refresh();
    /// Starts the user's next bracket match through the live tournament manager.
    void OnPlayClicked();
    /// Leaves the bracket for the main menu.
    void OnBackToMenuClicked();

protected:
    void OnEventCalled(const Events::TournamentPanelEvent* e) override;

private:
    /// Fills one slot; `lost` dims its name.
    void FillSlot(const TextRef& label, const ImageRef& image, const Team& team, bool lost) const;
    void SetTeamLogo(const ImageRef& image, const Team& team) const;
    std::string ChampionText(Engine::Gui::Text& text, const std::string& name) const;

    std::shared_ptr<Tournament::TournamentData> _data;
};

} // namespace Halvex::UI::Panels
