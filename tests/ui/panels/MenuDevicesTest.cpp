// The quick-match road through the shipped menu, played as a person plays it: with the
// scripted gamepad, then the keyboard, then the mouse. From the main menu pick two teams
// (with the keyboard and the mouse, one of them unlocked through the advert), change the three match settings
// and press Play: the pre-match screen shows the two teams; its Start kicks the match off with
// the settings chosen. Under Xvfb the screens
// are drawn by OpenGL (HALVEX_SCREENSHOT_DIR keeps a picture of each); without a display the
// run uses the null renderer. A second test restarts the game on its preference file.

#include "content/scenes/ContentScenes.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "framework/database/DatabaseService.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/MatchEngineLoader.h"
#include "match/MatchManager.h"
#include "shell/MainManager.h"
#include "tests/framework/input/GameInputWorld.h"
#include "tests/support/FindObject.h"
#include "tests/support/OffscreenGl.h"
#include "tests/ui/panels/MainMenuShown.h"
#include "ui/InteractiveUIElement.h"
#include "ui/UILoader.h"
#include "ui/gamepadinput/SnapManager.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/MatchSettingsPanel.h"
#include "ui/utilities/TeamSelectionTeam.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;
using Shell::MainManager;
using UI::Panels::MatchSettingsPanel;
using Upcoming = UI::MatchThemes::MatchEvents::UpcomingMatchEvent;

// The run's device picks the branch taken in Reach, Press and UseDevice. Gamepad and Keyboard
// carry a focus from button to button and then submit, while Mouse clicks a button's position
// directly and involves no focus at all.
enum class Device { Gamepad, Keyboard, Mouse };

// Becomes the last part of the test's name, as in Menu/QuickMatchByDevice.<test>/gamepad.
// GoogleTest wants these suffixes unique, so a further Device value needs a case of its own:
// through the default it would be a second "mouse".
std::string DeviceName(const ::testing::TestParamInfo<Device>& info) {
    switch (info.param) {
    case Device::Gamepad:
        return "gamepad";
    case Device::Keyboard:
        return "keyboard";
    default:
        return "mouse";
    }
}

/// Keeps the last pre-match record.
/// Keeps the last pre-match record and counts the kick-offs.
class PreMatchProbe : public Engine::Component {
public:
    // Null until the first pre-match event arrives, which is what the test waits on. Seen builds a
    // fresh request from the event's details, so the probe does not hold on to the event itself,
    // and a later event replaces the earlier record.
    std::shared_ptr<Shared::Responses::MatchCreateRequest> request;
    int kickOffs = 0;

protected:
    // Both subscriptions are mirrored in OnDisable with the same event type and handler. A handler
    // added here has to be removed there too, or the event manager would keep a disabled probe on
    // its list.
    void OnEnable() override {
        Halvex::Events::EventManager::Subscribe<Upcoming>(this, &PreMatchProbe::Seen);
        Halvex::Events::EventManager::Subscribe<MatchEngine::Events::KickOffEvent>(this,
                                                                                   &PreMatchProbe::KickedOff);
    }
    void OnDisable() override {
        Halvex::Events::EventManager::UnSubscribe<Upcoming>(this, &PreMatchProbe::Seen);
        Halvex::Events::EventManager::UnSubscribe<MatchEngine::Events::KickOffEvent>(
            this, &PreMatchProbe::KickedOff);
    }

private:
    void Seen(const Upcoming* e) {
        if (e != nullptr) {
            request = std::make_shared<Shared::Responses::MatchCreateRequest>(e->details);
        }
    }
    void KickedOff(const MatchEngine::Events::KickOffEvent* e) {
        if (e != nullptr) {
            ++kickOffs;
        }
    }
};

// Sets up the world both menu tests run in: renderer, audio, interface events and a probe that
// records what the match side announces. A test calls Boot first, then drives the menu through
// Press, which relies on Find for the target, on Reach to carry the focus there and on Tap to
// submit. Step lets frames pass between inputs.
class MenuWorld : public GameInputWorld {
protected:
    MenuWorld() {
        // The team list, the hooks and the tournament flag are static and outlive a single test,
        // so they are put back to a known state before anything is booted. TearDown resets the
        // last two again for whichever test follows in the process.
        Database::DatabaseService::ForgetTeamsForTests();
        Content::RegisterContentScenes();
        MainManager::Hooks = {};
        UI::Panels::MainMenuPanel::istournament = false;
        std::string error;
        // May come back empty, in which case Shot takes no pictures and the rest of the test runs
        // as usual.
        render_ = Tests::OpenOffscreenGl(World(), 1280, 720, &error);
        audio_ = Engine::Audio::AudioSystem::Create(World(), {Engine::Audio::AudioBackendKind::Null, true});
        events_ = std::make_unique<Engine::Gui::EventSystem>(World(), &System());
        Engine::Object& probeObject = Make("PreMatchProbe");
        // The probe is read after the menu has made way for the pre-match screen and again after
        // the kick-off, so its object is kept apart from what comes and goes with the screens.
        World().MarkPersistent(probeObject);
        probe = &probeObject.AddComponent<PreMatchProbe>();
    }
    // Releases the three systems in the reverse order of their making, and before the base class
    // takes down the world they were created on.
    void TearDown() override {
        events_.reset();
        audio_.reset();
        render_.reset();
        GameInputWorld::TearDown();
        MainManager::Hooks = {};
        UI::Panels::MainMenuPanel::istournament = false;
    }

    MainManager& Boot() { return BootToMainMenu(World(), 60); }

    // Dereferences the current snap manager, so one must exist: call it after Boot.
    static UI::GamepadInput::SnapManager& Focus() { return *UI::GamepadInput::SnapManager::Current(); }
    // Gives "none" both when nothing is focused and when the focused item has no object, so
    // callers can compare or print the result without a null check.
    static std::string FocusName() {
        UI::GamepadInput::ISnappable* s = Focus().CurrentPointed();
        return s != nullptr && s->gObject() != nullptr ? s->gObject()->Name() : "none";
    }
    // The x and y of the rect's world position serve directly as pointer coordinates, for clicks
    // as well as for the direction Reach pushes in. The object must carry a RectTransform.
    static Vector2 ScreenOf(const Engine::Object& o) {
        const Engine::Vector3 p = o.GetComponent<Engine::Gui::RectTransform>()->WorldPosition();
        return Vector2(p.x, p.y);
    }
    /// The object `name` on the interface that shows (the general one, else the match one).
    Engine::Object& Find(const std::string& name) const {
        UI::UILoader& loader = *UI::UILoader::Current();
        Engine::Object* found = nullptr;
        // The first hit wins, so a name present in both interfaces resolves to the general one. An
        // interface that is not loaded gives a null root and is skipped; the loader's own root
        // comes last and catches objects outside both.
        for (Engine::Object* root :
             {loader.GeneralUILoader.CurrentInstantiated(), loader.MatchUILoader.CurrentInstantiated(),
              &loader.GetObject().Root()}) {
            if (found == nullptr && root != nullptr) {
                found = FindObject(*root, name);
            }
        }
        EXPECT_NE(nullptr, found) << name;
        return *found;
    }

    void Tap(const char* path) {
        // The key stays down over two steps so that frames run with it held; pressed and released
        // with no step between, it could pass unnoticed. The four steps after the release let the
        // interface react.
        Keys().Press(path);
        Step(2);
        Keys().Release(path);
        Step(4);
    }
    /// Moves the focus step by step towards `name`, as a person would: the stick (or the arrow
    /// keys) pushed towards it from where the focus is.
    bool Reach(const std::string& name) {
        // The direction is worked out anew from the current focus on each attempt, so a move that
        // lands on a neighbour is corrected by the next one. Thirty attempts bound the search when
        // the target cannot be reached.
        for (int attempt = 0; attempt < 30; ++attempt) {
            if (FocusName() == name) {
                return true;
            }
            UI::GamepadInput::ISnappable* current = Focus().CurrentPointed();
            // Nothing holds the focus yet, for instance while a screen is still opening. Waiting
            // uses up an attempt, so this cannot loop for ever.
            if (current == nullptr || current->gObject() == nullptr) {
                Step(10);
                continue;
            }
            Vector2 d = ScreenOf(Find(name)) - ScreenOf(*current->gObject());
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // The focus sits on the target's spot but has another name. There is no direction left
            // to push in, and dividing by such a length would be meaningless.
            if (length < 1.0f) {
                return false;
            }
            // Scaled to length 1 for a full push of the stick: a target 300 to the right and 400
            // up gives (0.6, 0.8).
            d = d / length;
            if (device == Device::Gamepad) {
                Keys().Set("<Gamepad>/leftStick", d);
                Step(2);
                // Centred again before the long wait below, so that one attempt is one short push
                // and not a held stick that might run past the target.
                Keys().Set("<Gamepad>/leftStick", Vector2(0.0f, 0.0f));
            } else {
                // An arrow for each axis the way lies along; both for a clear diagonal.
                const float major = std::max(std::abs(d.x), std::abs(d.y));
                std::vector<const char*> keys;
                // With (0.6, 0.8) the threshold is 0.4 and both right and up are pressed; with
                // (0.2, 0.98) it is 0.49 and up goes alone. The larger axis always passes its own
                // half, so at least one arrow is chosen.
                if (std::abs(d.x) >= 0.5f * major) {
                    keys.push_back(d.x > 0 ? "<Keyboard>/rightArrow" : "<Keyboard>/leftArrow");
                }
                if (std::abs(d.y) >= 0.5f * major) {
                    keys.push_back(d.y > 0 ? "<Keyboard>/upArrow" : "<Keyboard>/downArrow");
                }
                // Both arrows go down before any step is taken, so a diagonal reaches the
                // interface as one move instead of two.
                for (const char* k : keys) {
                    Keys().Press(k);
                }
                Step(2);
                for (const char* k : keys) {
                    Keys().Release(k);
                }
            }
            // Gives the focus time to move before its name is read again.
            Step(40);
        }
        // Covers the push made by the last attempt, which the check at the top of the loop no
        // longer sees.
        return FocusName() == name;
    }
    /// Presses the button `name` with the device of the run.
    void Press(const std::string& name) {
        if (device == Device::Mouse) {
            Keys().Click(ScreenOf(Find(name)));
            Step(20);
            return;
        }
        // A failed ASSERT leaves Press but not the test that called it, so the test's own checks
        // still run. The message names the button the focus got stuck on.
        ASSERT_TRUE(Reach(name)) << name << ", the focus is on " << FocusName();
        Tap(device == Device::Gamepad ? "<Gamepad>/buttonSouth" : "<Keyboard>/enter");
        Step(20);
    }
    /// Where the road from Start to the kick-off stands: the loader, the match, the errors logged.
    std::string RoadToKickOff() {
        // Builds one line such as "the match is loaded, 22 players", followed by the logged lines
        // of level Warning and above. As it is streamed into an ASSERT, it is evaluated just when
        // that assertion fails, and so describes the moment the wait ran out.
        std::string state;
        const MatchEngine::MatchEngineLoader* loader = MatchEngine::MatchEngineLoader::Current();
        state += loader == nullptr ? "no match loader" : (loader->IsLoading()  ? "the match is loading"
                                                          : loader->IsLoaded() ? "the match is loaded"
                                                                               : "no match loaded");
        const MatchEngine::MatchManager* manager = MatchEngine::MatchManager::Current();
        state += manager == nullptr ? ", no match manager" : ", " + std::to_string(MatchEngine::MatchManager::AllPlayers.size()) + " players";
        for (const Engine::LogCapture::Line& line : LogLines().Lines()) {
            if (line.level >= Engine::LogLevel::Warning) {
                state += "\n  " + line.text;
            }
        }
        return state;
    }
    void Shot(const std::string& name) {
        if (!render_) {
            return;
        }
        // Lets the latest change reach the screen before it is captured. With the directory set to
        // /tmp/shots, the name "main" gives /tmp/shots/menu_main.png.
        Step(2);
        if (const char* dir = std::getenv("HALVEX_SCREENSHOT_DIR")) {
            render_->CaptureScreen().SavePng(std::string(dir) + "/menu_" + name + ".png");
        }
    }
    // Sends one slight input from the run's device before the test looks at the screen: a small
    // tilt of the stick, a shift key, or the pointer moved to a corner. It is chosen not to shift
    // the focus, as the test goes on to expect QuickMatchButton still focused.
    void UseDevice() {
        if (device == Device::Gamepad) {
            Keys().Set("<Gamepad>/leftStick", Vector2(0.1f, 0.0f));
            Step();
            Keys().Set("<Gamepad>/leftStick", Vector2(0.0f, 0.0f));
        } else if (device == Device::Keyboard) {
            Tap("<Keyboard>/rightShift");
        } else {
            Keys().MovePointer(Vector2(5.0f, 5.0f));
        }
        Step(30);
    }

    Device device = Device::Gamepad;
    PreMatchProbe* probe = nullptr;
    std::unique_ptr<Engine::RenderSystem> render_;
    std::unique_ptr<Engine::Audio::AudioSystem> audio_;
    std::unique_ptr<Engine::Gui::EventSystem> events_;
};

class QuickMatchByDevice : public MenuWorld, public ::testing::WithParamInterface<Device> {};

// Runs once per device. Each stage checks that its screen is open before pressing on it, so a
// failure points to the step that broke. The names and settings chosen on the way are compared
// twice, with the pre-match request and with the match that kicks off.
TEST_P(QuickMatchByDevice, FromTheMenuPickTwoTeamsChangeTheSettingsAndPlayThroughThePreMatchScreenToKickOff) {
    device = GetParam();
    MainManager& menu = Boot();
    UseDevice();
    Shot("main");
    if (device != Device::Mouse) {
        ASSERT_TRUE(Focus().IsEnabled());
        EXPECT_EQ("QuickMatchButton", FocusName());
    }
    Press("QuickMatchButton");
    ASSERT_TRUE(menu.quickpanel->Interactable()) << "the team selection shows";
    EXPECT_FALSE(menu.MainScreen->IsActive());

    UI::Utilities::TeamSelectionTeam& home = *menu.mainMenuPanel->homeTeam;
    UI::Utilities::TeamSelectionTeam& away = *menu.mainMenuPanel->awayTeam;
    const auto homeBefore = home.SelectedTeam();
    Press("HomeTeamNext");
    Press("HomeTeamNext");
    EXPECT_NE(homeBefore, home.SelectedTeam());
    const auto awayBefore = away.SelectedTeam();
    Press("AwayTeamBack");
    EXPECT_NE(awayBefore, away.SelectedTeam());
    if (device != Device::Gamepad) {
        // Step the home picker onto a locked team and unlock it through the advert.
        for (int i = 0; i < 25 && !home.IsCurrentTeamLocked(); ++i) {
            Press("HomeTeamNext");
        }
        ASSERT_TRUE(home.IsCurrentTeamLocked());
        EXPECT_FALSE(menu.PlayButtonAtQuickPlay->IsActive()) << "no play while a locked team shows";
        Shot("locked");
        // The unlock button opens the advert, and closing the advert is what brings the reward
        // here. The waits on either side let the advert open and close before the lock is read.
        Press("HomeTeamUnlock");
        Step(30);
        Shot("advert");
        Press("CloseButton");
        Step(30);
        EXPECT_FALSE(home.IsCurrentTeamLocked());
        EXPECT_EQ(1, Engine::Prefs::GetInt("TeamUnlocked_" + home.SelectedTeam()->TeamName));
    }
    // Whatever the steps showed, play needs two free teams.
    for (int i = 0; i < 25 && (home.IsCurrentTeamLocked() || away.IsCurrentTeamLocked()); ++i) {
        Press(home.IsCurrentTeamLocked() ? "HomeTeamNext" : "AwayTeamNext");
    }
    ASSERT_TRUE(menu.PlayButtonAtQuickPlay->IsActive());
    Shot("teams");
    // Read after the last picker step, since these names are what the later requests are compared
    // with.
    const std::string homeName = home.SelectedTeam()->TeamName;
    const std::string awayName = away.SelectedTeam()->TeamName;

    Press("QuickPlayButton");
    ASSERT_TRUE(menu.BallSelection->IsActive());
    if (device != Device::Mouse) {
        // The cancel key (B, Escape) goes back a step, and the way on is open again.
        Tap(device == Device::Gamepad ? "<Gamepad>/buttonEast" : "<Keyboard>/escape");
        Step(20);
        EXPECT_FALSE(menu.BallSelection->IsActive());
        EXPECT_TRUE(menu.quickpanel->Interactable());
        Press("QuickPlayButton");
        ASSERT_TRUE(menu.BallSelection->IsActive());
    }
    Press("BallSelectionNext");
    ASSERT_TRUE(menu.StadiumPanel->IsActive());
    Press("StadiumPanelNext");
    ASSERT_TRUE(menu.WeatherPanel->IsActive());
    // World class → Legendary → Amateur; Home → Away; afternoon → night.
    Press("LevelNext");
    Press("LevelNext");
    Press("SideNext");
    Press("DayTimeNext");
    // The choices are checked both as stored preferences and as the panel's static values. The
    // fallback of -1 matters: Amateur is stored as 0, so a fallback of 0 would let a missing key
    // pass.
    EXPECT_EQ(0, Engine::Prefs::GetInt("SETTING_AILEVEL", -1));
    EXPECT_EQ(2, Engine::Prefs::GetInt("SETTING_SIDE", -1));
    EXPECT_EQ(2, Engine::Prefs::GetInt("SETTING_DAYTIME", -1));
    EXPECT_EQ(Data::AILevel::Amateur, MatchSettingsPanel::AILEVEL);
    EXPECT_EQ(MatchSettingsPanel::UserTeam::Away, MatchSettingsPanel::SIDE);
    EXPECT_EQ(Data::DayTimes::Night, MatchSettingsPanel::DAYTIMES);
    Shot("settings");

    Press("PlayGameButton");
    ASSERT_TRUE(RunUntil([this] { return probe->request != nullptr; }, 600))
        << "the pre-match screen was asked for";
    ASSERT_TRUE(probe->request->homeTeam);
    EXPECT_EQ(homeName, probe->request->homeTeam->TeamName);
    EXPECT_EQ(awayName, probe->request->awayTeam->TeamName);
    Step(30);
    EXPECT_EQ(nullptr, UI::UILoader::Current()->GeneralUILoader.CurrentInstantiated()) << "the menu made way";
    Shot("prematch");

    // On to the kick-off (the stadium entrance skipped, as the command line does), with the
    // settings chosen in the menu.
    MatchEngine::MatchEngineLoader* loader = MatchEngine::MatchEngineLoader::Current();
    ASSERT_NE(nullptr, loader);
    // Has to be set before Start is pressed, because that press begins the road to the kick-off.
    loader->playEntrance = false;
    Press("Start");
    // The kick-off comes about 100 frames after Start; should it not, say where the road stopped.
    ASSERT_TRUE(RunUntil([this] { return probe->kickOffs > 0; }, 60 * 60))
        << "the match kicked off; " << RoadToKickOff();
    ASSERT_NE(nullptr, MatchEngine::MatchManager::Current());
    const auto& request = MatchEngine::MatchManager::CurrentMatchDetails.request;
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(homeName, request->homeTeam->TeamName);
    EXPECT_EQ(awayName, request->awayTeam->TeamName);
    EXPECT_EQ(Data::AILevel::Amateur, request->aiLevel);
    EXPECT_EQ(Shared::Responses::MatchCreateRequest::UserTeam::Away, request->userTeam);
    EXPECT_EQ(Data::DayTimes::Night, request->dayTime);
    Step(30);
    Shot("kickoff");
}

INSTANTIATE_TEST_SUITE_P(Menu, QuickMatchByDevice,
                         ::testing::Values(Device::Gamepad, Device::Keyboard, Device::Mouse), DeviceName);

class MenuRestart : public MenuWorld {};

// Imitates a restart within one process: settings are chosen and saved, then the store is
// replaced, the static values are spoiled and the interface is loaded again. The screens are
// opened by direct calls, as input devices play no part in what is tested.
TEST_F(MenuRestart, TheSettingsChosenAreStillSetAfterTheGameStartsAgain) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("halvex_menu_restart_" + std::to_string(::getpid()) + ".json");
    // Clears a file left by an earlier process that had the same id, so the first boot starts from
    // the default settings.
    std::filesystem::remove(file);
    // Installed before Boot so that the menu reads and writes its settings through this file from
    // the start.
    Engine::Prefs::Install(std::make_unique<Engine::FilePreferenceStore>(file));
    MainManager& menu = Boot();
    menu.QuickPlayFn();
    menu.ShowBallSelectionScreen();
    menu.ShowStadiumPanel();
    menu.ShowWeatherSelection();
    auto* settings = menu.WeatherPanel->GetComponent<MatchSettingsPanel>();
    settings->aiLevelSelector->Back(); // World class → Professional
    settings->sideSelector->Back();    // Home → None
    settings->dayTimeSelector->Next(); // Afternoon → Night
    // Puts the values on disk; the second store below knows nothing but what it reads from the
    // file.
    ASSERT_TRUE(Engine::Prefs::Save());

    // A new run: the preference file read afresh, the general interface made anew.
    Engine::Prefs::Install(std::make_unique<Engine::FilePreferenceStore>(file));
    // Each static is set to something other than its saved value: Amateur against Professional,
    // Home against None, Morning against Night. The checks at the end can then pass only if the
    // values were loaded again.
    MatchSettingsPanel::AILEVEL = Data::AILevel::Amateur;
    MatchSettingsPanel::SIDE = MatchSettingsPanel::UserTeam::Home;
    MatchSettingsPanel::DAYTIMES = Data::DayTimes::Morning;
    UI::UILoader& loader = *UI::UILoader::Current();
    loader.GeneralUILoader.Unload();
    Step(2);
    // Loading runs on over later steps, so the test waits for the new interface to exist before it
    // asks for the main menu.
    Engine::Spawn(loader.GeneralUILoader.Load());
    ASSERT_TRUE(RunUntil([&loader] { return loader.GeneralUILoader.CurrentInstantiated() != nullptr; }, 120));
    Halvex::Events::EventManager::Trigger(UI::Events::MainMenuEvent{});
    ASSERT_TRUE(RunUntil(MainMenuShown, 300));
    EXPECT_EQ(Data::AILevel::Professional, MatchSettingsPanel::AILEVEL);
    EXPECT_EQ(MatchSettingsPanel::UserTeam::None, MatchSettingsPanel::SIDE);
    EXPECT_EQ(Data::DayTimes::Night, MatchSettingsPanel::DAYTIMES);
    // Fetched through the current manager because menu and settings belong to the interface that
    // was unloaded. The texts show that the new panel displays the loaded values as well as
    // holding them.
    auto* fresh = MainManager::instance()->WeatherPanel->GetComponent<MatchSettingsPanel>();
    EXPECT_EQ("Professional", fresh->difficultyText->GetText());
    EXPECT_EQ("None", fresh->sideText->GetText());
    EXPECT_EQ("Night", fresh->dayTimeText->GetText());
    // The file store is taken out before its file is deleted, so later tests do not run on it.
    Engine::Prefs::Install(nullptr);
    std::filesystem::remove(file);
}

} // namespace
} // namespace Halvex::Tests
