// The pause menu on the shipped match interface: every way of closing it resumes the match
// (time scale, action map, ad), the stored quality and camera are applied on wake (the camera
// once the camera system has started) and kept across a restart of the game.

#include "content/ui/ScreenButton.h"
#include "content/ui/UIBuilders.h"
#include "engine/gui/Text.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "presentation/camera/CameraSystem.h"
#include "tests/ui/matchui/MatchScreensWorld.h"
#include "ui/InteractiveUIElement.h"
#include "ui/FinalWhistlePanel.h"
#include "ui/gamepadinput/SnapLayer.h"
#include "ui/matchui/MatchPausePanel.h"
#include "ui/matchui/MatchStatistics.h"
#include "ui/matchui/TeamTacticsUI.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace Halvex::Tests {
namespace {

using Engine::Prefs;
using MatchEngine::MatchPause;
using MatchEngine::UI::MatchPausePanel;

// Drives the pause menu by direct clicks, bus events, gamepad, keyboard and pointer, and checks
// its effects on the state around it: time scale, action map, ad calls, preferences and graphics
// quality. Stored settings are read while the interface loads, so a test that needs them writes
// them before LoadMatchUI(). The fixture's helpers are shared by the tests run over tables, one
// for the ways of closing the menu and one for stored settings.
class PauseMenu : public MatchScreensWorld {
protected:
    MatchPausePanel& Panel() { return Find<MatchPausePanel>(); }
    // Uses EXPECT because ASSERT needs a function that returns void. The name has to exist, as the
    // object is used right after the check.
    UI::InteractiveUIElement& ButtonNamed(const std::string& name) {
        Engine::Object* o = Child(*matchUI, name);
        EXPECT_NE(nullptr, o) << name;
        return *o->GetComponent<UI::InteractiveUIElement>();
    }
    // The element's world x and y serve directly as the pointer position for a click.
    Engine::Vector2 ScreenOf(const std::string& name) {
        const Engine::Vector3 p = Child(*matchUI, name)->GetComponent<Engine::Gui::RectTransform>()->WorldPosition();
        return {p.x, p.y};
    }
    // Frames run after the press and again after the release, so the game gets to see both.
    void Tap(const char* path) {
        Keys().Press(path);
        Step(2);
        Keys().Release(path);
        Step(2);
    }
    Engine::Object& MakeCameraSystem() {
        Engine::Object& o = Make("MatchCamera");
        o.AddComponent<Engine::Camera>();
        o.AddComponent<MatchEngine::Cameras::CameraSystem>();
        return o;
    }
};

// One value for each way of closing the menu: the first calls the button's code, the second goes
// over the bus and the others come in through a device. A new value needs its own case in the
// test's switch, or the menu stays open and the checks fail.
enum class ClosePath { ResumeButton, CloseAllPanels, GamepadSubmitOnTheFirstFocus, GamepadBack, MouseClick };

class PauseMenuCloses : public PauseMenu, public ::testing::WithParamInterface<ClosePath> {};


// Makes the same checks after every way of closing, so none of them can skip a part of the resume.
TEST_P(PauseMenuCloses, AndThePauseToggledTwiceRestoresTimeAndInput) {
    LoadMatchUI();
    MatchPausePanel& panel = Panel();
    Input::GameInput::SwitchToMatchEngine();
    UsePad();
    // The match runs at 1.5 and not at 1, so a resume that merely set the scale to 1 would be
    // caught below.
    ASSERT_EQ(1.5f, Engine::Time::TimeScale());

    MatchPause::Pause();
    EXPECT_TRUE(MatchPause::IsPaused());
    EXPECT_EQ(0.0f, Engine::Time::TimeScale());
    EXPECT_TRUE(panel.IsActive());
    EXPECT_EQ("UI", Input::GameInput::ActiveMap());
    EXPECT_EQ(1, ads->shows);
    EXPECT_EQ(0, ads->hides);
    RunFor(0.5);

    switch (GetParam()) {
    case ClosePath::ResumeButton:
        ButtonNamed("ResumeButton").OnClick();
        break;
    case ClosePath::CloseAllPanels:
        Halvex::Events::EventManager::TriggerEmpty<UI::Events::CloseAllPanelsEvent>();
        break;
    case ClosePath::GamepadSubmitOnTheFirstFocus:
        // Submit acts on whatever has the focus, so the focus is checked first; otherwise the tap
        // might close the menu through another element or not at all.
        ASSERT_NE(nullptr, manager->CurrentPointed());
        ASSERT_EQ("ResumeButton", manager->CurrentPointed()->gObject()->Name());
        Tap("<Gamepad>/buttonSouth");
        break;
    case ClosePath::GamepadBack:
        Tap("<Gamepad>/buttonEast");
        break;
    case ClosePath::MouseClick:
        Keys().Click(ScreenOf("ResumeButton"));
        Step(3);
        break;
    }
    RunFor(0.5);
    EXPECT_FALSE(MatchPause::IsPaused());
    EXPECT_EQ(1.5f, Engine::Time::TimeScale());
    EXPECT_FALSE(panel.IsActive());
    // Closing must switch the canvas group's object off as well, not only mark the panel as
    // closed.
    EXPECT_FALSE(panel.canvasGroup->GetObject().IsActive());
    EXPECT_EQ("MatchEngine", Input::GameInput::ActiveMap());
    EXPECT_EQ(1, ads->hides);
    EXPECT_EQ(1, ads->shows) << "the resume's empty record finds the panel closing and opens nothing";

    // And it opens again.
    MatchPause::Pause();
    EXPECT_TRUE(panel.IsActive());
    EXPECT_EQ(0.0f, Engine::Time::TimeScale());
}

INSTANTIATE_TEST_SUITE_P(Paths, PauseMenuCloses,
                         ::testing::Values(ClosePath::ResumeButton, ClosePath::CloseAllPanels,
                                           ClosePath::GamepadSubmitOnTheFirstFocus, ClosePath::GamepadBack,
                                           ClosePath::MouseClick));

// First what is stored, then what must come of it. An empty optional means the key is never
// written, which differs from a stored 0: with no camera stored index 1 is shown, with 0 stored
// index 0.
struct StoredSettings {
    const char* name;
    std::optional<int> quality;
    std::optional<int> camera;
    int level;
    float shaderLayers;
    int cameraIndex;
    const char* cameraName;
};

class PauseMenuWakes : public PauseMenu, public ::testing::WithParamInterface<StoredSettings> {};

TEST_P(PauseMenuWakes, AppliesTheStoredQualityAndShowsTheStoredCamera) {
    const StoredSettings& c = GetParam();
    if (c.quality) {
        Prefs::SetInt(MatchPausePanel::SETTING_QUALITY, *c.quality);
    }
    if (c.camera) {
        Prefs::SetInt(MatchPausePanel::SETTING_CAMERA, *c.camera);
    }
    // No case expects level 4, so the level found after loading must have been set by the load
    // itself.
    Engine::Graphics::Quality().Set(4);
    LoadMatchUI();
    MatchPausePanel& panel = Panel();
    EXPECT_EQ(c.level, Engine::Graphics::Quality().Current());
    // The level in use is written back, even where nothing or something unusable was stored: 6
    // becomes 0 in the preferences too. The fallback of -100 would reveal a missing key.
    EXPECT_EQ(c.level, Prefs::GetInt(MatchPausePanel::SETTING_QUALITY, -100));
    EXPECT_EQ(c.shaderLayers, Engine::Graphics::Globals().GetFloat("_SHADER_LAYER_COUNT"));
    EXPECT_EQ(Engine::Graphics::Quality().Name(c.level), panel.qualityText->GetText());
    EXPECT_EQ(c.cameraIndex, panel.matchCameraSelector->CurrentSelected());
    EXPECT_EQ(c.cameraName, panel.cameraText->GetText());
    // Unlike the quality, the camera is not written back: a stored 4 stays 4 although index 0 is
    // shown. With nothing stored both sides come to -100.
    EXPECT_EQ(c.camera.value_or(-100), Prefs::GetInt(MatchPausePanel::SETTING_CAMERA, -100))
        << "no camera exists yet: the choice is shown, not applied";
}

// Levels run from 0 to 5 and cameras from 0 to 3. A level or camera outside its range falls to 0
// and not to the nearest end, so level 6 gives 0, not 5. The layer counts here follow 2 + 4 *
// level: level 3 gives 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseMenuWakes,
    ::testing::Values(StoredSettings{"NothingStored", {}, {}, 2, 10.0f, 1, "Stadium"},
                      StoredSettings{"LowestLevel", 0, 2, 0, 2.0f, 2, "Tele"},
                      StoredSettings{"HighestLevel", 5, 3, 5, 22.0f, 3, "StadiumHigh"},
                      StoredSettings{"CameraBeyondRange", 3, 4, 3, 14.0f, 0, "Broadcast"},
                      StoredSettings{"NegativeValues", -1, -1, 0, 2.0f, 0, "Broadcast"},
                      StoredSettings{"LevelBeyondRange", 6, 0, 0, 2.0f, 0, "Broadcast"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the order of two switches: the stored camera has to come after the one the camera system
// makes for itself, or it would be overwritten.
TEST_F(PauseMenu, TheStoredCameraIsAppliedAfterTheCameraSystemsOwnFirstSwitch) {
    Prefs::SetInt(MatchPausePanel::SETTING_CAMERA, 2);
    LoadMatchUI();
    MatchPausePanel& panel = Panel();
    // The match object arrives after the interface; its camera starts on its own first camera.
    Engine::Object& cameraObject = MakeCameraSystem();
    auto* cameras = cameraObject.GetComponent<MatchEngine::Cameras::CameraSystem>();
    Halvex::Events::EventManager::Trigger(MatchEngine::Events::MatchInitializationCompletedEvent{});
    // The ten frames leave room for both switches, so the name read next is the one that lasted.
    Step(10);
    EXPECT_EQ("Tele", cameras->CurrentCameraType());
    EXPECT_EQ("Tele", panel.cameraText->GetText());
    EXPECT_EQ(2, Prefs::GetInt(MatchPausePanel::SETTING_CAMERA, -1));

    // A choice in the menu switches at once and is stored.
    MatchPause::Pause();
    ButtonNamed("CameraSelectorNext").OnClick();
    // The match is paused and its time stands still, so the switch from index 2 to 3 cannot depend
    // on game time passing.
    Step(3);
    EXPECT_EQ("StadiumHigh", cameras->CurrentCameraType());
    EXPECT_EQ("StadiumHigh", panel.cameraText->GetText());
    EXPECT_EQ(3, Prefs::GetInt(MatchPausePanel::SETTING_CAMERA, -1));
}

// Starts with nothing stored, at quality 2 and camera 1, and moves through the menu by focus
// alone.
TEST_F(PauseMenu, EveryChoiceIsReachedByGamepadAndKeyboard) {
    LoadMatchUI();
    MatchPausePanel& panel = Panel();
    // Gives "none" when nothing has the focus, so a failed check can print where the focus was.
    auto focused = [this] {
        UI::GamepadInput::ISnappable* s = manager->CurrentPointed();
        return s != nullptr && s->gObject() != nullptr ? s->gObject()->Name() : std::string("none");
    };
    // In the pause game time stands still: each push moves the focus once, so push and let go
    // until the element has the focus.
    auto holdUntil = [&](const char* path, Engine::Vector2 stick, const std::string& name) {
        // Looks before it pushes, so an element that already has the focus costs no push. Twelve
        // pushes are the limit, so an element out of reach fails the test rather than hanging it.
        // With a path the key is used and the stick value ignored; without one the stick is used.
        for (int push = 0; push < 12 && focused() != name; ++push) {
            if (path != nullptr) {
                Keys().Press(path);
            } else {
                Keys().Set("<Gamepad>/leftStick", stick);
            }
            Step(3);
            if (path != nullptr) {
                Keys().Release(path);
            } else {
                Keys().Set("<Gamepad>/leftStick", Engine::Vector2(0.0f));
            }
            Step(3);
        }
        return focused() == name;
    };
    auto face = [this](const std::string& name) {
        return Content::UIBuild::FaceOf(*Child(*matchUI, name)->GetComponent<UI::InteractiveUIElement>()).GetColor();
    };
    UsePad();
    MatchPause::Pause();
    Step(20);
    ASSERT_EQ("ResumeButton", focused());
    // Gamepad: down to the quality row, right to its ">", A.
    ASSERT_TRUE(holdUntil(nullptr, {0.0f, -1.0f}, "QualitySelectorBack")) << focused();
    ASSERT_TRUE(holdUntil(nullptr, {1.0f, 0.0f}, "QualitySelectorNext")) << focused();
    EXPECT_NE(Content::UIBuild::SECONDARY_BUTTON, face("QualitySelectorNext"))
        << "the focused button lights up though the ring stands still in the pause";
    // The buttons the focus has passed must be back in their own colours.
    EXPECT_EQ(Content::UIBuild::SECONDARY_BUTTON, face("QualitySelectorBack"));
    EXPECT_EQ(Content::UIBuild::ACCENT, face("ResumeButton"));
    Tap("<Gamepad>/buttonSouth");
    // One step up from the default level 2, and applied at once while the menu is still open.
    EXPECT_EQ(3, panel.qualitySelector->CurrentSelected());
    EXPECT_EQ(3, Engine::Graphics::Quality().Current());
    // Keyboard: down to the camera row's ">", Enter; then down to Leave.
    ASSERT_TRUE(holdUntil("<Keyboard>/downArrow", {}, "CameraSelectorNext")) << focused();
    Tap("<Keyboard>/enter");
    EXPECT_EQ(2, panel.matchCameraSelector->CurrentSelected());
    EXPECT_EQ("Tele", panel.cameraText->GetText());
    ASSERT_TRUE(holdUntil("<Keyboard>/downArrow", {}, "LeaveButton")) << focused();
    // Leave only has to be reached, not pressed. The focus then goes back up so that Enter resumes
    // the match.
    ASSERT_TRUE(holdUntil("<Keyboard>/upArrow", {}, "ResumeButton")) << focused();
    Tap("<Keyboard>/enter");
    RunFor(0.5);
    EXPECT_FALSE(MatchPause::IsPaused());
}

// Uses a store on disk, because only a file can carry the choice over to the second load.
TEST_F(PauseMenu, AQualityChosenInTheMenuIsTheLevelAfterARestart) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("halvex-pause-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    // Must be installed before the interface loads, which is when the stored level is read.
    Prefs::Install(std::make_unique<Engine::FilePreferenceStore>(file));
    LoadMatchUI();
    ASSERT_EQ(2, Engine::Graphics::Quality().Current());
    MatchPause::Pause();
    UsePad();
    Step(20);
    // Pointer on the quality's ">" twice: level 4.
    Keys().Click(ScreenOf("QualitySelectorNext"));
    Step(3);
    Keys().Click(ScreenOf("QualitySelectorNext"));
    Step(3);
    EXPECT_EQ(4, Engine::Graphics::Quality().Current());
    EXPECT_EQ(Engine::Graphics::Quality().Name(4), Panel().qualityText->GetText());
    ButtonNamed("ResumeButton").OnClick();
    RunFor(0.5);

    // The game ends (nothing saved on the way out) and starts again on the default level.
    Engine::Destroy(matchUI);
    Step();
    Prefs::Install(nullptr);
    // With the level put back to 2, the 4 expected after loading can come only from the file.
    Engine::Graphics::Quality().Set(2);
    Prefs::Install(std::make_unique<Engine::FilePreferenceStore>(file));
    LoadMatchUI();
    EXPECT_EQ(4, Engine::Graphics::Quality().Current());
    EXPECT_EQ(4, Panel().qualitySelector->CurrentSelected());
    // The store is let go before its file is deleted, and later tests do not inherit it.
    Prefs::Install(nullptr);
    std::filesystem::remove(file);
}

} // namespace
} // namespace Halvex::Tests

namespace Halvex::Tests {
namespace {

// Checks what the interface template has to bring along, so a screen or link dropped from it fails
// here by name and not as a null pointer in another test.
TEST_F(PauseMenu, TheShippedMatchInterfaceCarriesEveryMatchScreen) {
    LoadMatchUI();
    ASSERT_NE(nullptr, matchUI);
    EXPECT_NE(nullptr, matchUI->GetComponentInChildren<MatchPausePanel>(true));
    EXPECT_NE(nullptr, matchUI->GetComponentInChildren<UI::FinalWhistlePanel>(true));
    auto* statistics = matchUI->GetComponentInChildren<MatchEngine::UI::MatchStatistics>(true);
    ASSERT_NE(nullptr, statistics);
    // These links between objects are set up by the template; nothing in the test assigns them.
    EXPECT_TRUE(statistics->homeTeam && statistics->awayTeam);
    auto* tactics = matchUI->GetComponentInChildren<MatchEngine::UI::TeamTacticsUI>(true);
    ASSERT_NE(nullptr, tactics);
    EXPECT_TRUE(tactics->homeTacticPresenter && tactics->awayTacticPresenter);
    EXPECT_EQ(6u, tactics->homeTacticPresenter->xPoints.size()) << "a place for every preset";
    // Both menus take the focus through layers of their own, the pause menu above.
    auto* pauseLayer = Panel().GetObject().GetComponent<UI::GamepadInput::SnapLayer>();
    auto* statisticsLayer = statistics->GetObject().GetComponent<UI::GamepadInput::SnapLayer>();
    ASSERT_TRUE(pauseLayer != nullptr && statisticsLayer != nullptr);
    EXPECT_GT(pauseLayer->Layer(), statisticsLayer->Layer());
}

} // namespace
} // namespace Halvex::Tests
