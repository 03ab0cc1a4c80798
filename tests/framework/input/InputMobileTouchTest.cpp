/*
 * Sends touches and mouse clicks at screen positions through the UI event system and checks the
 * match actions that come out. The constructor builds the event system and a match in which the
 * controls are visible, then hooks the watched actions so that their reports land in one list as a
 * name plus 0 or 1. Tests look up a control's centre, touch there, step the frames and compare the
 * list.
 */
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/OnScreenButton.h"
#include "framework/input/InputMobile.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "tests/framework/input/GameInputWorld.h"

#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using ::testing::ElementsAre;
using Engine::Vector2;
using Input::InputMobile;

/// The shipped on-screen controls in a match with a user team, the tutorial begun, the match
/// map current and the UI event system reading pointers.
class OnScreenTouches : public GameInputWorld {
protected:
    OnScreenTouches() {
        events_ = std::make_unique<Engine::Gui::EventSystem>(World(), &System());
        auto& manager = Make("MatchManager").AddComponent<MatchEngine::MatchManager>();
        manager.UserTeam = Engine::Ref<MatchEngine::GameTeam>(&Make("UserTeam").AddComponent<MatchEngine::GameTeam>());
        Engine::Prefs::SetInt(InputMobile::FIRST_TUT_STEP_KEY, 1);
        Player().SwitchMap("MatchEngine");
        mobile_ = InputMobile::Init();
        for (const char* action : {"Pass", "Shoot", "Move"}) {
            Action("MatchEngine", action).performed.Add(
                Engine::InputActionCallback::FromCallable([this](const Engine::InputCallbackContext& c) {
                    // A report with a zero value becomes "Pass 0" and any other "Pass 1", so press
                    // and release can be told apart.
                    reports.push_back(c.Action().Name() + (c.Value().IsZero() ? " 0" : " 1"));
                }));
        }
        // The controls work out their visibility per frame, so frames have to pass before a test
        // touches them.
        Step(2);
    }
    void TearDown() override {
        // The event system was built on this world, so it goes before the base class tears down.
        events_.reset();
        GameInputWorld::TearDown();
    }
    /// The screen pixel at the centre of a control of the canvas.
    Vector2 CentreOf(const char* name) {
        Engine::Object* o = mobile_->canvas->FindChild(name);
        Engine::Vector3 p = o->GetComponent<Engine::Gui::RectTransform>()->WorldPosition();
        return Vector2(p.x, p.y);
    }
    void Tap(Vector2 at) {
        Keys().Touch(0, at);
        // Frames run between touch and release so that the press is handled on its own before the
        // finger lifts.
        Step(2);
        Keys().ReleaseTouch(0);
        Step(2);
    }

    InputMobile* mobile_ = nullptr;
    std::vector<std::string> reports;

private:
    std::unique_ptr<Engine::Gui::EventSystem> events_;
};

TEST_F(OnScreenTouches, ATouchOnTheShownButtonsDrivesTheMatchActions) {
    ASSERT_NE(nullptr, mobile_);
    ASSERT_TRUE(mobile_->canvas->IsActiveInTree());
    Tap(CentreOf("Pass"));
    EXPECT_THAT(reports, ElementsAre("Pass 1", "Pass 0"));
    // Touching a button must leave the match map current.
    EXPECT_EQ("MatchEngine", Player().CurrentMap());

    reports.clear();
    Tap(CentreOf("Shoot"));
    EXPECT_THAT(reports, ElementsAre("Shoot 1", "Shoot 0"));

    // Locked by the tutorial, a button takes no touch.
    mobile_->canvas->FindChild("Shoot")->GetComponent<Engine::OnScreenButton>()->SetInteractable(false);
    reports.clear();
    Tap(CentreOf("Shoot"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(OnScreenTouches, TheStickFollowsTheFingerAndTheMouseWorksToo) {
    const Vector2 centre = CentreOf("Stick");
    Keys().Touch(0, centre);
    Step();
    Keys().Touch(0, centre + Vector2(0.0f, 300.0f)); // far past the edge: full up
    Step(2);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ("Move 1", reports.back());
    EXPECT_NEAR(1.0f, Action("MatchEngine", "Move").ReadValue<Vector2>().y, 1e-4f);
    Keys().ReleaseTouch(0);
    Step(2);
    EXPECT_EQ("Move 0", reports.back());

    reports.clear();
    Keys().Click(CentreOf("Pass"));
    Step(3);
    EXPECT_THAT(reports, ElementsAre("Pass 1", "Pass 0"));
}

} // namespace
} // namespace Halvex::Tests
