// The pause menu and the statistics screen drawn by OpenGL (under Xvfb) at 1280 × 720 and
// 1920 × 1080: the first focus carries the accent ring, and every label fits its rect and the
// screen; the match's corner, where the live scoreboard and the on-screen back button meet; and
// the on-screen controls of a played match during the first tutorial step.
// HALVEX_SCREENSHOT_DIR keeps the pictures. Without a display nothing is drawn and the test is
// skipped.

#include "content/templates/InputMobileBuilder.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/render/RenderSystem.h"
#include "framework/database/DatabaseService.h"
#include "framework/input/GameInput.h"
#include "framework/input/InputMobile.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/OnScreenControlInput.h"
#include "match/GameTeam.h"
#include "presentation/input/OnScreenSprintButton.h"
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

/// Screen pixels (from the bottom-left) of an object's rect: left, bottom, right, top.
struct PixelRect {
    float left, bottom, right, top;
    bool Overlaps(const PixelRect& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

PixelRect RectOf(const Engine::Object& object) {
    const auto c = object.GetComponent<Engine::Gui::RectTransform>()->WorldCorners();
    return PixelRect{c[0].x, c[0].y, c[2].x, c[2].y};
}

/// The mean colour of a 5 × 5 patch at (x, y) pixels from the bottom-left.
Engine::Vector3 Patch(const Engine::Image& shot, int x, int y) {
    Engine::Vector3 sum(0.0f);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const Engine::Color32 p = shot.At(x + dx, shot.Height() - 1 - (y + dy));
            sum += Engine::Vector3(p.r, p.g, p.b);
        }
    }
    return sum / 25.0f;
}

/// A patch of a control's face near its bottom-left corner, clear of its label.
Engine::Vector3 FaceOf(const Engine::Image& shot, const Engine::Object& control) {
    const PixelRect r = RectOf(control);
    return Patch(shot, static_cast<int>(r.left + (r.right - r.left) * 0.12f),
                 static_cast<int>(r.bottom + (r.top - r.bottom) * 0.12f));
}

TEST_P(MatchScreensLook, TheTouchControlsOfAPlayedMatchKeepTheMarginFadeAlikeAndTheHandCoversNoOtherControl) {
    Content::RegisterInputMobileTemplate();
    auto& match = Make("MatchManager").AddComponent<MatchManager>();
    match.UserTeam = Engine::Ref<MatchEngine::GameTeam>(&Make("UserTeam").AddComponent<MatchEngine::GameTeam>());
    Input::GameInput::SwitchToMatchEngine();
    Input::InputMobile* mobile = Input::InputMobile::Instance();
    ASSERT_NE(nullptr, mobile);
    // The first match's tutorial: after its wait the controls show, locked but for pass, with
    // the hand pointing at pass; then they rest long enough to fade.
    match.StartRoutine(mobile->TurnbtnTutState(false));
    RunFor(2.2 + Engine::Gui::OnScreenControlInput::IDLE_SECONDS);
    ASSERT_TRUE(mobile->canvas->IsActiveInTree());
    ASSERT_TRUE(mobile->HandIcon.IsAlive() && mobile->HandIcon->IsActiveInTree());
    const Engine::Image idle = CaptureLook(*render_, "touch_controls");
    ExpectLabelsFit(mobile->GetObject(), GetParam());

    const float margin = 48.0f * static_cast<float>(GetParam().height) / 1080.0f;
    const float width = static_cast<float>(GetParam().width);
    const float height = static_cast<float>(GetParam().height);
    const PixelRect hand = RectOf(*mobile->HandIcon);
    std::vector<Engine::Object*> controls;
    for (int i = 0; i < mobile->canvas->ChildCount(); ++i) {
        controls.push_back(mobile->canvas->Child(i));
    }
    controls.push_back(mobile->cancelButton.Get());
    ASSERT_EQ(12u, controls.size()) << "stick, eight buttons, sprint, hand and back";
    for (Engine::Object* control : controls) {
        const PixelRect r = RectOf(*control);
        const std::string& name = control->Name();
        EXPECT_GE(r.left, margin - 0.5f) << name << " inside the left margin";
        EXPECT_GE(r.bottom, margin - 0.5f) << name << " inside the bottom margin";
        EXPECT_LE(r.right, width - margin + 0.5f) << name << " inside the right margin";
        EXPECT_LE(r.top, height - margin + 0.5f) << name << " inside the top margin";
        if (control != mobile->HandIcon.Get()) {
            EXPECT_FALSE(hand.Overlaps(r)) << "the tutorial hand covers " << name;
        }
    }

    // Every control rests at the same faint alpha, sprint too: sprint's face and switch's (the
    // same colour over the same background) draw alike.
    Engine::Object* sprint = mobile->canvas->FindChild("Sprint");
    Engine::Object* change = mobile->canvas->FindChild("ChangePlayer");
    ASSERT_NE(nullptr, sprint);
    ASSERT_NE(nullptr, change);
    const Engine::Vector3 restingSprint = FaceOf(idle, *sprint);
    const Engine::Vector3 restingSwitch = FaceOf(idle, *change);
    EXPECT_LT(glm::length(restingSprint - restingSwitch), 6.0f)
        << "sprint at rest " << restingSprint.x << "," << restingSprint.y << "," << restingSprint.z << " switch "
        << restingSwitch.x << "," << restingSwitch.y << "," << restingSwitch.z;
    const auto* fade = sprint->GetComponent<Engine::Gui::CanvasGroup>();
    ASSERT_NE(nullptr, fade);
    EXPECT_FLOAT_EQ(Engine::Gui::OnScreenControlInput::IDLE_ALPHA, fade->Alpha());

    // Held, sprint shows fully (as a touched control does); let go, it fades again after the wait.
    // The tutorial locks it with the others: the first pass unlocks them.
    auto* button = sprint->GetComponent<MatchEngine::UserInput::OnScreenSprintButton>();
    Input::InputMobile::TurnbtnTutStateON();
    button->OnSprintPress();
    Step(2);
    EXPECT_FLOAT_EQ(1.0f, fade->Alpha());
    const Engine::Image held = render_->CaptureScreen();
    EXPECT_GT(glm::length(FaceOf(held, *sprint) - restingSwitch), 20.0f) << "held sprint stands out";
    button->OnSprintRelease();
    RunFor(Engine::Gui::OnScreenControlInput::IDLE_SECONDS * 0.5);
    EXPECT_FLOAT_EQ(1.0f, fade->Alpha()) << "it fades only after the idle wait";
    RunFor(Engine::Gui::OnScreenControlInput::IDLE_SECONDS * 0.5 + 0.1);
    EXPECT_FLOAT_EQ(Engine::Gui::OnScreenControlInput::IDLE_ALPHA, fade->Alpha());
}

INSTANTIATE_TEST_SUITE_P(Sizes, MatchScreensLook, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

} // namespace
} // namespace Halvex::Tests
