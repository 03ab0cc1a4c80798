/*
 * Builds the menu as a stack of full-size screens under one host that carries the menu controller
 * and the main menu panel. Each screen builder makes its widgets, stores them in the fields of
 * those two components and binds its buttons to controller methods, so navigation runs from a
 * press to the controller, which holds the screens. The quick match path goes through team choice,
 * ball, stadium and settings before play. Settings and tournament screens come from elsewhere and
 * are joined by name in a second pass, which must run once they exist. The advert overlay is
 * separate, on its own canvas.
 */
#include "content/ui/MenuScreensBuilder.h"

#include "content/ui/ScreenButton.h"
#include "content/ui/UIBuilders.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "shell/AdvertStandIn.h"
#include "shell/MainManager.h"
#include "ui/InteractiveUIElement.h"
#include "ui/Selector.h"
#include "ui/gamepadinput/SnapLayer.h"
#include "ui/navigation/GamepadClick.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/MatchSettingsPanel.h"
#include "ui/panels/MenuScreen.h"
#include "ui/utilities/ImageFiller.h"
#include "ui/utilities/TeamSelectionTeam.h"

#include <algorithm>
#include <functional>
#include <string>

namespace Halvex::Content {

namespace {

using namespace UIBuild;
using Engine::Object;
using Engine::Vector2;
using Shell::MainManager;
using UI::InteractiveUIElement;

// Black at 60 percent, laid over the logo of a locked team so that the logo still shows through.
constexpr Engine::Color DIM{0.0f, 0.0f, 0.0f, 0.6f};

constexpr float PRIMARY_HEIGHT = 112.0f;
constexpr float BUTTON_HEIGHT = 96.0f;

/// A house button that calls `onClick` when pressed.
InteractiveUIElement& Button(const std::string& name, Object& parent, Vector2 size, Vector2 offset,
                             const std::string& label, bool primary, std::function<void()> onClick = {}) {
    InteractiveUIElement& element = ScreenButton(name, parent, size, offset, label,
                                                 primary ? ButtonKind::Primary : ButtonKind::Secondary);
    // An empty `onClick` adds no listener. The tournament and advert close buttons are made that
    // way, and their owning components receive the button instead.
    if (onClick) {
        element.onClick.AddListener(
            Engine::CallbackList<>::Listener::FromCallable(&element, std::move(onClick)));
    }
    return element;
}

/// A handler of the live menu controller, for a button.
std::function<void()> Handler(MainManager& manager, void (MainManager::*handler)()) {
    // Captures a reference and a method pointer rather than the bare controller, and resolves the
    // reference at each press. A button that outlives the controller then does nothing instead of
    // calling into a destroyed object.
    return [menu = Engine::Ref<MainManager>(&manager), handler] {
        if (MainManager* m = menu.Get()) {
            (m->*handler)();
        }
    };
}

/// The object of a screen: focus layer `layer` while it shows, first focus on `first`.
Object& Screen(const std::string& name, Object& parent, int layer, bool active) {
    Object& screen = Stretched(name, parent);
    // The main screen has nothing to go back to, so its hint leaves out the back key.
    Hints(screen, layer == MAIN_SCREEN_LAYER ? "ENTER / A  SELECT" : "ENTER / A  SELECT    ESC / B  BACK");
    auto& snap = screen.AddComponent<UI::GamepadInput::SnapLayer>();
    // The layer number is stored in eight bits, so it must lie between 0 and 255; 256 would wrap
    // to 0.
    snap.layer = static_cast<std::uint8_t>(layer);
    // Automatic registering is off, and the layer is handed to the `MenuScreen` component instead,
    // which ties it to this screen rather than to a target panel.
    snap.disableAutoRegistering = true;
    screen.AddComponent<UI::Panels::MenuScreen>().layer = &snap;
    screen.SetActive(active);
    return screen;
}

// Kept apart from `Screen` because the button must be built under the screen before it can be the
// target. The screen must come from `Screen`: the layer is used without a null check.
void FirstFocus(Object& screen, InteractiveUIElement& first) {
    screen.GetComponent<UI::GamepadInput::SnapLayer>()->SetSnapTarget(&first.GetObject());
}

Engine::Gui::Text& Title(Object& screen, const std::string& text) {
    // The box is 1200 wide and centred at -312, so left-aligned text starts at -912. The back
    // button, 240 wide at -792, has the same left edge.
    Object& title = Centred("Title", screen, {1200.0f, 96.0f}, {-312.0f, 444.0f});
    auto& label = Label(title, text, 64.0f, TEXT);
    label.SetAlignment(Engine::Gui::TextAnchor::MiddleLeft);
    return label;
}

/// The screen's way back, pressed by the mouse, by the focus, and by the cancel key (B on a
/// pad, Escape) while the screen holds the focus.
InteractiveUIElement& BackButton(Object& screen, std::function<void()> onClick) {
    // The name is derived from the screen, such as "QuickPlayBack". It therefore never equals the
    // plain "BackButton" that `WireMenuScreens` looks for in the screens built elsewhere.
    InteractiveUIElement& back = Button(screen.Name() + "Back", screen, {240.0f, BUTTON_HEIGHT},
                                        {-792.0f, -444.0f}, "BACK", false, std::move(onClick));
    back.GetObject().AddComponent<UI::Navigation::GamepadClick>().actionMap = "Cancel";
    return back;
}

/// One team card: logo, name, rating bar and number, arrows, the lock overlay and its unlock
/// button.
UI::Utilities::TeamSelectionTeam& PickerCard(const std::string& name, const std::string& caption,
                                             Object& parent, float x) {
    Object& card = Centred(name, parent, {720.0f, 640.0f}, {x, 40.0f});
    Fill(card, SURFACE);
    Object& heading = Centred("Caption", card, {656.0f, 56.0f}, {0.0f, 276.0f});
    Label(heading, caption, 30.0f, SECONDARY_TEXT);
    auto& picker = card.AddComponent<UI::Utilities::TeamSelectionTeam>();
    // The selector sits on the card beside the picker. The arrows only step the selector, and the
    // picker reaches it through the reference set on the next line.
    auto& selector = card.AddComponent<UI::Selector>();
    picker.selector = &selector;

    Object& logo = Centred("Logo", card, {256.0f, 256.0f}, {0.0f, 104.0f});
    // The image is added directly, without `Fill`, so no placeholder colour is set for the logo.
    auto& logoImage = logo.AddComponent<Engine::Gui::Image>();
    logoImage.SetRaycastTarget(false);
    picker.teamLogoImage = &logoImage;

    // Same size and offset as the logo, so it covers the logo exactly. It is created after the
    // logo, and its texts are its children, so switching this one object shows or hides the whole
    // lock.
    Object& lock = Centred("LockOverlay", card, {256.0f, 256.0f}, {0.0f, 104.0f});
    Fill(lock, DIM);
    lock.GetComponent<Engine::Gui::Image>()->SetRaycastTarget(false);
    Object& padlock = Centred("Locked", lock, {256.0f, 64.0f}, {0.0f, 24.0f});
    Label(padlock, "LOCKED", 36.0f, BAD);
    Object& lockName = Centred("LockTeamName", lock, {256.0f, 48.0f}, {0.0f, -40.0f});
    picker.lockTeamNameText = &Label(lockName, "", 24.0f, TEXT);
    picker.lockOverlay = &lock;

    Object& teamName = Centred("TeamName", card, {560.0f, 72.0f}, {0.0f, -72.0f});
    picker.teamNameText = &Label(teamName, "", 48.0f, TEXT);

    // The bar runs from -280 to 168 and the number's box from 180 to 300, so they keep 12 apart.
    picker.overallFiller = &RatingBar("RatingBar", card, {448.0f, 24.0f}, {-56.0f, -152.0f}, SECONDARY_BUTTON, 2.0f);
    Object& rating = Centred("Overall", card, {120.0f, 56.0f}, {240.0f, -152.0f});
    picker.overallText = &Label(rating, "", 30.0f, TEXT);

    // A reference that both arrow handlers copy and check at each press, as the card may be gone
    // by then.
    Engine::Ref<UI::Selector> steps(&selector);
    Button(name + "Back", card, {96.0f, 96.0f}, {-296.0f, -72.0f}, "<", false, [steps] {
        if (UI::Selector* s = steps.Get()) {
            s->Back();
        }
    });
    Button(name + "Next", card, {96.0f, 96.0f}, {296.0f, -72.0f}, ">", false, [steps] {
        if (UI::Selector* s = steps.Get()) {
            s->Next();
        }
    });
    Engine::Ref<UI::Utilities::TeamSelectionTeam> self(&picker);
    // The press goes to the picker of this card, so each side unlocks the team it is showing.
    auto& unlock = Button(name + "Unlock", card, {560.0f, BUTTON_HEIGHT}, {0.0f, -248.0f},
                          "WATCH AD TO UNLOCK", false, [self] {
                              if (auto* p = self.Get()) {
                                  p->UnlockTeamAD();
                              }
                          });
    // The picker keeps the button's object rather than its element, which lets it switch the whole
    // button on and off.
    picker.unlockAdButton = &unlock.GetObject();
    return picker;
}

/// One row of the match settings: its label, the value between two arrows.
std::pair<UI::Selector*, Engine::Gui::Text*> SettingRow(const std::string& name, const std::string& caption,
                                                        Object& parent, float y) {
    Object& row = Centred(name, parent, {1120.0f, 112.0f}, {0.0f, y});
    Fill(row, SURFACE);
    Object& label = Centred("Caption", row, {400.0f, 96.0f}, {-340.0f, 0.0f});
    Label(label, caption, 36.0f, SECONDARY_TEXT).SetAlignment(Engine::Gui::TextAnchor::MiddleLeft);
    auto& selector = row.AddComponent<UI::Selector>();
    // The value is centred at 200, midway between the arrows at -16 and 416. It spans 40 to 360,
    // and the 96-wide arrows end at 32 and begin at 368, leaving 8 on each side.
    Object& value = Centred("Value", row, {320.0f, 96.0f}, {200.0f, 0.0f});
    auto& text = Label(value, "", 36.0f, TEXT);
    Engine::Ref<UI::Selector> steps(&selector);
    Button(name + "Back", row, {96.0f, 96.0f}, {-16.0f, 0.0f}, "<", false, [steps] {
        if (UI::Selector* s = steps.Get()) {
            s->Back();
        }
    });
    Button(name + "Next", row, {96.0f, 96.0f}, {416.0f, 0.0f}, ">", false, [steps] {
        if (UI::Selector* s = steps.Get()) {
            s->Next();
        }
    });
    // The caller stores both: the settings panel reads the choice from the selector and writes its
    // wording into the text.
    return {&selector, &text};
}

// Builds the first screen: a column of main buttons on the left, shortcuts along the top and links
// at the lower right. Most presses go to controller methods through `Handler`; the ball shop,
// coins and spin buttons go through the shell hooks instead.
void BuildMainScreen(Object& parent, MainManager& menu, UI::Panels::MainMenuPanel& panel) {
    Object& screen = Screen("MainScreen", parent, MAIN_SCREEN_LAYER, true);
    Title(screen, "HALVEX FOOTBALL");
    // Centre of the left column. The main buttons are 560 wide here, so the column spans -872 to
    // -312.
    const float x = -592.0f;
    auto& quick = Button("QuickMatchButton", screen, {560.0f, PRIMARY_HEIGHT}, {x, 200.0f}, "QUICK MATCH",
                         true, Handler(menu, &MainManager::QuickPlayFn));
    // The tournament button's click list is the main menu panel's to fill.
    auto& tournament =
        Button("TournamentButton", screen, {560.0f, BUTTON_HEIGHT}, {x, 72.0f}, "TOURNAMENT", false);
    panel.TournamentBtn = &tournament;
    Button("SettingsButton", screen, {560.0f, BUTTON_HEIGHT}, {x, -152.0f}, "SETTINGS", false,
           Handler(menu, &MainManager::turnonsettingpanel));
    Object& levelCaption = Centred("LevelCaption", screen, {560.0f, 48.0f}, {x, -256.0f});
    Label(levelCaption, "COMPUTER LEVEL", 24.0f, SECONDARY_TEXT);
    // Three buttons of 176 placed 192 apart leave gaps of 16 and cover 192 + 88 = 280 on each side
    // of `x`, which matches the 560 width of the column above.
    Button("EasyButton", screen, {176.0f, BUTTON_HEIGHT}, {x - 192.0f, -336.0f}, "EASY", false,
           Handler(menu, &MainManager::SetEasy));
    Button("MediumButton", screen, {176.0f, BUTTON_HEIGHT}, {x, -336.0f}, "MEDIUM", false,
           Handler(menu, &MainManager::SetMedium));
    Button("HardButton", screen, {176.0f, BUTTON_HEIGHT}, {x + 192.0f, -336.0f}, "HARD", false,
           Handler(menu, &MainManager::SetHard));

    // Makes a handler from a pointer to one of the hook fields. The field is read at the press,
    // not now, so a hook set after the menu is built still works. An unset hook is skipped,
    // because calling an empty `std::function` would throw.
    auto hook = [](std::function<void()> MainManager::ShellHooks::*member) {
        return [member] {
            if (const auto& f = MainManager::Hooks.*member) {
                f();
            }
        };
    };
    // Built late but placed between the tournament button at 72 and the settings button at -152.
    // The steps of 112 leave 16 between buttons 96 high.
    Button("BallShopButton", screen, {560.0f, BUTTON_HEIGHT}, {x, -40.0f}, "BALL SHOP", false,
           hook(&MainManager::ShellHooks::openBallShop));
    Button("CoinsButton", screen, {240.0f, BUTTON_HEIGHT}, {264.0f, 444.0f}, "COINS", false,
           hook(&MainManager::ShellHooks::openCoinStore));
    Button("DailyRewardButton", screen, {272.0f, BUTTON_HEIGHT}, {536.0f, 444.0f}, "DAILY", false,
           Handler(menu, &MainManager::opendailyreward));
    Button("SpinButton", screen, {240.0f, BUTTON_HEIGHT}, {808.0f, 444.0f}, "SPIN", false,
           hook(&MainManager::ShellHooks::openSpinWheel));
    // The links sit above the device hints of the bottom-right corner.
    Button("RateUsButton", screen, {272.0f, BUTTON_HEIGHT}, {192.0f, -336.0f}, "RATE US", false,
           Handler(menu, &MainManager::RateUs));
    Button("MoreGamesButton", screen, {320.0f, BUTTON_HEIGHT}, {504.0f, -336.0f}, "MORE GAMES", false,
           Handler(menu, &MainManager::MoreGames));
    Button("PrivacyButton", screen, {240.0f, BUTTON_HEIGHT}, {792.0f, -336.0f}, "PRIVACY", false,
           Handler(menu, &MainManager::PrivacyPolicy));
    FirstFocus(screen, quick);
    menu.MainScreen = &screen;
}

// Builds the team choice, the first step of a quick match. Its Play button leads to the ball
// screen; the match itself starts from the settings step.
void BuildQuickPlay(Object& parent, MainManager& menu, UI::Panels::MainMenuPanel& panel) {
    Object& screen = Screen("QuickPlay", parent, QUICK_PLAY_LAYER, true);
    // The screen is active from the start but hidden by its group: transparent, not interactable
    // and open to raycasts. Its pickers are therefore live before it is first shown, unlike the
    // step screens, which are switched off.
    auto& group = screen.AddComponent<Engine::Gui::CanvasGroup>();
    group.SetAlpha(0.0f);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    screen.GetComponent<UI::Panels::MenuScreen>()->group = &group;
    Title(screen, "QUICK MATCH");
    auto& home = PickerCard("HomeTeam", "HOME", screen, -440.0f);
    auto& away = PickerCard("AwayTeam", "AWAY", screen, 440.0f);
    // Each picker must know the other, so both cards have to be built before the links are set.
    home.otherTeam = &away;
    away.otherTeam = &home;
    Object& vs = Centred("Versus", screen, {160.0f, 96.0f}, {0.0f, 40.0f});
    Label(vs, "VS", 56.0f, ACCENT);
    auto& play = Button("QuickPlayButton", screen, {480.0f, PRIMARY_HEIGHT}, {0.0f, -400.0f}, "PLAY", true,
                        Handler(menu, &MainManager::ShowBallSelectionScreen));
    BackButton(screen, Handler(menu, &MainManager::BackBtnAtQuickPlay));
    FirstFocus(screen, play);
    panel.homeTeam = &home;
    panel.awayTeam = &away;
    // The controller gets the group as well as the object, since this screen is hidden through its
    // group and not by deactivating it.
    menu.quickpanel = &group;
    menu.Gameobjquickpanel = &screen;
    // The pickers hide this button while a locked team shows, so the player cannot go on with one.
    menu.PlayButtonAtQuickPlay = &play.GetObject();
}

/// A step before Play: a title, one card of text, next and back.
Object& StepScreen(const std::string& name, Object& parent, int layer, const std::string& title,
                   const std::string& card, const std::string& nextLabel, std::function<void()> next,
                   std::function<void()> back) {
    // Starts inactive and waits for the controller to open it. The returned object is what the
    // caller stores in the controller's field for that.
    Object& screen = Screen(name, parent, layer, false);
    Title(screen, title);
    Object& body = Centred("Card", screen, {960.0f, 400.0f}, {0.0f, 40.0f});
    Fill(body, SURFACE);
    Object& text = Centred("Text", body, {880.0f, 96.0f});
    Label(text, card, 48.0f, TEXT);
    // The handler is moved on, so `next` is empty after this line; the same holds for `back`
    // below.
    auto& nextButton = Button(name + "Next", screen, {480.0f, PRIMARY_HEIGHT}, {0.0f, -400.0f}, nextLabel,
                              true, std::move(next));
    BackButton(screen, std::move(back));
    FirstFocus(screen, nextButton);
    return screen;
}

void BuildSettingsStep(Object& parent, MainManager& menu) {
    // Active when built: the settings wake with the interface, apply the stored values and
    // switch their screen off.
    Object& screen = Screen("WeatherPanel", parent, SETTINGS_STEP_LAYER, true);
    Title(screen, "MATCH SETTINGS");
    auto& settings = screen.AddComponent<UI::Panels::MatchSettingsPanel>();
    // Each row yields a selector and its text, which are then stored as a pair in the settings
    // component. The labels stay empty here because that component writes them.
    auto [dayTime, dayTimeText] = SettingRow("DayTime", "TIME OF DAY", screen, 200.0f);
    auto [side, sideText] = SettingRow("Side", "YOUR SIDE", screen, 64.0f);
    auto [level, levelText] = SettingRow("Level", "COMPUTER LEVEL", screen, -72.0f);
    settings.dayTimeSelector = dayTime;
    settings.dayTimeText = dayTimeText;
    settings.sideSelector = side;
    settings.sideText = sideText;
    settings.aiLevelSelector = level;
    settings.difficultyText = levelText;
    // Last step of the path: this button starts the match, while the back button returns to the
    // step before.
    auto& play = Button("PlayGameButton", screen, {480.0f, PRIMARY_HEIGHT}, {0.0f, -400.0f}, "PLAY", true,
                        Handler(menu, &MainManager::PlayGame));
    BackButton(screen, Handler(menu, &MainManager::BackAtWeatherSelection));
    FirstFocus(screen, play);
    menu.WeatherPanel = &screen;
}

// Searches depth first, starting with `root` itself, and returns the first object whose name
// matches exactly, or null. Names such as "Title" and "Caption" repeat across screens, so start
// from the narrowest root that holds the target; otherwise an earlier screen's object wins.
Object* FindByName(Object& root, const std::string& name) {
    if (root.Name() == name) {
        return &root;
    }
    for (int i = 0; i < root.ChildCount(); ++i) {
        if (Object* found = FindByName(*root.Child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Object& BuildMenuScreens(Object& canvas) {
    Object& host = Stretched("MainMenu", canvas);
    // The controller and the panel must exist before any screen is built, because the button
    // handlers take references to them and the builders fill their fields.
    auto& menu = host.AddComponent<MainManager>();
    auto& panel = host.AddComponent<UI::Panels::MainMenuPanel>();
    menu.mainMenuPanel = &panel;
    // The screens go under the panel's own group object rather than directly under the host, so
    // showing or hiding the panel affects them together.
    auto& group = PanelScreen(panel);
    Object& screens = group.GetObject();
    Fill(screens, BACKGROUND);
    BuildMainScreen(screens, menu, panel);
    BuildQuickPlay(screens, menu, panel);
    menu.BallSelection = &StepScreen(
        "BallSelection", screens, BALL_SCREEN_LAYER, "MATCH BALL", "A FRESH BALL EVERY MATCH", "NEXT",
        Handler(menu, &MainManager::ShowStadiumPanel), Handler(menu, &MainManager::BackBallSelectionScreen));
    menu.StadiumPanel = &StepScreen("StadiumPanel", screens, STADIUM_SCREEN_LAYER, "STADIUM", "SMALL STADIUM",
                                    "NEXT", Handler(menu, &MainManager::ShowWeatherSelection),
                                    Handler(menu, &MainManager::BackatStadiumPanel));
    BuildSettingsStep(screens, menu);
    // An informational screen with one way out, so its OK and back buttons share the same handler.
    Object& daily = StepScreen("DailyRewardPanel", screens, DAILY_REWARD_LAYER, "DAILY REWARD",
                               "NO REWARD TODAY", "OK", Handler(menu, &MainManager::backbuttonatdaiily),
                               Handler(menu, &MainManager::backbuttonatdaiily));
    menu.DailyRewardPanel = &daily;
    return host;
}

// Joins the menu to screens made by other builders on the same canvas, so it must run after those
// and after `BuildMenuScreens`. Without a "MainMenu" it does nothing, and a screen that is not
// found leaves its field null. Each call adds the back listeners again, so one call per canvas is
// enough.
void WireMenuScreens(Object& canvas) {
    Object* host = FindByName(canvas, "MainMenu");
    if (host == nullptr) {
        return;
    }
    // The two components are used unchecked: an object named "MainMenu" must carry both, as
    // `BuildMenuScreens` sets it up.
    auto* menu = host->GetComponent<MainManager>();
    auto* panel = host->GetComponent<UI::Panels::MainMenuPanel>();
    menu->SettingPanel = FindByName(canvas, "SettingsPanel");
    panel->tournamentPanel = FindByName(canvas, "TournamentPanel");
    panel->tournamentSetupPanel = FindByName(canvas, "TournamentSetupPanel");
    // The set-up screen's start is the tournament path's Play: the picker of the team to enter
    // hides it while a locked team shows, as the quick match's pickers hide theirs.
    if (Object* setup = panel->tournamentSetupPanel.Get()) {
        menu->PlayButtonAtTournament = FindByName(*setup, "StartButton");
    }
    // The back buttons of those screens also take the menu's own way back, so the main screen
    // they hid comes back and the tournament path ends with the bracket.
    const struct {
        Object* screen;
        void (MainManager::*handler)();
    } backs[] = {{menu->SettingPanel.Get(), &MainManager::backsettingbutton},
                 {panel->tournamentPanel.Get(), &MainManager::BackBtnAtTournamentScreenTeamSelection},
                 {panel->tournamentSetupPanel.Get(), &MainManager::BackBtnAtTournamentTeamSelection}};
    for (const auto& back : backs) {
        // The search starts at the screen, not the canvas, since the screens use the same button
        // name. A missing screen, button or element skips only that entry.
        Object* button = back.screen != nullptr ? FindByName(*back.screen, "BackButton") : nullptr;
        auto* element = button != nullptr ? button->GetComponent<InteractiveUIElement>() : nullptr;
        if (element != nullptr) {
            // Adds to the click list without replacing it, so whatever the screen's own back
            // button already does still happens.
            element->onClick.AddListener(
                Engine::CallbackList<>::Listener::FromCallable(element, Handler(*menu, back.handler)));
        }
    }
}

// Builds the advert overlay on a canvas of its own under `root`, apart from the menu's canvas, so
// its sort order is set independently. It returns the canvas, not the host that carries the
// component.
Object& BuildAdvertStandIn(Object& root) {
    Object& canvas = Canvas("AdvertOverlay", ADVERT_SORT_ORDER, &root);
    Object& host = Stretched("Advert", canvas);
    auto& advert = host.AddComponent<Shell::AdvertStandIn>();
    auto& group = PanelScreen(advert);
    Object& card = DimmedCard(group.GetObject(), 0.8f, {960.0f, 560.0f}, RAISED);
    Object& title = Centred("Title", card, {880.0f, 96.0f}, {0.0f, 160.0f});
    Label(title, "ADVERT", 64.0f, ACCENT);
    Object& text = Centred("Text", card, {880.0f, 96.0f}, {0.0f, 32.0f});
    Label(text, "CLOSE IT TO EARN YOUR REWARD", 30.0f, TEXT);
    // Made without a handler: the advert component receives the button on the next line and
    // decides what closing means.
    auto& close = Button("CloseButton", card, {400.0f, PRIMARY_HEIGHT}, {0.0f, -168.0f}, "CLOSE", true);
    advert.closeButton = &close;
    auto& snap = host.AddComponent<UI::GamepadInput::SnapLayer>();
    // The overlay is a panel, not a `MenuScreen`, so the layer follows it through `targetPanel`
    // and keeps its automatic registering. The close button is the only target, so the focus lands
    // there.
    snap.targetPanel = &advert;
    snap.layer = ADVERT_LAYER;
    snap.SetSnapTarget(&close.GetObject());
    return canvas;
}

} // namespace Halvex::Content
