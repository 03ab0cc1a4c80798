/*
 * Builds the tournament's bracket and team selection screens as object trees in code, and hands
 * the parts that change to the panel on each screen's root. The bracket is laid out from a few
 * constants: each later round sits at the height where the joining lines of the round before it
 * come out, so plates and lines share the same arithmetic. Both screens follow one sequence: root
 * and panel, background, content, buttons, cancel and focus wiring, then the root is switched off.
 * Button listeners call the panel, the picker or its selector, and no tournament state is kept
 * here.
 */
#include "content/ui/TournamentScreensBuilder.h"

#include "content/ui/ScreenButton.h"
#include "content/ui/UIBuilders.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "ui/gamepadinput/SnapLayer.h"
#include "ui/Selector.h"
#include "ui/panels/TournamentPanel.h"
#include "ui/panels/TournamentSetupPanel.h"
#include "ui/utilities/ImageFiller.h"
#include "ui/utilities/TeamSelectionTeam.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Halvex::Content {

namespace {

using namespace UIBuild;
using Engine::Object;
using Engine::Vector2;
using UI::Panels::TournamentPanel;

// The quarter, semi and final columns are 460 apart, so plates 420 wide leave a gap of 40 for the
// joining lines. Widening the plates without moving the columns eats into that gap.
constexpr Vector2 PLATE_SIZE{420.0f, 72.0f};
constexpr float LOGO_SIZE = 56.0f;
/// Columns of the bracket, left to right, and the rows of the first-round pairs.
constexpr float QUARTER_X = -650.0f;
constexpr float SEMI_X = -190.0f;
constexpr float FINAL_X = 270.0f;
// The champion card is narrower than a plate, so it stands 430 from the final (210 + 40 + 180),
// which keeps the same gap of 40.
constexpr float CHAMPION_X = 700.0f;
constexpr float CHAMPION_WIDTH = 360.0f;
// Plates sit PAIR_HALF above and below the pair's centre: 72 high and 80 apart, they leave 8
// within a pair and 32 between neighbouring pairs.
constexpr float PAIR_STEP = 184.0f;
constexpr float PAIR_HALF = 40.0f;
constexpr float LINE = 4.0f;
// The top plate ends at 276 + 40 + 36 = 352 and a heading starts at 372. At the bottom the plates
// end at -352 and the play button's face starts at -374.
constexpr float HEADING_Y = 392.0f;
constexpr float TITLE_Y = 460.0f;
constexpr float BUTTON_Y = -430.0f;

// Centre height of first-round pair 0 to 3, top to bottom and symmetric about 0: 276, 92, -92,
// -276.
float PairY(int pair) { return (1.5f - static_cast<float>(pair)) * PAIR_STEP; }

/// A team plate: the logo at its left, the name beside it. The logo starts clear, so a slot
/// that never had a team shows only the plate.
void Plate(Object& parent, const std::string& name, Vector2 at, TournamentPanel::TextRef& label,
           TournamentPanel::ImageRef& logo) {
    Object& plate = Centred(name, parent, PLATE_SIZE, at);
    Fill(plate, RAISED);
    // Puts the logo 8 units inside the plate's left edge: -210 + 8 + 28 = -174.
    Object& image = Centred("Logo", plate, {LOGO_SIZE, LOGO_SIZE}, {-PLATE_SIZE.x * 0.5f + 8.0f + LOGO_SIZE * 0.5f, 0.0f});
    auto& img = image.AddComponent<Engine::Gui::Image>();
    img.SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    img.SetRaycastTarget(false);
    // `logo` and `label` are references to the panel's own fields, so these assignments are what
    // connects the plate to its bracket slot.
    logo = &img;
    // The text box is 324 wide and centred at 40, so it runs from -122 to 202: 24 units after the
    // logo and 8 before the plate's right edge.
    Object& text = Centred("Name", plate, {PLATE_SIZE.x - LOGO_SIZE - 40.0f, PLATE_SIZE.y},
                           {(LOGO_SIZE + 24.0f) * 0.5f, 0.0f});
    auto& t = Label(text, TournamentPanel::UNKNOWN_SLOT_TEXT, 26.0f, TEXT);
    t.SetAlignment(Engine::Gui::TextAnchor::MiddleLeft);
    t.SetWrap(false);
    label = &t;
}

// Draws a horizontal or vertical line as a filled rect; a slanted one would come out as a solid
// block. Adding LINE to the length carries each end half a thickness past its point, which closes
// the corners where two lines meet.
void Line(Object& parent, const std::string& name, Vector2 from, Vector2 to) {
    const Vector2 size{std::max(LINE, std::abs(to.x - from.x) + LINE), std::max(LINE, std::abs(to.y - from.y) + LINE)};
    Object& line = Centred(name, parent, size, (from + to) * 0.5f);
    Fill(line, SECONDARY_BUTTON);
    line.GetComponent<Engine::Gui::Image>()->SetRaycastTarget(false);
}

/// The lines from a pair of plates at x (right edges at x + half a plate), `top` and `bottom`,
/// to the plate of the next round at `nextX`, halfway between them.
void Join(Object& parent, const std::string& name, float x, float top, float bottom, float nextX) {
    // From the quarters to the semis: right is -440, nextLeft -400 and the upright bar stands at
    // -420. `nextX` is taken as the centre of a target as wide as a plate.
    const float right = x + PLATE_SIZE.x * 0.5f;
    const float nextLeft = nextX - PLATE_SIZE.x * 0.5f;
    const float bar = (right + nextLeft) * 0.5f;
    Line(parent, name + "A", {right, top}, {bar, top});
    Line(parent, name + "B", {right, bottom}, {bar, bottom});
    Line(parent, name + "Bar", {bar, top}, {bar, bottom});
    Line(parent, name + "Next", {bar, (top + bottom) * 0.5f}, {nextLeft, (top + bottom) * 0.5f});
}

void Heading(Object& parent, const std::string& text, float x) {
    Object& heading = Centred("Heading" + text, parent, {PLATE_SIZE.x, 40.0f}, {x, HEADING_Y});
    Label(heading, text, 24.0f, SECONDARY_TEXT);
}

/// The screen's focus layer; the focus starts on the first of `first` that can take it.
void FocusLayer(Object& host, UI::Panel& panel, std::initializer_list<Object*> first) {
    auto& layer = host.AddComponent<UI::GamepadInput::SnapLayer>();
    layer.targetPanel = &panel;
    layer.layer = static_cast<std::uint8_t>(TOURNAMENT_FOCUS_LAYER);
    // Order matters here: earlier entries are preferred for the starting focus.
    for (Object* o : first) {
        layer.snapAtAppears.emplace_back(o);
    }
}

} // namespace

Engine::Object& BuildTournamentBracket(Engine::Object& canvas) {
    Object& host = Stretched("TournamentPanel", canvas);
    auto& panel = host.AddComponent<TournamentPanel>();
    panel.appearSoundId = "PANEL_APPEAR";
    panel.disappearSoundId = "PANEL_DISAPPEAR";
    panel.nameColor = TEXT;
    panel.userTeamColor = ACCENT;
    panel.eliminatedColor = DISABLED_TEXT;
    auto& group = PanelScreen(panel);
    Object& screen = group.GetObject();
    Fill(screen, BACKGROUND);
    Object& title = Centred("Title", screen, {900.0f, 96.0f}, {0.0f, TITLE_Y});
    Label(title, "TOURNAMENT", 64.0f, TEXT);

    Object& bracket = Stretched("Bracket", screen);
    Heading(bracket, "QUARTER-FINALS", QUARTER_X);
    Heading(bracket, "SEMI-FINALS", SEMI_X);
    Heading(bracket, "FINAL", FINAL_X);
    Heading(bracket, "CHAMPION", CHAMPION_X);
    // Match 0 has its plates at 316 and 236, and its outgoing line leaves at 276, the height of
    // the plate "Semi0A". The index also picks the panel's array slots, so slot order is top to
    // bottom.
    for (int m = 0; m < 4; ++m) {
        const size_t i = static_cast<size_t>(m);
        const float y = PairY(m);
        const std::string match = "Match" + std::to_string(m);
        Plate(bracket, match + "A", {QUARTER_X, y + PAIR_HALF}, panel.r1NameA[i], panel.r1LogoA[i]);
        Plate(bracket, match + "B", {QUARTER_X, y - PAIR_HALF}, panel.r1NameB[i], panel.r1LogoB[i]);
        Join(bracket, match + "Line", QUARTER_X, y + PAIR_HALF, y - PAIR_HALF, SEMI_X);
    }
    // The semi-final plates reuse PairY because each one stands level with the middle of the pair
    // that feeds it. Matches 0 and 1 lead to semi 0, matches 2 and 3 to semi 1.
    Plate(bracket, "Semi0A", {SEMI_X, PairY(0)}, panel.semi0NameA, panel.semi0LogoA);
    Plate(bracket, "Semi0B", {SEMI_X, PairY(1)}, panel.semi0NameB, panel.semi0LogoB);
    Plate(bracket, "Semi1A", {SEMI_X, PairY(2)}, panel.semi1NameA, panel.semi1LogoA);
    Plate(bracket, "Semi1B", {SEMI_X, PairY(3)}, panel.semi1NameB, panel.semi1LogoB);
    Join(bracket, "Semi0Line", SEMI_X, PairY(0), PairY(1), FINAL_X);
    Join(bracket, "Semi1Line", SEMI_X, PairY(2), PairY(3), FINAL_X);
    // Midpoints of the semi-final pairs, 184 and -184. Their own midpoint is 0, where the champion
    // card is centred.
    const float finalA = (PairY(0) + PairY(1)) * 0.5f;
    const float finalB = (PairY(2) + PairY(3)) * 0.5f;
    Plate(bracket, "FinalA", {FINAL_X, finalA}, panel.finalNameA, panel.finalLogoA);
    Plate(bracket, "FinalB", {FINAL_X, finalB}, panel.finalNameB, panel.finalLogoB);
    // Join subtracts half a plate from its target, but the card is only 360 wide. Passing 700 -
    // 180 + 210 = 730 makes the line end at 520, the card's real left edge.
    Join(bracket, "FinalLine", FINAL_X, finalA, finalB, CHAMPION_X - CHAMPION_WIDTH * 0.5f + PLATE_SIZE.x * 0.5f);

    Object& winner = Centred("WinnerPanel", bracket, {CHAMPION_WIDTH, 440.0f}, {CHAMPION_X, 0.0f});
    Fill(winner, SURFACE);
    // 214 plus half the stripe's height is 220, half the card's height, so the stripe lies flush
    // with the top edge.
    Object& stripe = Centred("Stripe", winner, {CHAMPION_WIDTH, 12.0f}, {0.0f, 214.0f});
    Fill(stripe, ACCENT);
    Object& winnerLogo = Centred("Logo", winner, {200.0f, 200.0f}, {0.0f, 60.0f});
    auto& logo = winnerLogo.AddComponent<Engine::Gui::Image>();
    logo.SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    logo.SetRaycastTarget(false);
    panel.winnerLogo = &logo;
    Object& winnerName = Centred("Name", winner, {CHAMPION_WIDTH - 32.0f, 140.0f}, {0.0f, -130.0f});
    auto& name = Label(winnerName, "", 36.0f, ACCENT);
    // Unlike the plates, the champion's name may wrap: its box is 140 high, and the larger text
    // has just 328 units of width.
    name.SetWrap(true);
    panel.winnerText = &name;
    panel.winnerPanel = &winner;
    // The card starts hidden while its heading and the line leading to it stay visible, since both
    // are children of the bracket and not of the card.
    winner.SetActive(false);

    UI::InteractiveUIElement& back = ScreenButton("BackButton", screen, {240.0f, 112.0f}, {-792.0f, TITLE_Y}, "BACK");
    back.onClick.AddListener(
        Engine::CallbackList<>::Listener::FromCallable(&panel, [&panel] { panel.OnBackToMenuClicked(); }));
    UI::InteractiveUIElement& play =
        ScreenButton("PlayButton", screen, {520.0f, 112.0f}, {0.0f, BUTTON_Y}, "PLAY NEXT MATCH", ButtonKind::Primary);
    play.onClick.AddListener(
        Engine::CallbackList<>::Listener::FromCallable(&panel, [&panel] { panel.OnPlayClicked(); }));
    panel.backToMenuButton = &back.GetObject();
    panel.playButton = &play.GetObject();

    Hints(screen, "ENTER / A  SELECT    ESC / B  BACK");
    // Cancel clicks the back button, so it reaches OnBackToMenuClicked through the listener added
    // above.
    CancelGoesBack(host, panel, back);
    // Play comes first, which leaves back as the fallback when play can't take the focus.
    FocusLayer(host, panel, {&play.GetObject(), &back.GetObject()});
    host.SetActive(false);
    return host;
}

namespace {

/// The picker of the team to enter: logo, name, rating bar and number, the arrows, and the lock
/// with its unlock button.
UI::Utilities::TeamSelectionTeam& EntryCard(Object& parent) {
    Object& card = Centred("TeamCard", parent, {880.0f, 600.0f}, {0.0f, 24.0f});
    Fill(card, SURFACE);
    // Picker and selector sit on the same card: the arrows step the selector, and the picker is
    // given that same selector to work with.
    auto& picker = card.AddComponent<UI::Utilities::TeamSelectionTeam>();
    auto& selector = card.AddComponent<UI::Selector>();
    picker.selector = &selector;

    Object& logoObject = Centred("Logo", card, {256.0f, 256.0f}, {0.0f, 120.0f});
    auto& logo = logoObject.AddComponent<Engine::Gui::Image>();
    logo.SetRaycastTarget(false);
    picker.teamLogoImage = &logo;
    // The overlay is a child of the logo and equally large, so it covers the logo exactly. The
    // word and the team name are inside it, so switching this one object shows or hides all three.
    Object& lock = Centred("LockOverlay", logoObject, {256.0f, 256.0f});
    Fill(lock, Engine::Color{0.055f, 0.102f, 0.141f, 0.7f});
    lock.GetComponent<Engine::Gui::Image>()->SetRaycastTarget(false);
    Object& locked = Centred("Locked", lock, {256.0f, 56.0f}, {0.0f, 20.0f});
    Label(locked, "LOCKED", 36.0f, BAD);
    Object& lockName = Centred("LockTeamName", lock, {256.0f, 40.0f}, {0.0f, -36.0f});
    picker.lockTeamNameText = &Label(lockName, "", 24.0f, TEXT);
    picker.lockOverlay = &lock;

    Object& name = Centred("TeamName", card, {600.0f, 72.0f}, {0.0f, -56.0f});
    picker.teamNameText = &Label(name, "", 48.0f, TEXT);
    // At 2.0 progress per second, a fill from empty to full takes half a second.
    picker.overallFiller = &RatingBar("Rating", card, {480.0f, 24.0f}, {-48.0f, -136.0f}, SECONDARY_BUTTON, 2.0f);
    Object& overall = Centred("Overall", card, {120.0f, 56.0f}, {248.0f, -136.0f});
    picker.overallText = &Label(overall, "", 30.0f, TEXT);

    Engine::Ref<UI::Selector> steps(&selector);
    // The arrows share the logo's centre height of 120 and stand 360 to either side; with the
    // focus gap they reach 424, inside the card's half width of 440.
    ScreenButton("Previous", card, {112.0f, 112.0f}, {-360.0f, 120.0f}, "<")
        .onClick.AddListener(Engine::CallbackList<>::Listener::FromCallable(&selector, [steps] { steps->Back(); }));
    ScreenButton("Next", card, {112.0f, 112.0f}, {360.0f, 120.0f}, ">")
        .onClick.AddListener(Engine::CallbackList<>::Listener::FromCallable(&selector, [steps] { steps->Next(); }));
    UI::InteractiveUIElement& unlock =
        ScreenButton("UnlockAdButton", card, {560.0f, 96.0f}, {0.0f, -230.0f}, "WATCH AD TO UNLOCK");
    // The unlock request goes to the picker itself and leaves the selector out.
    unlock.onClick.AddListener(
        Engine::CallbackList<>::Listener::FromCallable(&picker, [&picker] { picker.UnlockTeamAD(); }));
    picker.unlockAdButton = &unlock.GetObject();
    return picker;
}

} // namespace

Engine::Object& BuildTournamentSetup(Engine::Object& canvas, Engine::Object** startButton) {
    Object& host = Stretched("TournamentSetupPanel", canvas);
    auto& panel = host.AddComponent<UI::Panels::TournamentSetupPanel>();
    panel.appearSoundId = "PANEL_APPEAR";
    panel.disappearSoundId = "PANEL_DISAPPEAR";
    auto& group = PanelScreen(panel);
    Object& screen = group.GetObject();
    Fill(screen, BACKGROUND);
    Object& title = Centred("Title", screen, {900.0f, 96.0f}, {0.0f, TITLE_Y});
    Label(title, "TOURNAMENT", 64.0f, TEXT);
    Object& subtitle = Centred("Subtitle", screen, {900.0f, 48.0f}, {0.0f, TITLE_Y - 80.0f});
    Label(subtitle, "CHOOSE YOUR TEAM", 30.0f, SECONDARY_TEXT);
    // The panel keeps a pointer to the picker, which lives on the card within this same screen.
    panel.teamSelector = &EntryCard(screen);

    UI::InteractiveUIElement& back = ScreenButton("BackButton", screen, {240.0f, 112.0f}, {-792.0f, TITLE_Y}, "BACK");
    back.onClick.AddListener(
        Engine::CallbackList<>::Listener::FromCallable(&panel, [&panel] { panel.OnBackClicked(); }));
    UI::InteractiveUIElement& start =
        ScreenButton("StartButton", screen, {560.0f, 112.0f}, {0.0f, BUTTON_Y}, "START TOURNAMENT", ButtonKind::Primary);
    start.onClick.AddListener(
        Engine::CallbackList<>::Listener::FromCallable(&panel, [&panel] { panel.OnStartTournamentClicked(); }));
    // The out parameter is optional; a caller that passes null still gets the complete screen.
    if (startButton != nullptr) {
        *startButton = &start.GetObject();
    }
    Hints(screen, "ENTER / A  SELECT    ESC / B  BACK");
    CancelGoesBack(host, panel, back);
    // Start is preferred for the focus, with back as the second choice.
    FocusLayer(host, panel, {&start.GetObject(), &back.GetObject()});
    host.SetActive(false);
    return host;
}

// The setup builder writes the start button straight into the local struct, and that address is
// used just during the call, so returning the struct by value is fine. Its pointers refer to
// objects in the canvas's tree and own nothing.
TournamentScreens BuildTournamentScreens(Engine::Object& canvas) {
    TournamentScreens screens;
    screens.bracket = &BuildTournamentBracket(canvas);
    screens.setup = &BuildTournamentSetup(canvas, &screens.startButton);
    return screens;
}

} // namespace Halvex::Content
