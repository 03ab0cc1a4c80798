// The tournament played as a person plays it, on the shipped game: start-up to the menu, the
// settings changed with the pad, the tournament entered and a team picked with the keyboard,
// the user's first-round match played (shortened: the score set and the clock moved to the
// end) from the bracket's play button through the pre-match screen and the user's kick-off to
// the final whistle and the statistics, left through the match loader, and the bracket seen
// advanced with the other matches decided. Then the
// game is quit and started again over the same preference file: the bracket is where it was
// and the settings are still set. Headless (null renderer and mixer); the screens' drawing is
// the look tests' business.

#include "content/scenes/ContentScenes.h"
#include "content/ui/TournamentScreensBuilder.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "framework/database/DatabaseService.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "match/MatchEngineLoader.h"
#include "match/MatchManager.h"
#include "match/MatchStatus.h"
#include "match/tournament/TournamentManager.h"
#include "shell/SettingsPanel.h"
#include "tests/support/LogLines.h"
#include "ui/InteractiveUIElement.h"
#include "ui/UILoader.h"
#include "ui/gamepadinput/SnapManager.h"
#include "ui/matchthemes/UpcomingMatchPanel.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/TournamentPanel.h"
#include "ui/panels/TournamentSetupPanel.h"
#include "ui/utilities/TeamSelectionTeam.h"

#include <array>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace Halvex::Tests {
namespace {

namespace fs = std::filesystem;
using MatchEngine::TournamentManager;
using UI::GamepadInput::SnapManager;

/// One run of the game: its world on the virtual clock, the null renderer and mixer, the
/// scripted devices with the pointer's event system, the preference file, and the framework
/// root started. Ending it is quitting the game: everything in memory goes, the file stays.
class GameRun {
public:
    explicit GameRun(const fs::path& prefsFile) {
        Engine::World::Options options;
        options.virtualClock = true;
        options.frameStepSeconds = 1.0 / 60.0;
        world_ = std::make_unique<Engine::World>(options);
        Engine::Prefs::Install(std::make_unique<Engine::FilePreferenceStore>(prefsFile));
        render_ = Engine::RenderSystem::Create(*world_, {}, nullptr);
        audio = Engine::Audio::AudioSystem::Create(*world_, {Engine::Audio::AudioBackendKind::Null, true});
        input_ = std::make_unique<Engine::InputSystem>(*world_);
        keys = std::make_unique<Engine::ScriptedInput>(*input_);
        events_ = std::make_unique<Engine::Gui::EventSystem>(*world_, input_.get());
        input_->Player(0)->SwitchMap("UI");
        root = Engine::Instantiate(Content::FRAMEWORK_ROOT_TEMPLATE);
    }
    ~GameRun() {
        events_.reset();
        keys.reset();
        input_.reset();
        audio.reset();
        render_.reset();
        world_.reset();
        Engine::Prefs::Install(nullptr);
        // What a new process would not have: the bracket in memory and the focus store.
        TournamentManager::ForgetForTests();
        SnapManager::Clear();
    }

    void Step(int frames = 1) { world_->StepFrames(frames); }
    void RunFor(double seconds) { world_->RunFor(seconds); }
    bool RunUntil(const std::function<bool()>& done, int frames) { return world_->RunUntil(done, frames); }

    static Engine::Object* General() {
        UI::UILoader* loader = UI::UILoader::Current();
        return loader != nullptr ? loader->GeneralUILoader.CurrentInstantiated() : nullptr;
    }
    static Engine::Object* MatchUI() {
        UI::UILoader* loader = UI::UILoader::Current();
        return loader != nullptr ? loader->MatchUILoader.CurrentInstantiated() : nullptr;
    }
    static Engine::Object* Find(Engine::Object* root, const std::string& name) {
        if (root == nullptr) {
            return nullptr;
        }
        if (root->Name() == name) {
            return root;
        }
        for (int i = 0; i < root->ChildCount(); ++i) {
            if (Engine::Object* found = Find(root->Child(i), name)) {
                return found;
            }
        }
        return nullptr;
    }
    static std::string FocusName() {
        SnapManager* focus = SnapManager::Current();
        UI::GamepadInput::ISnappable* s = focus != nullptr ? focus->CurrentPointed() : nullptr;
        return s != nullptr && s->gObject() != nullptr ? s->gObject()->Name() : "none";
    }
    /// The menu shows: the main menu panel and its main screen.
    bool AtMenu() {
        auto* menu = General() != nullptr ? General()->GetComponentInChildren<UI::Panels::MainMenuPanel>(true) : nullptr;
        Engine::Object* main = Find(General(), "MainScreen");
        return menu != nullptr && menu->IsActive() && main != nullptr && main->IsActiveInTree();
    }
    /// Holds `path` (a key or the stick's direction) until `name` has the focus.
    bool HoldUntil(const char* path, Engine::Vector2 value, const std::string& name) {
        keys->Set(path, value);
        const bool reached = RunUntil([&] { return FocusName() == name; }, 900);
        keys->Set(path, Engine::Vector2(0.0f));
        Step(3);
        return reached;
    }
    bool KeyUntil(const char* key, const std::string& name) { return HoldUntil(key, Engine::Vector2(1.0f, 0.0f), name); }
    bool StickUntil(Engine::Vector2 push, const std::string& name) {
        return HoldUntil("<Gamepad>/leftStick", push, name);
    }
    void Tap(const char* path) {
        keys->Press(path);
        Step(2);
        keys->Release(path);
        Step(2);
    }
    void UsePad() {
        keys->Set("<Gamepad>/leftStick", Engine::Vector2(0.1f, 0.0f));
        Step();
        keys->Set("<Gamepad>/leftStick", Engine::Vector2(0.0f));
        Step();
    }
    void Click(Engine::Object& o) {
        const Engine::Vector3 p = o.GetComponent<Engine::Gui::RectTransform>()->WorldPosition();
        keys->Click(Engine::Vector2(p.x, p.y));
        Step(3);
    }
    float Param(const char* name) const {
        float db = 123.0f;
        audio->GetParameter(name, db);
        return db;
    }

    std::unique_ptr<Engine::Audio::AudioSystem> audio;
    std::unique_ptr<Engine::ScriptedInput> keys;
    Engine::Object* root = nullptr;

private:
    std::unique_ptr<Engine::World> world_;
    std::unique_ptr<Engine::RenderSystem> render_;
    std::unique_ptr<Engine::InputSystem> input_;
    std::unique_ptr<Engine::Gui::EventSystem> events_;
};

/// The fourteen names of the bracket, first round to final.
std::array<std::string, 14> BracketNames(const UI::Panels::TournamentPanel& p) {
    std::array<std::string, 14> out;
    for (size_t m = 0; m < 4; ++m) {
        out[2 * m] = p.r1NameA[m]->GetText();
        out[2 * m + 1] = p.r1NameB[m]->GetText();
    }
    out[8] = p.semi0NameA->GetText();
    out[9] = p.semi0NameB->GetText();
    out[10] = p.semi1NameA->GetText();
    out[11] = p.semi1NameB->GetText();
    out[12] = p.finalNameA->GetText();
    out[13] = p.finalNameB->GetText();
    return out;
}

class TournamentRealCheck : public ::testing::Test {
protected:
    TournamentRealCheck()
        : prefs_(fs::temp_directory_path() / ("halvex-tournament-" + std::to_string(::getpid())) / "prefs.json") {
        fs::remove_all(prefs_.parent_path());
        fs::create_directories(prefs_.parent_path());
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Database::DatabaseService::ForgetTeamsForTests();
        TournamentManager::ForgetForTests();
        TournamentManager::Hooks = {};
        Content::RegisterContentScenes();
        Engine::Random::Seed(5);
    }
    ~TournamentRealCheck() override {
        std::error_code ec;
        fs::remove_all(prefs_.parent_path(), ec);
    }

    fs::path prefs_;
    Engine::LogCapture log_;
};

TEST_F(TournamentRealCheck, ATournamentPlayedThroughTheScreensSurvivesARestartAndSoDoTheSettings) {
    std::array<std::string, 14> advanced;
    std::string userTeam;
    {
        GameRun run(prefs_);
        ASSERT_TRUE(run.RunUntil([&] { return run.AtMenu(); }, 600)) << JoinLines(log_);

        // The pad: down the menu to the settings, music off and the lowest quality, then B.
        run.UsePad();
        ASSERT_TRUE(run.StickUntil({0.0f, -1.0f}, "SettingsButton")) << run.FocusName();
        run.Tap("<Gamepad>/buttonSouth");
        run.RunFor(0.5);
        Engine::Object* settings = Shell::SettingsPanel::Find();
        ASSERT_NE(nullptr, settings);
        ASSERT_TRUE(settings->IsActive());
        ASSERT_TRUE(run.StickUntil({0.0f, -1.0f}, "MusicOn")) << run.FocusName();
        ASSERT_TRUE(run.StickUntil({1.0f, 0.0f}, "MusicOff")) << run.FocusName();
        run.Tap("<Gamepad>/buttonSouth");
        ASSERT_TRUE(run.StickUntil({0.0f, 1.0f}, "Quality1")) << run.FocusName();
        ASSERT_TRUE(run.StickUntil({-1.0f, 0.0f}, "Quality0")) << run.FocusName();
        run.Tap("<Gamepad>/buttonSouth");
        EXPECT_FLOAT_EQ(-80.0f, run.Param("MusicVolume"));
        EXPECT_EQ(0, Engine::Graphics::Quality().Current());
        run.Tap("<Gamepad>/buttonEast");
        run.RunFor(0.5);
        EXPECT_FALSE(settings->IsActive());
        ASSERT_TRUE(run.AtMenu());

        // The keyboard: the tournament button, the team before the one shown, start.
        ASSERT_TRUE(run.KeyUntil("<Keyboard>/downArrow", "TournamentButton")) << run.FocusName();
        run.Tap("<Keyboard>/enter");
        run.RunFor(0.5);
        auto* setup = run.General()->GetComponentInChildren<UI::Panels::TournamentSetupPanel>(true);
        auto* bracket = run.General()->GetComponentInChildren<UI::Panels::TournamentPanel>(true);
        ASSERT_NE(nullptr, setup);
        ASSERT_NE(nullptr, bracket);
        ASSERT_TRUE(setup->IsActive()) << "a first tournament starts with the team selection";
        ASSERT_TRUE(run.KeyUntil("<Keyboard>/upArrow", "Previous")) << run.FocusName();
        run.Tap("<Keyboard>/enter");
        userTeam = setup->teamSelector->SelectedTeam()->TeamName;
        ASSERT_TRUE(run.KeyUntil("<Keyboard>/downArrow", "StartButton")) << run.FocusName();
        run.Tap("<Keyboard>/enter");
        run.RunFor(0.5);
        ASSERT_TRUE(bracket->IsActive());
        const std::array<std::string, 14> drawn = BracketNames(*bracket);
        for (size_t i = 8; i < 14; ++i) {
            EXPECT_EQ("?", drawn[i]);
        }

        // The mouse: play; the pre-match screen's start; the match to kick-off.
        run.Click(*bracket->playButton);
        ASSERT_TRUE(run.RunUntil([&] { return run.MatchUI() != nullptr; }, 600)) << JoinLines(log_);
        ASSERT_TRUE(run.RunUntil(
            [&] {
                auto* pre = run.MatchUI() != nullptr
                                ? run.MatchUI()->GetComponentInChildren<UI::MatchThemes::UpcomingMatchPanel>(true)
                                : nullptr;
                return pre != nullptr && pre->IsActive() && run.Find(run.MatchUI(), "Start") != nullptr &&
                       run.Find(run.MatchUI(), "Start")->IsActiveInTree();
            },
            1200))
            << JoinLines(log_);
        run.RunFor(0.5);
        run.Click(*run.Find(run.MatchUI(), "Start"));
        // Kick-off is the user's (at home): the keyboard's pass plays it.
        auto flag = [](MatchEngine::MatchStatus status) {
            auto* m = MatchEngine::MatchManager::Current();
            return m != nullptr && (m->MatchFlags & static_cast<std::uint32_t>(status)) != 0;
        };
        ASSERT_TRUE(run.RunUntil([&] { return flag(MatchEngine::MatchStatus::WaitingForKickOff); }, 60 * 120))
            << JoinLines(log_);
        ASSERT_TRUE(run.RunUntil(
            [&] {
                run.Tap("<Keyboard>/s");
                return flag(MatchEngine::MatchStatus::Playing);
            },
            600))
            << JoinLines(log_);

        // Shortened: the user two up, the clock at the end; the whistle comes when the ball is
        // in the middle of the pitch.
        auto* match = MatchEngine::MatchManager::Current();
        match->homeTeamScore = 2;
        match->awayTeamScore = 0;
        match->SetMinutes(89.99f);
        ASSERT_TRUE(run.RunUntil([&] { return TournamentManager::ActiveTournament()->stage !=
                                              UI::Tournament::TournamentStage::Round1; },
                                 60 * 240))
            << JoinLines(log_);
        ASSERT_TRUE(run.RunUntil([&] { return run.Find(run.MatchUI(), "QuitMatchButton") != nullptr &&
                                              run.Find(run.MatchUI(), "QuitMatchButton")->IsActiveInTree(); },
                                 60 * 10));
        // Leaving by the statistics' quit, with Enter: the unload, then the main menu.
        ASSERT_TRUE(run.RunUntil([&] { return run.FocusName() == "QuitMatchButton"; }, 600)) << run.FocusName();
        // The screen takes its buttons once it has come in.
        run.RunFor(1.0);
        run.Tap("<Keyboard>/enter");
        ASSERT_TRUE(run.RunUntil([&] { return run.AtMenu() && MatchEngine::MatchManager::Current() == nullptr; },
                                 60 * 60))
            << JoinLines(log_);
        // The big loading screen of the way back closes a second after the menu is there.
        run.RunFor(1.5);

        // Back in the menu: the tournament button shows the bracket advanced.
        run.Click(*run.Find(run.General(), "TournamentButton"));
        run.RunFor(0.5);
        bracket = run.General()->GetComponentInChildren<UI::Panels::TournamentPanel>(true);
        ASSERT_TRUE(bracket->IsActive());
        advanced = BracketNames(*bracket);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(drawn[i], advanced[i]) << "the first round stays as drawn";
        }
        for (size_t i = 8; i < 12; ++i) {
            EXPECT_NE("?", advanced[i]) << "every first-round match is decided";
        }
        EXPECT_EQ("?", advanced[12]);
        EXPECT_EQ("?", advanced[13]);
        const auto& data = *TournamentManager::ActiveTournament();
        EXPECT_EQ(UI::Tournament::TournamentStage::SemiFinal, data.stage);
        const int userSemiSlot = 8 + data.playerSlotIndex / 2;
        EXPECT_EQ(userTeam, advanced[static_cast<size_t>(userSemiSlot)]) << "the user's team is through";
        EXPECT_TRUE(bracket->playButton->IsActive());
    }

    // Quit and start again.
    {
        GameRun run(prefs_);
        ASSERT_TRUE(run.RunUntil([&] { return run.AtMenu(); }, 600)) << JoinLines(log_);
        EXPECT_FLOAT_EQ(-80.0f, run.Param("MusicVolume")) << "the music stays off";
        EXPECT_FLOAT_EQ(0.0f, run.Param("SfxVolume"));
        EXPECT_EQ(0, Engine::Graphics::Quality().Current());
        run.Click(*run.Find(run.General(), "TournamentButton"));
        run.RunFor(0.5);
        auto* bracket = run.General()->GetComponentInChildren<UI::Panels::TournamentPanel>(true);
        ASSERT_TRUE(bracket->IsActive()) << "the saved bracket is resumed";
        EXPECT_EQ(advanced, BracketNames(*bracket));

        // Back from the bracket: the main screen again, off the tournament path, so the quick
        // match's play starts a quick match.
        run.Click(*bracket->backToMenuButton);
        run.RunFor(0.5);
        EXPECT_TRUE(run.AtMenu());
        EXPECT_FALSE(UI::Panels::MainMenuPanel::istournament);
        EXPECT_FALSE(bracket->IsActive());
    }
    Engine::Graphics::Quality().Set(Engine::QualitySettings::DEFAULT_LEVEL);
}

} // namespace
} // namespace Halvex::Tests
