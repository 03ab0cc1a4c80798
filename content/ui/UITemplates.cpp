/*
 * Composes the object trees of the general interface, the match interface and the framework root,
 * and registers the function that builds each under its template key. The two interfaces share the
 * loading, big-loading and error panel builders, and each adds its own screens around them. A
 * panel builder puts the component on a host object, lets PanelScreen make the hidden child that
 * holds the visuals, and then hands the component pointers to the parts it drives. The screen
 * transition stands apart: it is built directly under a parent that the caller chooses.
 */
#include "content/ui/UITemplates.h"

#include "content/templates/InterfaceSounds.h"
#include "content/templates/MatchLoaderBuilder.h"
#include "content/templates/NamedSoundPlayer.h"
#include "content/ui/FocusBuilder.h"
#include "content/ui/PreMatchBuilder.h"
#include "content/ui/MatchScreensBuilder.h"
#include "content/ui/MenuScreensBuilder.h"
#include "content/ui/ScoreboardsBuilder.h"
#include "content/ui/SettingsScreenBuilder.h"
#include "content/ui/TournamentScreensBuilder.h"
#include "content/ui/UIBuilders.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/TemplateRef.h"
#include "engine/gui/Button.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/RawImage.h"
#include "framework/Boot.h"
#include "framework/CameraTransition.h"
#include "framework/utilities/DontDestroy.h"
#include "match/tournament/TournamentManager.h"
#include "ui/BigLoadingPanel.h"
#include "ui/ErrorPanel.h"
#include "ui/LoadingPanel.h"
#include "ui/UILoader.h"

namespace Halvex::Content {

namespace {

using namespace UIBuild;
using Engine::Object;

/// Interface canvases draw above the match's own boards; the transition above everything.
constexpr int INTERFACE_SORT_ORDER = 10;
constexpr int TRANSITION_SORT_ORDER = 100;

// The component sits on the host while the visuals hang under the group's object, so hiding the
// screen leaves the component's own object active.
void BuildLoadingPanel(Object& canvas) {
    Object& host = Stretched("LoadingPanel", canvas);
    auto& panel = host.AddComponent<UI::LoadingPanel>();
    auto& group = PanelScreen(panel);
    Object& card = DimmedCard(group.GetObject(), 0.45f, {720.0f, 240.0f}, SURFACE);
    Object& spinner = Centred("Spinner", card, {560.0f, 8.0f}, {0.0f, 72.0f});
    Fill(spinner, ACCENT);
    // Spans -84 to 36 around the card's centre, clear of the spinner bar at 68 to 76.
    Object& info = Centred("Info", card, {656.0f, 120.0f}, {0.0f, -24.0f});
    // The text component lives on the info object itself, so `loadingText` and `infoPanel` refer
    // to the same object.
    panel.loadingText = &Label(info, "", 36.0f, TEXT);
    panel.infoPanel = &info;
}

void BuildBigLoadingPanel(Object& canvas) {
    Object& host = Stretched("BigLoadingPanel", canvas);
    auto& panel = host.AddComponent<UI::BigLoadingPanel>();
    auto& group = PanelScreen(panel);
    // An opaque fill in place of a dimmed card: this panel covers the screen behind it completely.
    Fill(group.GetObject(), BACKGROUND);
    Object& title = Centred("Title", group.GetObject(), {1200.0f, 96.0f}, {0.0f, 48.0f});
    Label(title, "LOADING", 64.0f, TEXT);
    Object& bar = Centred("Bar", group.GetObject(), {960.0f, 8.0f}, {0.0f, -48.0f});
    Fill(bar, ACCENT);
}

void BuildErrorPanel(Object& canvas) {
    // The panel's references are authored before its creation hook runs (the template is
    // built in one batch), so the close button is wired when the panel is created.
    Object& host = Stretched("ErrorPanel", canvas);
    auto& panel = host.AddComponent<UI::ErrorPanel>();
    panel.appearSoundId = "PANEL_APPEAR";
    panel.disappearSoundId = "PANEL_DISAPPEAR";
    auto& group = PanelScreen(panel);
    Object& card = DimmedCard(group.GetObject(), 0.55f, {880.0f, 400.0f}, SURFACE);
    // Flush with the card's edge: the card is 400 high, so its edge is 200 from the centre, and
    // 194 plus half of 12 is 200.
    Object& stripe = Centred("Stripe", card, {880.0f, 12.0f}, {0.0f, 194.0f});
    Fill(stripe, BAD);
    Object& message = Centred("Message", card, {800.0f, 200.0f}, {0.0f, 48.0f});
    auto& text = Label(message, "", 30.0f, TEXT);
    text.SetWrap(true);
    panel.errorMessageText = &text;
    // Spans -176 to -64, which leaves 12 units to the message area at -52 to 148.
    Object& ok = Centred("CloseButton", card, {320.0f, 112.0f}, {0.0f, -120.0f});
    Fill(ok, ACCENT);
    panel.closeButton = &ok.AddComponent<Engine::Gui::Button>();
    Object& okLabel = Stretched("Label", ok);
    Label(okLabel, "OK", 36.0f, ON_ACCENT);
}

Object& BuildGeneralUI() {
    Object& canvas = Canvas("GeneralUI", INTERFACE_SORT_ORDER);
    canvas.AddComponent<Utilities::DontDestroy>();
    AddInterfaceSounds(canvas);
    BuildMenuScreens(canvas);
    BuildLoadingPanel(canvas);
    BuildBigLoadingPanel(canvas);
    BuildErrorPanel(canvas);
    BuildSettingsScreen(canvas);
    BuildTournamentScreens(canvas);
    // Comes last, so that the screens built above already exist under the canvas when the wiring
    // runs.
    WireMenuScreens(canvas);
    return canvas;
}

Object& BuildMatchUI() {
    Object& canvas = Canvas("MatchUI", INTERFACE_SORT_ORDER);
    canvas.AddComponent<Utilities::DontDestroy>();
    AddInterfaceSounds(canvas);
    BuildPreMatchScreen(canvas);
    BuildMatchBoards(canvas);
    BuildMatchScreens(canvas);
    BuildLoadingPanel(canvas);
    BuildBigLoadingPanel(canvas);
    // The pre-match screen's failures are told here: the general interface is away.
    BuildErrorPanel(canvas);
    return canvas;
}

Object& BuildFrameworkRoot() {
    Object& root = Object::Create("FrameworkRoot");
    root.AddComponent<Utilities::DontDestroy>();
    auto& loader = root.AddComponent<UI::UILoader>();
    // The loader is given references by template key, not objects built here.
    loader.GeneralUILoader.reference = Engine::TemplateRef(GENERAL_UI_TEMPLATE);
    loader.MatchUILoader.reference = Engine::TemplateRef(MATCH_UI_TEMPLATE);
    // Order 11: above the interface canvases at 10, so the load panel covers them, and below the
    // transition at 100.
    Object& loadCanvas = Canvas("LoadCanvas", INTERFACE_SORT_ORDER + 1, &root);
    Object& loadPanel = Stretched("LoadPanel", loadCanvas);
    Fill(loadPanel, BACKGROUND);
    Object& title = Centred("Title", loadPanel, {1200.0f, 96.0f});
    Label(title, "LOADING", 64.0f, TEXT);
    loadPanel.SetActive(false);
    BuildUICamera(&root);
    BuildFocusSystem(&root);
    BuildAdvertStandIn(root);
    // The bracket outlives every scene; the root already survives scene loads.
    root.AddComponent<MatchEngine::TournamentManager>();
    AddNamedSoundPlayer(root);
    AddMatchEngineLoader(root);
    auto& boot = root.AddComponent<Boot>();
    // Set after the component is added, yet in time for its creation hook, since the template is
    // built in one batch.
    boot.LoadPanel = &loadPanel;
    return root;
}

} // namespace

Engine::Object& BuildScreenTransition(Engine::Object* parent) {
    Object& canvas = Canvas("ScreenTransition", TRANSITION_SORT_ORDER, parent);
    Object& still = Stretched("Still", canvas);
    auto& group = still.AddComponent<Engine::Gui::CanvasGroup>();
    group.SetAlpha(0.0f);
    // Alpha and pointer handling are separate settings, so a clear group has to be told as well
    // not to catch input meant for the canvases below it.
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    auto& image = still.AddComponent<Engine::Gui::RawImage>();
    image.SetRaycastTarget(false);
    auto& transition = canvas.AddComponent<CameraTransition>();
    // The transition sits on the canvas object but drives the image and group of the child, hence
    // the two pointers.
    transition.rawImage = &image;
    transition.canvasGroup = &group;
    return canvas;
}

void RegisterUITemplates() {
    // Passes the builder function itself, so the tree is described by code that can be run again
    // for another instance.
    Engine::ObjectTemplates::Register(GENERAL_UI_TEMPLATE, "GeneralUI", &BuildGeneralUI);
    Engine::ObjectTemplates::Register(MATCH_UI_TEMPLATE, "MatchUI", &BuildMatchUI);
    Engine::ObjectTemplates::Register(FRAMEWORK_ROOT_TEMPLATE, "FrameworkRoot", &BuildFrameworkRoot);
    RegisterPreMatchTemplates();
    RegisterScoreboardTemplates();
}

} // namespace Halvex::Content
