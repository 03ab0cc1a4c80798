#include "content/templates/InputMobileBuilder.h"

#include "content/ui/ScoreboardsBuilder.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Object.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "framework/input/InputMobile.h"
#include "presentation/input/OnScreenSprintButton.h"
#include "presentation/input/SprintButtonUI.h"

namespace Halvex::Content {

namespace {

/// The on-screen controls' colour.
constexpr Engine::Color SPRINT_COLOR{0x2B / 255.0f, 0x4A / 255.0f, 0x66 / 255.0f, 0.85f};
/// Between the live scoreboard and the back button under it.
constexpr float BELOW_BOARD_GAP = 24.0f;

/// The back button shares the top-left corner with the live scoreboard, which shows in every
/// match, watched or played: it goes under the board at the same margin, so neither covers the
/// other and both stay inside the safe margin.
void PlaceCancelButton(Engine::Object& cancel) {
    auto* rect = cancel.GetComponent<Engine::Gui::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    rect->SetAnchors(Engine::Vector2(0.0f, 1.0f), Engine::Vector2(0.0f, 1.0f));
    rect->SetPivot(Engine::Vector2(0.0f, 1.0f));
    rect->SetAnchoredPosition(
        Engine::Vector2(MATCH_SCREEN_MARGIN, -(MATCH_SCREEN_MARGIN + LIVE_BOARD_HEIGHT + BELOW_BOARD_GAP)));
}

Engine::Object& BuildInputMobile() {
    Engine::Object& root = Input::InputMobile::BuildTemplate();
    Input::InputMobile* mobile = root.GetComponent<Input::InputMobile>();
    Engine::Object* canvas = mobile != nullptr ? mobile->canvas.Get() : nullptr;
    if (Engine::Object* cancel = mobile != nullptr ? mobile->cancelButton.Get() : nullptr) {
        PlaceCancelButton(*cancel);
    }
    // Above the switch button, in the controls' own look, faded while idle as they are.
    Engine::Object& sprint = Engine::Object::Create("Sprint", canvas);
    auto& rect = sprint.AddComponent<Engine::Gui::RectTransform>();
    rect.SetAnchors(Engine::Vector2(1.0f, 0.0f), Engine::Vector2(1.0f, 0.0f));
    rect.SetPivot(Engine::Vector2(0.5f));
    rect.SetAnchoredPosition(Engine::Vector2(-632.0f, 300.0f));
    rect.SetSizeDelta(Engine::Vector2(140.0f));
    sprint.AddComponent<Engine::Gui::Image>().SetColor(SPRINT_COLOR);
    Engine::Object& label = Engine::Object::Create("Label", &sprint);
    label.AddComponent<Engine::Gui::RectTransform>().Stretch();
    auto& text = label.AddComponent<Engine::Gui::Text>();
    text.SetText("SPRINT");
    text.SetFontStyle(Engine::FontStyle::SansBold);
    text.SetFontSize(32.0f);
    text.SetAlignment(Engine::Gui::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    auto& state = sprint.AddComponent<MatchEngine::UserInput::SprintButtonUI>();
    auto& button = sprint.AddComponent<MatchEngine::UserInput::OnScreenSprintButton>();
    button.sprintState = Engine::Ref<MatchEngine::UserInput::SprintButtonUI>(&state);
    button.normalColor = SPRINT_COLOR;
    button.pressedColor = Engine::Color{SPRINT_COLOR.r * 0.8f, SPRINT_COLOR.g * 0.8f, SPRINT_COLOR.b * 0.8f, 1.0f};
    button.fade = Engine::Ref<Engine::Gui::CanvasGroup>(&sprint.AddComponent<Engine::Gui::CanvasGroup>());
    // The first match's tutorial teaches the pass alone: sprint is locked with the others.
    if (mobile != nullptr) {
        mobile->noninteractbtn.push_back(Engine::Ref<Engine::OnScreenButton>(&button));
    }
    return root;
}

} // namespace

void RegisterInputMobileTemplate() {
    Engine::ObjectTemplates::Register(Input::InputMobile::TEMPLATE_PATH, &BuildInputMobile);
}

} // namespace Halvex::Content
