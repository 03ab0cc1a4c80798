// The pause menu and the statistics screen drawn by OpenGL (under Xvfb) at 1280 × 720 and
// 1920 × 1080: the first focus carries the accent ring, and every label fits its rect and the
// screen; and the match's corner, where the live scoreboard and the on-screen back button meet.
// HALVEX_SCREENSHOT_DIR keeps the pictures. Without a display nothing is drawn and the test is
// skipped.

#include "content/templates/InputMobileBuilder.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/render/RenderSystem.h"
#include "framework/database/DatabaseService.h"
#include "framework/input/GameInput.h"
#include "framework/input/InputMobile.h"
#include "tests/support/ScreenLook.h"
#include "tests/ui/matchui/MatchScreensWorld.h"
#include "ui/matchthemes/LiveScoreboardPanel.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"
#include "ui/matchui/MatchStatistics.h"

#include <algorithm>
#include <array>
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

/// Where two pictures of one screen differ: the pixels that changed (by more than a faint
/// shade), how many of them lie inside `rect` (pixels from the bottom-left), and their bounds
/// (rows from the top).
struct Footprint {
    int changed = 0;
    int insideRect = 0;
    int left = 0;
    int top = 0;
};

Footprint Difference(const Engine::Image& a, const Engine::Image& b, const std::array<Engine::Vector3, 4>& rect) {
    Footprint f;
    f.left = a.Width();
    f.top = a.Height();
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Engine::Color32 p = a.At(x, y);
            const Engine::Color32 q = b.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 12) {
                continue;
            }
            ++f.changed;
            f.left = std::min(f.left, x);
            f.top = std::min(f.top, y);
            const float fromBottom = static_cast<float>(a.Height() - 1 - y);
            if (static_cast<float>(x) >= rect[0].x && static_cast<float>(x) < rect[2].x && fromBottom >= rect[0].y &&
                fromBottom < rect[2].y) {
                ++f.insideRect;
            }
        }
    }
    return f;
}

TEST_P(MatchScreensLook, TheBackButtonSitsUnderTheLiveScoreboardInsideTheSafeMargin) {
    Database::DatabaseService::ForgetTeamsForTests();
    const auto& teams = Database::DatabaseService::LoadTeams();
    LoadMatchUI();
    EventManager::Trigger(UI::MatchThemes::MatchEvents::UpcomingMatchEvent(
        Shared::Responses::MatchCreateRequest(teams.at(0), teams.at(1))));
    EventManager::Trigger(UI::Events::ShowScoreboardEvent{});
    // The shipped on-screen controls, made by the match's manager when it wakes; a watched
    // match (no user side) on the match map shows their back button and nothing else of them.
    Content::RegisterInputMobileTemplate();
    Make("MatchManager").AddComponent<MatchManager>();
    Input::GameInput::SwitchToMatchEngine();
    RunFor(0.6);
    Input::InputMobile* mobile = Input::InputMobile::Instance();
    ASSERT_NE(nullptr, mobile);
    ASSERT_TRUE(mobile->cancelButton.IsAlive() && mobile->cancelButton->IsActiveInTree());
    auto* board = matchUI->GetComponentInChildren<UI::MatchThemes::LiveScoreboardPanel>();
    ASSERT_NE(nullptr, board) << "the live scoreboard shows";
    const auto boardRect = board->GetObject().GetComponent<Engine::Gui::RectTransform>()->WorldCorners();
    const Engine::Image shown = CaptureLook(*render_, "match_corner");
    ExpectLabelsFit(mobile->GetObject(), GetParam());

    // The same screen without the button: the menus' map hides it on the next frame.
    Input::GameInput::SwitchToUI();
    Step(2);
    ASSERT_FALSE(mobile->cancelButton->IsActiveInTree());
    const Engine::Image hidden = render_->CaptureScreen();

    const float scale = static_cast<float>(GetParam().height) / 1080.0f;
    const float margin = 48.0f * scale;
    EXPECT_NEAR(margin, boardRect[0].x, 1.0f) << "the board takes the top-left corner at the margin";
    EXPECT_NEAR(static_cast<float>(GetParam().height) - margin, boardRect[2].y, 1.0f);
    const Footprint button = Difference(shown, hidden, boardRect);
    const float side = 96.0f * scale;
    EXPECT_GT(button.changed, static_cast<int>(0.5f * side * side)) << "the back button is drawn, a touch target large";
    EXPECT_EQ(0, button.insideRect) << "the back button covers the live scoreboard";
    EXPECT_GE(static_cast<float>(button.left), margin - 1.0f) << "the back button keeps the left margin";
    EXPECT_GE(static_cast<float>(button.top), static_cast<float>(GetParam().height) - boardRect[0].y)
        << "the back button sits below the board";
}

INSTANTIATE_TEST_SUITE_P(Sizes, MatchScreensLook, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

} // namespace
} // namespace Halvex::Tests
