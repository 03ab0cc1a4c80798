/*
 * Builds the match menus and tactic indicators under one canvas and hands every label, selector
 * and button to the panel component that drives it. The builders create the component first, then
 * the widgets, storing pointers to them in its fields; the texts mostly start empty for the panels
 * to fill. The pause and statistics hosts are held inactive until their fields are complete, then
 * switched on. Button presses travel back as callbacks to the panel or, for the arrows, to a
 * selector.
 */
#include "content/ui/MatchScreensBuilder.h"

#include "content/ui/ScreenButton.h"
#include "content/ui/UIBuilders.h"
#include "engine/core/Gradient.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "ui/FinalWhistlePanel.h"
#include "ui/InteractiveUIElement.h"
#include "ui/Selector.h"
#include "ui/gamepadinput/SnapLayer.h"
#include "ui/matchui/MatchPausePanel.h"
#include "ui/matchui/MatchStatistics.h"
#include "ui/matchui/MatchStatisticsTeam.h"
#include "ui/matchui/TacticPresenter.h"
#include "ui/matchui/TeamTacticsUI.h"
#include "ui/utilities/ImageFiller.h"

#include <array>
#include <string>

namespace Halvex::Content {

namespace {

using namespace UIBuild;
using Engine::Object;
using Engine::Vector2;
using MatchEngine::UI::MatchPausePanel;
using MatchEngine::UI::MatchStatistics;
using MatchEngine::UI::MatchStatisticsTeam;
using MatchEngine::UI::TacticPresenter;
using MatchEngine::UI::TeamTacticsUI;

// Colour of the marker at the leftmost, most defensive end of the tactic scale.
constexpr Engine::Color DEFENSIVE_BLUE{0.235f, 0.553f, 0.796f, 1.0f};

// Curve from 0 to 1 that leaves with a slope of 2 and arrives with a slope of 0, so whatever it
// drives starts fast and settles gently. The rating bars and the tactic marker share it.
Engine::KeyframeCurve EaseOut() {
    return Engine::KeyframeCurve({Engine::Keyframe{0.0f, 0.0f, 2.0f, 2.0f}, Engine::Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
}

/// A selector row: its caption above, "<" and ">" buttons around the value text.
UI::Selector& SelectorRow(const std::string& name, Object& parent, const std::string& caption, float y,
                          Engine::Gui::Text*& valueText) {
    // The caption is a sibling of the row, not its child, so both take their offset from `y`.
    // Moving or hiding the row object alone leaves the caption where it is.
    Object& captionObject = Centred(name + "Caption", parent, {640.0f, 40.0f}, {0.0f, y + 72.0f});
    Label(captionObject, caption, 28.0f, SECONDARY_TEXT);
    Object& row = Centred(name, parent, {640.0f, 112.0f}, {0.0f, y});
    // The value spans -192 to 192. The 112-wide buttons at -264 and 264 then leave a gap of 16 on
    // each side and end flush with the row's 640 width.
    Object& value = Centred("Value", row, {384.0f, 112.0f});
    Fill(value, RAISED);
    // The label goes back through the reference parameter, since the return value is already taken
    // by the selector. It starts empty because the owning panel writes the value.
    valueText = &Label(value, "", 36.0f, TEXT);
    auto& selector = row.AddComponent<UI::Selector>();
    // Both click handlers copy this reference and resolve it at each press, so a press after the
    // selector is gone does nothing.
    Engine::Ref<UI::Selector> ref(&selector);
    ScreenButton(name + "Back", row, {112.0f, 112.0f}, {-264.0f, 0.0f}, "<")
        .onClick.AddListener([ref] {
            if (UI::Selector* s = ref.Get()) {
                s->Back();
            }
        });
    ScreenButton(name + "Next", row, {112.0f, 112.0f}, {264.0f, 0.0f}, ">")
        .onClick.AddListener([ref] {
            if (UI::Selector* s = ref.Get()) {
                s->Next();
            }
        });
    return selector;
}

// Builds the pause menu on a card 880 high. Offsets count from the card's centre, so content must
// stay within 440 either way: the title reaches up to 416 and the leave button down to -408.
void BuildPausePanel(Object& canvas) {
    Object& host = Stretched("MatchPausePanel", canvas);
    // The panel applies the stored choices when it is created: author its references first.
    host.SetActive(false);
    auto& panel = host.AddComponent<MatchPausePanel>();
    panel.appearSoundId = "PANEL_APPEAR";
    panel.disappearSoundId = "PANEL_DISAPPEAR";
    auto& group = PanelScreen(panel);
    Object& screen = group.GetObject();
    Object& card = DimmedCard(screen, 0.55f, {880.0f, 880.0f}, SURFACE);
    Object& title = Centred("Title", card, {800.0f, 96.0f}, {0.0f, 368.0f});
    Label(title, "PAUSED", 64.0f, TEXT);
    Engine::Ref<MatchPausePanel> ref(&panel);
    auto& resume = ScreenButton("ResumeButton", card, {640.0f, 112.0f}, {0.0f, 232.0f}, "RESUME", ButtonKind::Primary);
    resume.onClick.AddListener(Engine::Callback<void()>(&panel, &MatchPausePanel::Resume));
    // `SelectorRow` needs plain pointers to write into, so these locals collect the labels before
    // they are passed to the panel.
    Engine::Gui::Text* qualityText = nullptr;
    Engine::Gui::Text* cameraText = nullptr;
    panel.qualitySelector = &SelectorRow("QualitySelector", card, "QUALITY", 48.0f, qualityText);
    panel.matchCameraSelector = &SelectorRow("CameraSelector", card, "CAMERA", -168.0f, cameraText);
    panel.qualityText = qualityText;
    panel.cameraText = cameraText;
    auto& leave = ScreenButton("LeaveButton", card, {640.0f, 112.0f}, {0.0f, -352.0f}, "LEAVE MATCH");
    leave.onClick.AddListener(Engine::Callback<void()>(&panel, &MatchPausePanel::LeaveMatch));
    Hints(screen, "ENTER / A  SELECT    ESC / B  RESUME");
    // B resumes, as the resume button does.
    CancelGoesBack(host, panel, resume);
    // The layer follows the panel named as its target and offers the resume button as first focus.
    // Its number is one above that of the statistics, so the pause menu takes precedence when both
    // are up.
    auto& layer = host.AddComponent<UI::GamepadInput::SnapLayer>();
    layer.targetPanel = &panel;
    layer.layer = PAUSE_FOCUS_LAYER;
    layer.snapAtAppears = {&resume.GetObject()};
    host.SetActive(true);
}

// Builds one team's half of the header and returns its component. The score texts are not set
// here: the caller adds them, because the scores stand near the middle of the screen rather than
// inside the header.
MatchStatisticsTeam& BuildTeamHeader(const std::string& name, Object& parent, float x) {
    Object& header = Centred(name, parent, {720.0f, 240.0f}, {x, 300.0f});
    auto& team = header.AddComponent<MatchStatisticsTeam>();
    Object& logo = Centred("Logo", header, {112.0f, 112.0f}, {0.0f, 64.0f});
    Fill(logo, TEXT);
    // The image looked up here is the one `Fill` has just put on the logo, so the fill must come
    // first.
    team.teamLogoImages = {logo.GetComponent<Engine::Gui::Image>()};
    Object& teamName = Centred("TeamName", header, {720.0f, 56.0f}, {0.0f, -24.0f});
    team.teamNameTexts = {&Label(teamName, "", 40.0f, TEXT)};
    // The bar covers -240 to 160 and the number beside it starts at 176, which leaves 16 between
    // them.
    auto& filler = RatingBar("Rating", header, {400.0f, 24.0f}, {-40.0f, -88.0f}, RAISED, 1.5f);
    filler.fillCurve = EaseOut();
    team.overallFiller = &filler;
    Object& overall = Centred("Overall", header, {96.0f, 40.0f}, {224.0f, -88.0f});
    team.overallText = &Label(overall, "", 30.0f, TEXT);
    return team;
}

// Builds the post-match screen: two team headers, the score between them, a table of nine rows and
// the quit button. The host stays inactive until the focus layer is attached, so the panel wakes
// with all its references in place.
void BuildStatisticsPanel(Object& canvas) {
    Object& host = Stretched("MatchStatistics", canvas);
    host.SetActive(false);
    auto& panel = host.AddComponent<MatchStatistics>();
    panel.appearSoundId = "PANEL_APPEAR";
    auto& group = PanelScreen(panel);
    Object& screen = group.GetObject();
    Fill(screen, BACKGROUND);
    Object& title = Centred("Title", screen, {1200.0f, 80.0f}, {0.0f, 448.0f});
    Label(title, "FULL TIME", 64.0f, TEXT);
    MatchStatisticsTeam& home = BuildTeamHeader("HomeTeam", screen, -560.0f);
    MatchStatisticsTeam& away = BuildTeamHeader("AwayTeam", screen, 560.0f);
    panel.homeTeam = &home;
    panel.awayTeam = &away;
    // Side 0 is home and side 1 is away, here and in the table below. Each score is stored on its
    // own team's component, not on the panel.
    for (int side = 0; side < 2; ++side) {
        Object& score = Centred(side == 0 ? "HomeScore" : "AwayScore", screen, {160.0f, 120.0f},
                                {side == 0 ? -120.0f : 120.0f, 300.0f});
        auto& text = Label(score, "0", 96.0f, TEXT);
        (side == 0 ? home : away).scoreTexts = {&text};
    }
    Object& dash = Centred("ScoreDash", screen, {80.0f, 120.0f}, {0.0f, 300.0f});
    Label(dash, "-", 96.0f, SECONDARY_TEXT);

    // Pairs each caption with the address of the panel field that holds its two texts, so a single
    // loop can build the table. The order here is the order on screen, and a new entry also needs
    // the array size raised.
    const std::array<std::pair<const char*, MatchStatistics::SideTexts*>, 9> rows{{
        {"POSSESSION", &panel.possessionText},
        {"PASSES", &panel.passingCount},
        {"SUCCESSFUL PASSES", &panel.succesfulPassingCountText},
        {"PASS ACCURACY", &panel.passingPercentageText},
        {"ATTEMPTS", &panel.attemptCountText},
        {"ON TARGET", &panel.succesfulAttemptCountText},
        {"DISTANCE", &panel.totalDistanceText},
        {"CORNERS", &panel.cornersCountText},
        {"BALL WINNING", &panel.ballWinningCountText},
    }};
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows are 48 high and step by 52, leaving 4 between them. The first is centred at 136 and
        // the last, i = 8, at 136 - 416 = -280, so it ends at -304, clear of the quit button whose
        // top is at -344. One more row would end at -356 and run into it.
        const float y = 136.0f - 52.0f * static_cast<float>(i);
        Object& row = Centred(std::string("Row") + std::to_string(i), screen, {1200.0f, 48.0f}, {0.0f, y});
        // Even rows get a background, so the table is striped and starts and ends with a filled
        // row.
        if (i % 2 == 0) {
            Fill(row, SURFACE);
        }
        Object& caption = Centred("Caption", row, {560.0f, 48.0f});
        Label(caption, rows[i].first, 28.0f, SECONDARY_TEXT);
        for (size_t side = 0; side < 2; ++side) {
            Object& value = Centred(side == 0 ? "Home" : "Away", row, {320.0f, 48.0f},
                                    {side == 0 ? -420.0f : 420.0f, 0.0f});
            (*rows[i].second)[side] = &Label(value, "", 30.0f, TEXT);
        }
    }

    auto& quit = ScreenButton("QuitMatchButton", screen, {480.0f, 112.0f}, {0.0f, -400.0f}, "QUIT", ButtonKind::Primary);
    quit.onClick.AddListener(Engine::Callback<void()>(&panel, &MatchStatistics::QuitMatch));
    panel.quitMatchButton = &quit.GetObject();
    // Shown from the final whistle on.
    quit.GetObject().SetActive(false);
    Hints(screen, "ENTER / A  SELECT");
    auto& layer = host.AddComponent<UI::GamepadInput::SnapLayer>();
    layer.targetPanel = &panel;
    layer.layer = STATISTICS_FOCUS_LAYER;
    // The quit button is named as first focus although it is still inactive at this point.
    layer.snapAtAppears = {&quit.GetObject()};
    host.SetActive(true);
}

// Builds one indicator: a card with the tactic's name above a scale, and a marker on the scale.
// The images ignore raycasts, so the card does not catch the pointer during play.
TacticPresenter& BuildTacticPresenter(const std::string& name, Object& parent, float x) {
    Object& host = Centred(name, parent, {400.0f, 144.0f}, {x, 120.0f});
    auto& presenter = host.AddComponent<TacticPresenter>();
    Object& screen = PanelScreen(presenter).GetObject();
    Object& card = Stretched("Card", screen);
    Fill(card, SURFACE);
    card.GetComponent<Engine::Gui::Image>()->SetRaycastTarget(false);

    // The text has a panel of its own inside the presenter's, so it can appear and disappear apart
    // from the card and the scale.
    Object& textHost = Centred("TacticTextPanel", card, {368.0f, 56.0f}, {0.0f, 32.0f});
    auto& textPanel = textHost.AddComponent<UI::Panel>();
    Object& textScreen = PanelScreen(textPanel).GetObject();
    presenter.tacticText = &Label(Stretched("Text", textScreen), "", 30.0f, TEXT);
    presenter.tacticTextPanel = &textPanel;

    Object& scale = Centred("Scale", card, {336.0f, 8.0f}, {0.0f, -32.0f});
    Fill(scale, RAISED);
    scale.GetComponent<Engine::Gui::Image>()->SetRaycastTarget(false);
    Object& marker = Centred("Marker", scale, {24.0f, 40.0f});
    Fill(marker, ACCENT);
    marker.GetComponent<Engine::Gui::Image>()->SetRaycastTarget(false);
    // The presenter gets the same marker twice: its rect for the position and its image for the
    // colour.
    presenter.imageRect = marker.GetComponent<Engine::Gui::RectTransform>();
    presenter.image = marker.GetComponent<Engine::Gui::Image>();
    // ParkTheBus at the left end to Offensive at the right.
    presenter.xPoints = {-150.0f, -90.0f, -30.0f, 30.0f, 90.0f, 150.0f};
    presenter.movementCurve = EaseOut();
    presenter.colorCurve = EaseOut();
    presenter.colorGradient = Engine::Gradient({{DEFENSIVE_BLUE, 0.0f}, {ACCENT, 0.6f}, {BAD, 1.0f}}, {});
    return presenter;
}

// Builds the two indicators under one panel, so they show and hide together. Unlike the menus it
// has no focus layer, as nothing in it can be selected.
void BuildTeamTactics(Object& canvas) {
    Object& host = Stretched("TeamTacticsUI", canvas);
    auto& tactics = host.AddComponent<TeamTacticsUI>();
    auto& group = PanelScreen(tactics);
    // Nothing in the indicators takes a pointer: play goes on under them.
    group.SetBlocksRaycasts(false);
    Object& screen = group.GetObject();
    // 200 is half the presenter's width and 48 the margin: the centre lies 712 from the middle and
    // the outer edge at 912, which is 48 short of 960. The away side mirrors it.
    tactics.homeTacticPresenter = &BuildTacticPresenter("HomeTacticPresenter", screen, -(960.0f - 48.0f - 200.0f));
    tactics.awayTacticPresenter = &BuildTacticPresenter("AwayTacticPresenter", screen, 960.0f - 48.0f - 200.0f);
}

} // namespace

// The final whistle component sits on the canvas itself, while the other three get child objects
// of their own. Those become siblings in the order of the calls, with the pause menu last.
void BuildMatchScreens(Engine::Object& canvas) {
    canvas.AddComponent<UI::FinalWhistlePanel>();
    BuildTeamTactics(canvas);
    BuildStatisticsPanel(canvas);
    BuildPausePanel(canvas);
}

} // namespace Halvex::Content
