// The shipped menu: the framework root starts up into the general interface's main menu, with
// its music; the menu controller's click handlers switch the screens; the seams of the parts
// still to come do nothing harmful.

#include "content/scenes/ContentScenes.h"
#include "content/ui/UIBuilders.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Text.h"
#include "engine/prefs/Prefs.h"
#include "framework/database/DatabaseService.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "match/tournament/TournamentManager.h"
#include "engine/services/RewardedAds.h"
#include "shell/AdvertStandIn.h"
#include "shell/MainManager.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/ui/panels/MainMenuShown.h"
#include "ui/InteractiveUIElement.h"
#include "ui/UILoader.h"
#include "ui/gamepadinput/SnapManager.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/MatchSettingsPanel.h"
#include "ui/panels/TournamentSetupPanel.h"
#include "ui/utilities/ImageFiller.h"
#include "ui/utilities/TeamSelectionTeam.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Shell::MainManager;
using UI::Panels::MainMenuPanel;

// Boots the real framework template in a headless world. The hooks and the tournament flag are
// static and outlive a test, so they are reset both before and after each one.
class ShippedMenu : public HeadlessWorld {
protected:
    ShippedMenu() {
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Database::DatabaseService::ForgetTeamsForTests();
        // Without stored settings the menu starts from its defaults, which the first test relies
        // on when it expects WorldClass and Home.
        Engine::Prefs::Install(nullptr);
        Content::RegisterContentScenes();
        // The null backend needs no sound device; the system still keeps records of what was
        // played and stopped, and Playing() reads those.
        audio = Engine::Audio::AudioSystem::Create(World(), {Engine::Audio::AudioBackendKind::Null, true});
        MainManager::Hooks = {};
        MainMenuPanel::istournament = false;
    }
    void TearDown() override {
        // The sound system leaves the world's stages as it goes, so it goes first.
        audio.reset();
        HeadlessWorld::TearDown();
        // The tests install lambdas that capture their own locals by reference, so none may be
        // left for the next test to call.
        MainManager::Hooks = {};
        MainMenuPanel::istournament = false;
    }

    /// Starts the game's framework and waits for the main menu.
    MainManager& Boot() { return BootToMainMenu(World(), 30); }

    // Goes through the records in order and lets the last Play or Stop of the source decide: Play,
    // Stop, Play gives true, and a source without records gives false.
    bool Playing(const std::string& source) const {
        bool playing = false;
        for (const auto& r : audio->Records()) {
            if (r.sourceName == source && r.kind == Engine::Audio::AudioRecordKind::Play) {
                playing = true;
            } else if (r.sourceName == source && r.kind == Engine::Audio::AudioRecordKind::Stop) {
                playing = false;
            }
        }
        return playing;
    }

    // Shown and Hidden are not opposites: a group halfway through a fade, say at alpha 0.5, is
    // neither. A test that expects one of them therefore also checks that the fade has ended.
    static bool Shown(const Engine::Ref<Engine::Gui::CanvasGroup>& group) {
        return group->Alpha() == 1.0f && group->Interactable() && group->BlocksRaycasts();
    }
    static bool Hidden(const Engine::Ref<Engine::Gui::CanvasGroup>& group) {
        return group->Alpha() == 0.0f && !group->Interactable() && !group->BlocksRaycasts();
    }

    // Gives "none" both when nothing is focused and when the focused element has no object, so a
    // test can compare names without null checks.
    static std::string FocusName() {
        UI::GamepadInput::ISnappable* s = UI::GamepadInput::SnapManager::Current()->CurrentPointed();
        return s != nullptr && s->gObject() != nullptr ? s->gObject()->Name() : "none";
    }

    // Owned by the fixture but attached to the world, hence the explicit reset in TearDown.
    std::unique_ptr<Engine::Audio::AudioSystem> audio;
};

// Checks the wiring of the shipped templates: a reference lost in the content shows up here as a
// null screen. The ASSERT lines guard the pointers that later lines dereference.
TEST_F(ShippedMenu, TheFrameworkStartsIntoTheMainMenuWithItsMusicAndEveryScreenWired) {
    MainManager& menu = Boot();
    EXPECT_EQ(&menu, MainManager::instance());
    Engine::Object* general = UI::UILoader::Current()->GeneralUILoader.CurrentInstantiated();
    ASSERT_NE(nullptr, general);
    EXPECT_EQ(&general->Root(), &menu.GetObject().Root()) << "the menu is part of the general interface";
    for (const auto* screen :
         {&menu.MainScreen, &menu.BallSelection, &menu.StadiumPanel, &menu.WeatherPanel,
          &menu.Gameobjquickpanel, &menu.PlayButtonAtQuickPlay, &menu.DailyRewardPanel}) {
        EXPECT_NE(nullptr, screen->Get());
    }
    ASSERT_NE(nullptr, menu.quickpanel.Get());
    ASSERT_NE(nullptr, menu.mainMenuPanel.Get());
    MainMenuPanel& panel = *menu.mainMenuPanel;
    ASSERT_NE(nullptr, panel.homeTeam.Get());
    ASSERT_NE(nullptr, panel.awayTeam.Get());
    ASSERT_NE(nullptr, panel.TournamentBtn.Get());
    EXPECT_TRUE(menu.MainScreen->IsActiveInTree());
    EXPECT_TRUE(Hidden(menu.quickpanel));
    EXPECT_FALSE(menu.WeatherPanel->IsActive()) << "the settings woke and switched their screen off";
    EXPECT_EQ(Data::AILevel::WorldClass, UI::Panels::MatchSettingsPanel::AILEVEL);
    EXPECT_EQ(UI::Panels::MatchSettingsPanel::UserTeam::Home, UI::Panels::MatchSettingsPanel::SIDE);
    ASSERT_TRUE(panel.homeTeam->SelectedTeam());
    ASSERT_TRUE(panel.awayTeam->SelectedTeam());
    // Both cards pick a team on their own at start, and the two picks must differ for a quick
    // match to make sense.
    EXPECT_NE(panel.homeTeam->SelectedTeam(), panel.awayTeam->SelectedTeam());
    EXPECT_TRUE(Playing("BG_MainBg"));
    EXPECT_FALSE(Playing("BG_GamePlay"));
    EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Error));
}

TEST_F(ShippedMenu, TheClickHandlersSwitchTheScreensAndTheAdvertStepsComeInTheirPlaces) {
    MainManager& menu = Boot();
    std::vector<std::string> journal;
    // The hooks write to one shared journal, so the test checks the order of the advert calls as
    // well as their presence.
    MainManager::Hooks.showMediumBanner = [&] { journal.push_back("banner shown"); };
    MainManager::Hooks.hideMediumBanner = [&] { journal.push_back("banner hidden"); };
    MainManager::Hooks.setIsMainMenuBigBanner = [&](bool on) {
        journal.push_back(on ? "big on" : "big off");
    };
    MainManager::Hooks.showInterstitial = [&] { journal.push_back("interstitial"); };
    bool ballInterstitial = false;
    // Answers true for this one key and only while ballInterstitial is set. The variable is
    // captured by reference, so changing it later switches the answer without installing the hook
    // again.
    MainManager::Hooks.remoteFlag = [&](const std::string& key) {
        return key == "AdmobIntertital1" && ballInterstitial;
    };
    auto active = [](const Engine::Ref<Engine::Object>& o) { return o->IsActive(); };

    // The steps form one walk through the menu: each handler starts from the screens the one
    // before it left, so the rows cannot be reordered or run alone.
    struct HandlerStep {
        const char* what;
        void (MainManager::*handler)();
        // The order inside a row counts: the stadium screen logs "big on" before "banner shown",
        // while the settings screen logs them the other way round.
        std::vector<std::string> adverts;
    } steps[] = {
        {"QuickPlayFn", &MainManager::QuickPlayFn, {}},
        {"ShowBallSelectionScreen", &MainManager::ShowBallSelectionScreen, {}},
        {"ShowStadiumPanel", &MainManager::ShowStadiumPanel, {"big on", "banner shown"}},
        {"ShowWeatherSelection", &MainManager::ShowWeatherSelection, {"big on", "banner shown"}},
        {"BackAtWeatherSelection", &MainManager::BackAtWeatherSelection, {"big on", "banner shown"}},
        {"BackatStadiumPanel", &MainManager::BackatStadiumPanel, {"big off", "banner hidden"}},
        {"BackBallSelectionScreen", &MainManager::BackBallSelectionScreen, {}},
        {"BackBtnAtQuickPlay", &MainManager::BackBtnAtQuickPlay, {}},
        {"turnonsettingpanel", &MainManager::turnonsettingpanel, {"banner shown", "big on"}},
        {"backsettingbutton", &MainManager::backsettingbutton, {"big off", "banner hidden"}},
        {"opendailyreward", &MainManager::opendailyreward, {}},
        {"backbuttonatdaiily", &MainManager::backbuttonatdaiily, {}},
    };
    // Row i holds the screens expected after steps[i], so a new step needs a row at the same
    // place. The ninth row is all false because the settings screen, which has no column here, is
    // open then.
    struct Screens {
        bool main, quickShown, ball, stadium, weather, daily;
    } expected[] = {
        {false, true, false, false, false, false},  {false, false, true, false, false, false},
        {false, false, false, true, false, false},  {false, false, false, false, true, false},
        {false, false, false, true, false, false},  {false, false, true, false, false, false},
        {false, true, false, false, false, false},  {true, false, false, false, false, false},
        {false, false, false, false, false, false}, {true, false, false, false, false, false},
        {false, false, false, false, false, true},  {true, false, false, false, false, false},
    };
    for (int i = 0; i < static_cast<int>(std::size(steps)); ++i) {
        // Emptied before each handler, so a row is compared with the calls of its own step and not
        // with the sum of the walk.
        journal.clear();
        // The handler is taken out of the table before the call: GCC 12's bounds check of an
        // indexed pointer-to-member call on a class with virtual functions reads the index
        // from a temporary only its virtual-call branch writes.
        void (MainManager::*handler)() = steps[i].handler;
        (menu.*handler)();
        EXPECT_EQ(steps[i].adverts, journal) << steps[i].what;
        const Screens& e = expected[i];
        EXPECT_EQ(e.main, active(menu.MainScreen)) << steps[i].what;
        EXPECT_EQ(e.quickShown, Shown(menu.quickpanel)) << steps[i].what;
        EXPECT_EQ(e.ball, active(menu.BallSelection)) << steps[i].what;
        EXPECT_EQ(e.stadium, active(menu.StadiumPanel)) << steps[i].what;
        EXPECT_EQ(e.weather, active(menu.WeatherPanel)) << steps[i].what;
        EXPECT_EQ(e.daily, active(menu.DailyRewardPanel)) << steps[i].what;
        // The settings screen is checked apart from the table: it may be open only after step 8,
        // turnonsettingpanel, and must be closed again after step 9.
        if (Engine::Object* settings = menu.SettingPanel.Get()) {
            EXPECT_EQ(i == 8, settings->IsActive()) << steps[i].what;
        }
    }

    // The settings screen's own back button also takes the menu's way back.
    ASSERT_NE(nullptr, menu.SettingPanel.Get()) << "the settings screen is wired";
    // The walk closed the settings through the menu's handler; now they are opened again to leave
    // them through the button on the screen itself.
    menu.turnonsettingpanel();
    Step(30);
    for (auto* e : menu.SettingPanel->GetComponentsInChildren<UI::InteractiveUIElement>()) {
        // The button is found by its object name, so renaming it in the template would leave the
        // screen open and fail the checks below.
        if (e->GetObject().Name() == "BackButton") {
            e->OnClick();
        }
    }
    Step(30);
    EXPECT_FALSE(menu.SettingPanel->IsActive());
    EXPECT_TRUE(menu.MainScreen->IsActive());

    // The ball screen's interstitial follows its remote switch.
    menu.QuickPlayFn();
    // Drops whatever QuickPlayFn logged, so that the comparison below covers the ball screen
    // alone.
    journal.clear();
    ballInterstitial = true;
    menu.ShowBallSelectionScreen();
    // The same handler logged nothing in the walk above, where the flag was false.
    EXPECT_EQ(std::vector<std::string>{"interstitial"}, journal);
    menu.BackBallSelectionScreen();

    // Play always asks for an interstitial; in tournament mode without a bracket manager it
    // does nothing more.
    journal.clear();
    // Set by hand instead of through the tournament button, so PlayGame takes the tournament path
    // with no bracket set up.
    MainMenuPanel::istournament = true;
    menu.PlayGame();
    EXPECT_EQ((std::vector<std::string>{"big off", "interstitial", "banner hidden"}), journal);
}

// Each handler runs while the settings are hidden, and the panel is then switched on to see
// whether it picks the stored level up.
TEST_F(ShippedMenu, TheDifficultyButtonsStoreTheLevelTheSettingsThenShow) {
    MainManager& menu = Boot();
    auto* settings = menu.WeatherPanel->GetComponent<UI::Panels::MatchSettingsPanel>();
    ASSERT_NE(nullptr, settings);
    // Stored numbers are positions in the selector's list: 0, 2 and 4 are Amateur, Professional
    // and Legendary, so the three buttons skip levels 1 and 3.
    struct Case {
        void (MainManager::*handler)();
        int stored;
        const char* shown;
    } cases[] = {{&MainManager::SetEasy, 0, "Amateur"},
                 {&MainManager::SetMedium, 2, "Professional"},
                 {&MainManager::SetHard, 4, "Legendary"}};
    for (const Case& c : cases) {
        (menu.*c.handler)();
        // The fallback is -1 because 0 is a real level; with 0 as fallback, a SetEasy that stored
        // nothing would still pass.
        EXPECT_EQ(c.stored, Engine::Prefs::GetInt("SETTING_AILEVEL", -1));
        // Switching the panel on is what makes it read the store; without this the text and the
        // selector would still show the earlier level.
        menu.WeatherPanel->SetActive(true);
        EXPECT_EQ(c.shown, settings->difficultyText->GetText());
        EXPECT_EQ(c.stored, settings->aiLevelSelector->CurrentSelected());
        // Hidden again so that the next handler also stores its level behind a closed panel.
        menu.WeatherPanel->SetActive(false);
    }
}

// Runs in two halves: first with the hooks empty, where the handlers must neither change the
// screen nor log an error, then with hooks installed, where the calls must arrive.
TEST_F(ShippedMenu, TheButtonsOfPartsStillToComeDoNothingHarmful) {
    MainManager& menu = Boot();
    const std::vector<std::string> seams{"BallShopButton", "CoinsButton",     "SpinButton",
                                         "RateUsButton",   "MoreGamesButton", "PrivacyButton"};
    for (UI::InteractiveUIElement* button :
         menu.MainScreen->GetComponentsInChildren<UI::InteractiveUIElement>()) {
        // Other buttons of the main screen are skipped, since clicking them would open another
        // screen and break the checks after the click.
        if (std::find(seams.begin(), seams.end(), button->GetObject().Name()) == seams.end()) {
            continue;
        }
        button->OnClick();
        // Gives a click time to show a delayed effect before the screens are checked.
        Step(30);
        EXPECT_TRUE(menu.MainScreen->IsActive()) << button->GetObject().Name();
        EXPECT_TRUE(menu.mainMenuPanel->IsActive()) << button->GetObject().Name();
    }
    // These handlers are called directly and not through a button. Their hooks are still empty, so
    // each has to cope with a missing target.
    menu.Doublereward();
    menu.doublecoin();
    menu.backspin();
    EXPECT_TRUE(menu.MainScreen->IsActive());
    EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Error));

    // Filled, the seams are reached.
    std::vector<std::string> reached;
    MainManager::Hooks.openUrl = [&](const std::string&) { reached.push_back("url"); };
    MainManager::Hooks.moreGames = [&] { reached.push_back("more games"); };
    MainManager::Hooks.privacyPolicy = [&] { reached.push_back("privacy"); };
    // Records the amount as text, so the last entry shows both that doublecoin reached the hook
    // and that it asked for 2000 coins.
    MainManager::Hooks.addCoins = [&](int coins) { reached.push_back(std::to_string(coins)); };
    menu.RateUs();
    menu.MoreGames();
    menu.PrivacyPolicy();
    menu.doublecoin();
    EXPECT_EQ((std::vector<std::string>{"url", "more games", "privacy", "2000"}), reached);
}

TEST_F(ShippedMenu, ADueDailyRewardOpensItsPanelOverAHiddenMainScreenAtEveryMenuStart) {
    // Installed before Boot because the menu asks for the reward while it starts; set afterwards,
    // it would come too late for this test.
    MainManager::Hooks.isDailyRewardAvailable = [] { return true; };
    MainManager& menu = Boot();
    EXPECT_TRUE(menu.DailyRewardPanel->IsActive());
    EXPECT_FALSE(menu.MainScreen->IsActive());
    EXPECT_FALSE(menu.Gameobjquickpanel->IsActive());
    // Leaving the reward has to bring back the main screen, which the start left hidden.
    menu.backbuttonatdaiily();
    EXPECT_TRUE(menu.MainScreen->IsActive());
}

// Follows the tournament path in and out again, then repeats the click with the manager gone.
TEST_F(ShippedMenu, TheTournamentButtonHandsItsScreensOverAndTheBracketLeadsBackToAWorkingMenu) {
    MainManager& menu = Boot();
    MainMenuPanel& panel = *menu.mainMenuPanel;
    auto* tournament = MatchEngine::TournamentManager::Current();
    ASSERT_NE(nullptr, tournament);
    ASSERT_NE(nullptr, panel.tournamentPanel.Get()) << "the bracket screen is wired";
    // Starts a bracket with the first loaded team, so the button finds one and opens the bracket
    // screen instead of the team selection.
    ASSERT_TRUE(
        MatchEngine::TournamentManager::StartNewTournament(Database::DatabaseService::LoadTeams().front()));

    panel.TournamentBtn->OnClick();
    Step(30);
    EXPECT_TRUE(MainMenuPanel::istournament);
    // The manager must point at the very objects the panel holds, not at copies, or it would
    // switch screens nobody sees.
    EXPECT_EQ(panel.tournamentPanel.Get(), tournament->tournamentPanel.Get());
    EXPECT_EQ(panel.tournamentSetupPanel.Get(), tournament->tournamentSetupPanel.Get());
    EXPECT_TRUE(panel.tournamentPanel->IsActive()) << "the saved bracket shows";
    EXPECT_FALSE(menu.MainScreen->IsActive());
    EXPECT_TRUE(Hidden(menu.quickpanel));

    // The bracket's back button ends the tournament path: the main screen shows again and a
    // quick Play starts a quick match, not the bracket's.
    Engine::Object* back = nullptr;
    // The loop only remembers the button, and the click comes after it, so the screens do not
    // change while their elements are being walked through.
    for (auto* e : panel.tournamentPanel->GetComponentsInChildren<UI::InteractiveUIElement>()) {
        if (e->GetObject().Name() == "BackButton") {
            back = &e->GetObject();
        }
    }
    ASSERT_NE(nullptr, back);
    back->GetComponent<UI::InteractiveUIElement>()->OnClick();
    Step(30);
    // The flag is static and PlayGame depends on it: left true, a later quick match would be taken
    // for a tournament match.
    EXPECT_FALSE(MainMenuPanel::istournament);
    EXPECT_TRUE(menu.MainScreen->IsActive());
    EXPECT_FALSE(panel.tournamentPanel->IsActive());
    EXPECT_TRUE(panel.IsActive());
    EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Error));

    // Without a tournament manager the button warns and the menu stays usable.
    Engine::Destroy(tournament);
    // Lets the destruction finish, so that the next click finds no current manager.
    Step();
    panel.TournamentBtn->OnClick();
    Step(5);
    EXPECT_EQ(1, LogLines().CountContaining("No tournament manager", Engine::LogLevel::Warning));
    // The way back from the team selection must work without a manager too, and must leave the
    // tournament flag false.
    menu.BackBtnAtTournamentScreenTeamSelection();
    EXPECT_TRUE(menu.MainScreen->IsActive());
    EXPECT_FALSE(MainMenuPanel::istournament);
}

TEST_F(ShippedMenu, TheTournamentSetUpsStartIsItsPlayHiddenWhileALockedTeamShowsAndItsBarIsInTheAccent) {
    MainManager& menu = Boot();
    MainMenuPanel& panel = *menu.mainMenuPanel;
    ASSERT_NE(nullptr, panel.tournamentSetupPanel.Get());
    Engine::Object* start = nullptr;
    // The search runs before the button has opened this screen, and it passes true, unlike the
    // searches over open screens in the other tests.
    for (auto* e : panel.tournamentSetupPanel->GetComponentsInChildren<UI::InteractiveUIElement>(true)) {
        if (e->GetObject().Name() == "StartButton") {
            start = &e->GetObject();
        }
    }
    ASSERT_NE(nullptr, start);
    // The menu hides and shows the object it holds as the tournament's play button, so that
    // reference has to be this very button.
    EXPECT_EQ(start, menu.PlayButtonAtTournament.Get());

    // No saved bracket: the tournament button opens the team selection.
    panel.TournamentBtn->OnClick();
    Step(30);
    ASSERT_TRUE(panel.tournamentSetupPanel->IsActive());
    auto* setup = panel.tournamentSetupPanel->GetComponent<UI::Panels::TournamentSetupPanel>();
    ASSERT_NE(nullptr, setup);
    UI::Utilities::TeamSelectionTeam& picker = *setup->teamSelector;
    ASSERT_FALSE(picker.IsCurrentTeamLocked()) << "the list starts on a free team";
    EXPECT_TRUE(start->IsActive());
    // The limit of 40 keeps the loop from running forever if no team is locked; the ASSERT after
    // it then reports the failure.
    for (int i = 0; i < 40 && !picker.IsCurrentTeamLocked(); ++i) {
        picker.selector->Next();
    }
    ASSERT_TRUE(picker.IsCurrentTeamLocked());
    EXPECT_FALSE(start->IsActive()) << "no start while a locked team shows";
    // Steps on to a free team to show that the start button comes back and is not just hidden for
    // good.
    for (int i = 0; i < 40 && picker.IsCurrentTeamLocked(); ++i) {
        picker.selector->Next();
    }
    ASSERT_FALSE(picker.IsCurrentTeamLocked());
    EXPECT_TRUE(start->IsActive());
    EXPECT_TRUE(Hidden(menu.quickpanel)) << "the quick match's play is not the one switched";

    // The rating bar fills in the house accent, here and on the quick match's cards.
    Step(120);
    const Engine::Color accent = Content::UIBuild::ACCENT;
    for (UI::Utilities::TeamSelectionTeam* card : {&picker, panel.homeTeam.Get(), panel.awayTeam.Get()}) {
        const Engine::Gui::Image* bar = card->overallFiller->Image();
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ(accent, bar->GetColor()) << card->GetObject().Name();
    }
    const Engine::Gui::Image& bar = *picker.overallFiller->Image();
    // The expected fill is capped at 1, as a bar cannot be more than full: a computed 1.2 would be
    // compared as 1.0. The tolerance of 0.001 allows for float rounding.
    EXPECT_NEAR(std::min(1.0f, UI::Utilities::TeamSelectionTeam::FillOf(picker.SelectedTeam()->Overall())),
                bar.FillAmount(), 1e-3f);
}

TEST_F(ShippedMenu, TheAdvertStandInShowsOneAdvertAtATimeAndGrantsWhenClosed) {
    Boot();
    // Searched from the root of the interface, because the advert is part of the general interface
    // and not of the main menu.
    auto* advert = UI::UILoader::Current()->GetObject().Root().GetComponentInChildren<Shell::AdvertStandIn>();
    ASSERT_NE(nullptr, advert);
    std::vector<bool> told;
    // Two requests are made before a frame runs, so the second arrives while the first is still
    // being served.
    Engine::Services::RewardedAds::Show([&told](bool rewarded) { told.push_back(rewarded); });
    // This callback stores the opposite value. If it were called with true it would add false, so
    // a list of exactly one true proves that the first callback ran, and ran once.
    Engine::Services::RewardedAds::Show([&told](bool rewarded) { told.push_back(!rewarded); });
    Step(30);
    EXPECT_TRUE(advert->IsShowing());
    EXPECT_TRUE(advert->IsActive());
    EXPECT_EQ("CloseButton", FocusName()) << "the advert takes the focus";
    // The reward is reported on closing, so the list is compared only after this click.
    advert->closeButton->OnClick();
    Step(30);
    EXPECT_EQ(std::vector<bool>{true}, told) << "the second request, made while one showed, was dropped";
    EXPECT_FALSE(advert->IsActive());

    // Gone, it is no longer the provider: nothing shows and nothing is told.
    Engine::Destroy(advert);
    Step();
    EXPECT_EQ(nullptr, Engine::Services::RewardedAds::Installed());
    // With no provider the callback must not run at all, not even with false; the list therefore
    // keeps its one entry.
    Engine::Services::RewardedAds::Show([&told](bool rewarded) { told.push_back(rewarded); });
    EXPECT_EQ(1u, told.size());
}

} // namespace
} // namespace Halvex::Tests
