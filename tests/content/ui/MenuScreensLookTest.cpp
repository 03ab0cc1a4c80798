// The settings and tournament screens drawn by OpenGL (under Xvfb) at 1280 × 720 and
// 1920 × 1080: the first focus carries the accent ring apart from the button's face, and every
// label fits its rect and the screen. HALVEX_SCREENSHOT_DIR keeps the pictures. Without a
// display nothing is drawn and the test is skipped.

#include "engine/core/Random.h"
#include "engine/gui/Text.h"
#include "framework/database/DatabaseService.h"
#include "framework/events/EventManager.h"
#include "match/tournament/TournamentManager.h"
#include "shell/SettingsPanel.h"
#include "tests/content/ui/ShippedScreens.h"
#include "tests/support/ScreenLook.h"
#include "ui/panels/TournamentPanel.h"
#include "ui/panels/TournamentSetupPanel.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using MatchEngine::TournamentManager;

class MenuScreensLook : public ShippedScreens, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        std::string error;
        render_ = OpenLook(World(), GetParam(), &error);
        if (!render_) {
            GTEST_SKIP() << "no display: " << error;
        }
        TournamentManager::ForgetForTests();
        TournamentManager::Hooks = {};
    }
    void TearDown() override {
        render_.reset();
        TournamentManager::ForgetForTests();
        ShippedScreens::TearDown();
    }

    /// Captures the screen; checks the ring just above `focused`'s middle and that every
    /// active label of `screen` lies inside the screen and draws within its rect.
    void Check(Engine::Object& screen, const std::string& shotName, const std::string& focused) {
        Step(2);
        const Engine::Image shot = CaptureLook(*render_, shotName);
        ASSERT_TRUE(Focused(focused)) << FocusName();
        ExpectFocusRing(shot, *Find(screen, focused)->GetComponent<Engine::Gui::RectTransform>(), 5, shotName);
        ExpectLabelsFit(screen, GetParam());
    }

    std::unique_ptr<Engine::RenderSystem> render_;
};

TEST_P(MenuScreensLook, SettingsTeamSelectionAndBracket) {
    ASSERT_TRUE(StartUp());
    UsePad();
    ASSERT_TRUE(Shell::SettingsPanel::Open());
    RunFor(0.6);
    Engine::Object* settings = Shell::SettingsPanel::Find();
    Check(*settings, "settings", "BackButton");
    settings->SetActive(false);
    Step(5);

    // The team selection of a first tournament.
    auto* bracket = General()->GetComponentInChildren<UI::Panels::TournamentPanel>(true);
    auto* setup = General()->GetComponentInChildren<UI::Panels::TournamentSetupPanel>(true);
    ASSERT_NE(nullptr, setup);
    TournamentManager::Current()->tournamentPanel = &bracket->GetObject();
    TournamentManager::Current()->tournamentSetupPanel = &setup->GetObject();
    TournamentManager::OpenTournament();
    RunFor(0.6);
    Check(setup->GetObject(), "tournament_setup", "StartButton");

    // A bracket after the first round.
    bracket = General()->GetComponentInChildren<UI::Panels::TournamentPanel>(true);
    ASSERT_NE(nullptr, bracket);
    Engine::Random::Seed(11);
    ASSERT_TRUE(TournamentManager::StartNewTournament(Database::DatabaseService::LoadTeams().at(0)));
    TournamentManager::ReportMatchResult(3, 1);
    TournamentManager::Current()->ShowTournamentScreen();
    RunFor(0.6);
    Check(bracket->GetObject(), "tournament_bracket", "PlayButton");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreensLook, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

} // namespace
} // namespace Halvex::Tests
