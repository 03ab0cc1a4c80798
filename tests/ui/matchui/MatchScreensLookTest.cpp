// The pause menu and the statistics screen drawn by OpenGL (under Xvfb) at 1280 × 720 and
// 1920 × 1080: the first focus carries the accent ring, and every label fits its rect and the
// screen. HALVEX_SCREENSHOT_DIR keeps the pictures. Without a display nothing is drawn and the
// test is skipped.

#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/render/RenderSystem.h"
#include "framework/database/DatabaseService.h"
#include "tests/support/ScreenLook.h"
#include "tests/ui/matchui/MatchScreensWorld.h"
#include "ui/matchui/MatchStatistics.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Halvex::Events::EventManager;
using MatchEngine::MatchManager;

class MatchScreensLook : public MatchScreensWorld, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        std::string error;
        render_ = OpenLook(World(), GetParam(), &error);
        if (!render_) {
            GTEST_SKIP() << "no display: " << error;
        }
    }
    void TearDown() override {
        render_.reset();
        MatchScreensWorld::TearDown();
    }

    /// Captures the screen; checks the accent ring just above `focused`'s middle and that every
    /// active label lies inside the screen and draws within its rect.
    void Check(const std::string& shotName, const std::string& focused) {
        Step(2);
        const Engine::Image shot = CaptureLook(*render_, shotName);
        ASSERT_NE(nullptr, manager->CurrentPointed());
        ASSERT_EQ(focused, manager->CurrentPointed()->gObject()->Name());
        // Between the ring and the button's face (8 units in) a gap shows.
        const int inside = static_cast<int>(4.0f * static_cast<float>(GetParam().height) / 1080.0f) + 1;
        ExpectFocusRing(shot, *Child(*matchUI, focused)->GetComponent<Engine::Gui::RectTransform>(), inside, shotName);
        ExpectLabelsFit(*matchUI, GetParam());
    }

    std::unique_ptr<Engine::RenderSystem> render_;
};

TEST_P(MatchScreensLook, PauseMenuAndStatistics) {
    Database::DatabaseService::ForgetTeamsForTests();
    const auto& teams = Database::DatabaseService::LoadTeams();
    MatchManager::CurrentMatchDetails.homeTeam = teams.at(0);
    MatchManager::CurrentMatchDetails.awayTeam = teams.at(1);
    SampleStatistics();
    LoadMatchUI();
    UsePad();

    MatchEngine::MatchPause::Pause();
    RunFor(0.6);
    Check("pause_menu", "ResumeButton");
    EventManager::TriggerEmpty<UI::Events::CloseAllPanelsEvent>();
    RunFor(0.5);

    EventManager::Trigger(MatchEngine::Events::FinalWhistleEvent(teams.at(0), teams.at(1)));
    RunFor(5.0);
    Check("match_statistics", "QuitMatchButton");
    MatchManager::Statistics->Dispose();
}

INSTANTIATE_TEST_SUITE_P(Sizes, MatchScreensLook, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

} // namespace
} // namespace Halvex::Tests
