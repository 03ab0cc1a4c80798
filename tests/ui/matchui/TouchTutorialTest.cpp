// The shipped on-screen controls through the first match's pass tutorial, touched as a player
// touches them: while the tutorial waits for the first pass every control but PASS takes no
// touch (SPRINT included), and once it ends every one of them works.

#include "content/templates/InputMobileBuilder.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/InputControl.h"
#include "engine/input/OnScreenButton.h"
#include "framework/input/GameInput.h"
#include "framework/input/InputMobile.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "presentation/input/OnScreenSprintButton.h"
#include "presentation/input/SprintButtonUI.h"
#include "tests/framework/input/GameInputWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;
using Input::InputMobile;
using MatchEngine::UserInput::OnScreenSprintButton;
using MatchEngine::UserInput::SprintButtonUI;

class TouchTutorial : public GameInputWorld {
protected:
    TouchTutorial() {
        Content::RegisterInputMobileTemplate();
        events_ = std::make_unique<Engine::Gui::EventSystem>(World(), &System());
        manager_ = &Make("MatchManager").AddComponent<MatchEngine::MatchManager>();
        manager_->UserTeam =
            Engine::Ref<MatchEngine::GameTeam>(&Make("UserTeam").AddComponent<MatchEngine::GameTeam>());
        Input::GameInput::SwitchToMatchEngine();
        mobile_ = InputMobile::Init();
        SprintButtonUI::isSprinting = false;
    }
    void TearDown() override {
        events_.reset();
        GameInputWorld::TearDown();
        SprintButtonUI::isSprinting = false;
    }

    /// The first match's tutorial step, run to its lock.
    void Lock() {
        manager_->StartRoutine(mobile_->TurnbtnTutState(false));
        RunFor(InputMobile::TUTORIAL_DELAY_SECONDS + 0.1);
        Step();
        ASSERT_TRUE(mobile_->canvas->IsActiveInTree());
    }
    Vector2 CentreOf(const Engine::Object& control) const {
        const Engine::Vector3 p = control.GetComponent<Engine::Gui::RectTransform>()->WorldPosition();
        return Vector2(p.x, p.y);
    }
    /// Every control of the canvas that is a button (the stick and the hand are not).
    std::vector<Engine::OnScreenButton*> Buttons() const {
        std::vector<Engine::OnScreenButton*> buttons;
        for (int i = 0; i < mobile_->canvas->ChildCount(); ++i) {
            if (auto* b = mobile_->canvas->Child(i)->GetComponent<Engine::OnScreenButton>()) {
                buttons.push_back(b);
            }
        }
        return buttons;
    }
    /// A finger held on the button: whether its key went down, and for sprint whether the
    /// controlled player's sprint flag did.
    bool TouchTakes(const Engine::OnScreenButton& button) {
        Keys().Touch(0, CentreOf(button.GetObject()));
        Step(2);
        Engine::InputControl* key = System().OnScreenControl(button.ControlPath());
        const bool down = key != nullptr && key->ReadValue<float>() == 1.0f;
        const bool sprints = SprintButtonUI::isSprinting;
        Keys().ReleaseTouch(0);
        Step(2);
        if (button.GetObject().GetComponent<OnScreenSprintButton>() != nullptr) {
            EXPECT_EQ(down, sprints) << "sprint's key and the sprint flag disagree";
        }
        EXPECT_FALSE(SprintButtonUI::isSprinting) << "let go, nobody sprints";
        return down;
    }

    MatchEngine::MatchManager* manager_ = nullptr;
    InputMobile* mobile_ = nullptr;

private:
    std::unique_ptr<Engine::Gui::EventSystem> events_;
};

TEST_F(TouchTutorial, OnlyPassTakesATouchUntilTheFirstPassThenEveryButtonDoes) {
    ASSERT_NE(nullptr, mobile_);
    Lock();
    const std::vector<Engine::OnScreenButton*> buttons = Buttons();
    ASSERT_EQ(9u, buttons.size()) << "eight buttons and sprint";
    ASSERT_NE(nullptr, mobile_->canvas->FindChild("Sprint"));
    for (Engine::OnScreenButton* button : buttons) {
        const std::string& name = button->GetObject().Name();
        EXPECT_EQ(name == "Pass", TouchTakes(*button)) << name << " during the tutorial";
    }
    InputMobile::TurnbtnTutStateON();
    for (Engine::OnScreenButton* button : buttons) {
        EXPECT_TRUE(TouchTakes(*button)) << button->GetObject().Name() << " after the tutorial";
    }
}

TEST_F(TouchTutorial, ASprintHeldWhenTheTutorialLocksIsLetGo) {
    ASSERT_NE(nullptr, mobile_);
    Engine::Prefs::SetInt(InputMobile::FIRST_TUT_STEP_KEY, 1); // the controls show before the lock
    Step();
    Engine::Object* sprint = mobile_->canvas->FindChild("Sprint");
    ASSERT_NE(nullptr, sprint);
    auto* button = sprint->GetComponent<OnScreenSprintButton>();
    Keys().Touch(0, CentreOf(*sprint));
    Step(2);
    ASSERT_TRUE(SprintButtonUI::isSprinting);
    ASSERT_TRUE(button->IsHeld());

    Lock(); // the finger stays down through the lock
    EXPECT_FALSE(button->IsHeld());
    EXPECT_FALSE(SprintButtonUI::isSprinting);
    EXPECT_EQ(0.0f, System().OnScreenControl(button->ControlPath())->ReadValue<float>());
    EXPECT_EQ(button->normalColor, sprint->GetComponent<Engine::Gui::Image>()->GetColor());
    Keys().ReleaseTouch(0);
    Step(2);
    EXPECT_FALSE(SprintButtonUI::isSprinting);
}

} // namespace
} // namespace Halvex::Tests
