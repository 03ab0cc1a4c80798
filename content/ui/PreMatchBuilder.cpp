/*
 * Puts together the preview shown before a match as a tree of interface objects, and hands the
 * parts that change to the components that fill them. The panel sits on the host, and what is
 * visible hangs under the screen object that PanelScreen gives back. BuildCard runs once a side
 * and returns the TeamVisual the panel keeps at that side's index; a click on a kit switch sends
 * the same index back to the panel. Squad rows are not built with the card, which only stores a
 * template key; RegisterPreMatchTemplates ties that key to BuildSquadRow.
 */
#include "content/ui/PreMatchBuilder.h"

#include "content/ui/ScreenButton.h"
#include "content/ui/UIBuilders.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Gradient.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/gui/Image.h"
#include "engine/gui/LayoutGroup.h"
#include "engine/gui/Outline.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "ui/InteractiveUIElement.h"
#include "ui/SquadPosition.h"
#include "ui/gamepadinput/SnapLayer.h"
#include "ui/kitrenderer/KitSolver.h"
#include "ui/matchthemes/TeamVisual.h"
#include "ui/matchthemes/UpcomingMatchPanel.h"
#include "ui/matchthemes/teampresentation/TeamPresentationSquadPlayer.h"
#include "ui/matchthemes/teampresentation/TeamSquadPresentation.h"
#include "ui/utilities/ImageFiller.h"

#include <string>

namespace Halvex::Content {

namespace {

using namespace UIBuild;
using Engine::Object;
using Engine::Vector2;
using UI::MatchThemes::TeamPresentation::TeamPresentationSquadPlayer;
using UI::MatchThemes::TeamPresentation::TeamSquadPresentation;

constexpr float CARD_WIDTH = 864.0f;
constexpr float CARD_HEIGHT = 776.0f;
/// The cards stand 80 units apart, room for "VS" between them, and keep the safe margin outside.
constexpr float CARD_OFFSET_X = 472.0f;
// With this lift a card runs from -372 to 404, which leaves 28 units below the title's box (432
// up) and 36 above Start's (-408 down). A taller card or another offset has to fit between those
// two.
constexpr float CARD_OFFSET_Y = 16.0f;
constexpr float ROW_WIDTH = 512.0f;
constexpr float ROW_HEIGHT = 36.0f;
constexpr float RATING_BAR_WIDTH = 352.0f;

Engine::Gui::Text& LeftLabel(Object& object, const std::string& text, float size, const Engine::Color& color,
                             Engine::Gui::TextAnchor anchor = Engine::Gui::TextAnchor::MiddleLeft) {
    Engine::Gui::Text& label = Label(object, text, size, color);
    label.SetAlignment(anchor);
    return label;
}

/// A squad row: position (in its squad-position label), name, and the rating in the colour of
/// its band (red, yellow, green as it rises), its outline in the same colour thickening with it.
Object& BuildSquadRow() {
    // The row has no parent and its texts are empty: the player component holds pointers to each
    // part and is what fills them.
    Object& row = Object::Create("SquadRow");
    auto& rect = row.AddComponent<Engine::Gui::RectTransform>();
    rect.SetSizeDelta(Vector2(ROW_WIDTH, ROW_HEIGHT));
    auto& player = row.AddComponent<TeamPresentationSquadPlayer>();

    // Columns are measured from the row's left edge at -256: position covers -256 to -168, name
    // -160 to 176, rating 180 to 252. Widening one means moving its neighbours, as nothing here
    // lays them out automatically.
    Object& position = Centred("Position", row, {88.0f, ROW_HEIGHT}, {-ROW_WIDTH * 0.5f + 44.0f, 0.0f});
    auto& squadPosition = position.AddComponent<UI::SquadPosition>();
    squadPosition.positionText = &LeftLabel(position, "", 28.0f, ACCENT);
    player.squadPosition = &squadPosition;

    Object& name = Centred("Name", row, {336.0f, ROW_HEIGHT}, {-ROW_WIDTH * 0.5f + 96.0f + 168.0f, 0.0f});
    Engine::Gui::Text& nameText = LeftLabel(name, "", 28.0f, TEXT);
    nameText.SetFontStyle(Engine::FontStyle::Sans);
    player.nameText = &nameText;

    Object& rating = Centred("Rating", row, {72.0f, ROW_HEIGHT}, {ROW_WIDTH * 0.5f - 40.0f, 0.0f});
    Engine::Gui::Text& ratingText = Label(rating, "", 28.0f, TEXT);
    player.overallText = &ratingText;
    player.overallOutlines.emplace_back(&rating.AddComponent<Engine::Gui::Outline>());
    // The stops sit high on the 0 to 1 scale, at 0.55, 0.72 and 0.86, so the colour changes where
    // ratings differ rather than being spread over the whole range.
    player.overallColorGradient =
        Engine::Gradient({{Engine::Color{0.898f, 0.282f, 0.302f, 1.0f}, 0.55f},
                          {Engine::Color{0.949f, 0.761f, 0.188f, 1.0f}, 0.72f},
                          {Engine::Color{0.235f, 0.796f, 0.498f, 1.0f}, 0.86f}},
                         {});
    // The curve is 0 at 0.5 and rises evenly to 1 at 1.0, so 0.75 gives 0.5.
    player.overallOutlineCurve = Engine::KeyframeCurve::Linear({{0.5f, 0.0f}, {1.0f, 1.0f}});
    player.overallOutlineSize = 1.0f;
    return row;
}

/// One team's card; `side` 0 home (left), 1 away (right).
UI::MatchThemes::TeamVisual& BuildCard(Object& screen, int side, UI::MatchThemes::UpcomingMatchPanel& panel) {
    // Both cards share one inner layout; the side changes only where the card stands, its object
    // names and the index its kit switch sends.
    const float x = side == 0 ? -CARD_OFFSET_X : CARD_OFFSET_X;
    Object& card = Centred(side == 0 ? "HomeCard" : "AwayCard", screen, {CARD_WIDTH, CARD_HEIGHT}, {x, CARD_OFFSET_Y});
    Fill(card, SURFACE);
    auto& visual = card.AddComponent<UI::MatchThemes::TeamVisual>();

    Object& stripe = Centred("Stripe", card, {CARD_WIDTH, 8.0f}, {0.0f, CARD_HEIGHT * 0.5f - 4.0f});
    Fill(stripe, ACCENT);

    Object& logo = Centred("Logo", card, {176.0f, 176.0f}, {-CARD_WIDTH * 0.5f + 120.0f, CARD_HEIGHT * 0.5f - 128.0f});
    auto& logoImage = logo.AddComponent<Engine::Gui::Image>();
    logoImage.SetRaycastTarget(false);
    visual.logoImage = &logoImage;

    Object& name = Centred("Name", card, {624.0f, 64.0f}, {96.0f, CARD_HEIGHT * 0.5f - 80.0f});
    visual.nameText = &LeftLabel(name, "", 44.0f, TEXT);

    // The bar spans -200 to 152 and the number beside it 172 to 292, both on the same height, so
    // the number's offset is derived from the bar's width.
    visual.overallFiller = &RatingBar("RatingBar", card, {RATING_BAR_WIDTH, 20.0f},
                                      {-24.0f, CARD_HEIGHT * 0.5f - 160.0f}, RAISED, 1.0f);
    Object& ratingNumber = Centred("Rating", card, {120.0f, 56.0f}, {RATING_BAR_WIDTH * 0.5f + 56.0f, CARD_HEIGHT * 0.5f - 160.0f});
    visual.overallText = &Label(ratingNumber, "", 48.0f, TEXT);

    // The kit, large, with its switch below.
    Object& kit = Centred("Kit", card, {256.0f, 256.0f}, {-CARD_WIDTH * 0.5f + 176.0f, 16.0f});
    auto& kitImage = kit.AddComponent<Engine::Gui::Image>();
    kitImage.SetRaycastTarget(false);
    // The card is given the solver rather than the image, so the kit picture is reached through
    // the solver's list.
    auto& solver = kit.AddComponent<UI::KitRenderer::KitSolver>();
    solver.kitImages.emplace_back(&kitImage);
    visual.KitSolver = &solver;
    UI::InteractiveUIElement& kitSwitch = ScreenButton(side == 0 ? "HomeKitSwitch" : "AwayKitSwitch", card,
                                                       {256.0f, 96.0f}, {-CARD_WIDTH * 0.5f + 176.0f, -200.0f},
                                                       "SWITCH KIT");
    Engine::Ref<UI::MatchThemes::UpcomingMatchPanel> panelRef(&panel);
    // The listener outlives this call, so it copies the side and holds the panel through a Ref. If
    // the panel is gone by the time of a click, Get returns null and the click does nothing.
    kitSwitch.onClick.AddListener(Engine::CallbackList<>::Listener::FromCallable(&kitSwitch, [panelRef, side] {
        if (UI::MatchThemes::UpcomingMatchPanel* p = panelRef.Get()) {
            p->SwitchKit(side);
        }
    }));

    // The squad: a column of rows beside the kit.
    Object& squadObject = Centred("Squad", card, {ROW_WIDTH, 11 * ROW_HEIGHT + 80.0f}, {CARD_WIDTH * 0.5f - ROW_WIDTH * 0.5f - 32.0f, -72.0f});
    // Eleven rows of 36 take 396 units. The block is 476 high, with the header in its top 40 and a
    // 420 high row area starting 12 below it, so a full side fits with 24 to spare.
    Object& header = Centred("Header", squadObject, {ROW_WIDTH, 40.0f}, {0.0f, (11 * ROW_HEIGHT + 80.0f) * 0.5f - 20.0f});
    LeftLabel(header, "SQUAD", 28.0f, SECONDARY_TEXT);
    Object& rows = Centred("Rows", squadObject, {ROW_WIDTH, 11 * ROW_HEIGHT + 24.0f}, {0.0f, -24.0f});
    auto& layout = rows.AddComponent<Engine::Gui::VerticalLayoutGroup>();
    layout.SetSpacing(0.0f);
    // The group sets the rows' width but leaves their height alone, so each keeps the 36 units
    // BuildSquadRow gave it.
    layout.SetChildControlWidth(true);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(true);
    layout.SetChildForceExpandHeight(false);
    auto& squad = squadObject.AddComponent<TeamSquadPresentation>();
    squad.squadPlayer = Engine::TemplateRef(PRE_MATCH_SQUAD_ROW_TEMPLATE);
    squad.holder = &rows;
    squad.dontDisableWhenDisappear = true;
    visual.squadPresentation = &squad;
    return visual;
}

} // namespace

void BuildPreMatchScreen(Object& canvas) {
    Object& host = Stretched("UpcomingMatchPanel", canvas);
    auto& panel = host.AddComponent<UI::MatchThemes::UpcomingMatchPanel>();
    panel.appearSoundId = "PANEL_APPEAR";
    panel.disappearSoundId = "PANEL_DISAPPEAR";
    auto& group = PanelScreen(panel);
    Object& screen = group.GetObject();
    Fill(screen, BACKGROUND);
    Object& title = Centred("Title", screen, {1200.0f, 80.0f}, {0.0f, 472.0f});
    Label(title, "MATCH PREVIEW", 56.0f, TEXT);
    // The offset matches the team names in the cards: both come out at 324, so "VS" reads on one
    // line with them.
    Object& versus = Centred("Versus", screen, {96.0f, 64.0f}, {0.0f, CARD_OFFSET_Y + CARD_HEIGHT * 0.5f - 80.0f});
    Label(versus, "VS", 40.0f, SECONDARY_TEXT);
    // The array index must equal the side passed in, because the kit switch calls SwitchKit with
    // that number.
    panel.teams[0] = &BuildCard(screen, 0, panel);
    panel.teams[1] = &BuildCard(screen, 1, panel);

    UI::InteractiveUIElement& start =
        ScreenButton("Start", screen, {448.0f, 112.0f}, {0.0f, -464.0f}, "START", ButtonKind::Primary);
    start.onClick.AddListener(Engine::Callback<void()>(&panel, &UI::MatchThemes::UpcomingMatchPanel::StartMatch));
    Hints(screen, "A / ENTER  SELECT");

    auto& layer = host.AddComponent<UI::GamepadInput::SnapLayer>();
    layer.targetPanel = &panel;
    layer.layer = static_cast<std::uint8_t>(PRE_MATCH_FOCUS_LAYER);
    // Start is the element listed for focus to snap to when the panel appears, so a gamepad can
    // begin the match without moving first.
    layer.snapAtAppears = {&start.GetObject()};
}

// Must use the same key that BuildCard puts in squadPlayer; otherwise the squad has no row to make
// copies of.
void RegisterPreMatchTemplates() {
    Engine::ObjectTemplates::Register(PRE_MATCH_SQUAD_ROW_TEMPLATE, "SquadRow", &BuildSquadRow);
}

} // namespace Halvex::Content
