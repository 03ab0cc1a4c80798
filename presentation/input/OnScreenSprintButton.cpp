#include "presentation/input/OnScreenSprintButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/InputValue.h"

namespace Halvex::MatchEngine::UserInput {

namespace {
using Engine::Gui::OnScreenControlInput;
} // namespace

void OnScreenSprintButton::OnCreate() {
    SetControlPath(DEFAULT_CONTROL_PATH);
}

void OnScreenSprintButton::Tint(const Engine::Color& color) {
    if (!buttonImage) {
        buttonImage = Engine::Ref<Engine::Gui::Image>(GetObject().GetComponent<Engine::Gui::Image>());
    }
    if (Engine::Gui::Image* image = buttonImage.Get()) {
        image->SetColor(color);
    }
}

void OnScreenSprintButton::OnSprintPress() {
    held_ = true;
    SendValue(Engine::InputValue::Float(1.0f));
    Tint(pressedColor);
    if (SprintButtonUI* state = sprintState.Get()) {
        state->OnSprintButtonPressed();
    }
    Engine::Log::Info("[OnScreenSprintButton] Sprint ON");
}

void OnScreenSprintButton::OnSprintRelease() {
    held_ = false;
    SendValue(Engine::InputValue::Float(0.0f));
    Tint(normalColor);
    if (SprintButtonUI* state = sprintState.Get()) {
        state->OnSprintButtonReleased();
    }
    Engine::Log::Info("[OnScreenSprintButton] Sprint OFF");
}

void OnScreenSprintButton::OnDisable() {
    if (held_) {
        OnSprintRelease();
    }
    // Shown again, it starts faded, as the other controls do.
    idleFor_ = OnScreenControlInput::IDLE_SECONDS;
    OnScreenControl::OnDisable();
}

void OnScreenSprintButton::OnUpdate() {
    if (held_) {
        idleFor_ = 0.0f;
    } else if (idleFor_ < OnScreenControlInput::IDLE_SECONDS) {
        idleFor_ += Engine::Time::UnscaledDeltaTime();
    }
    if (Engine::Gui::CanvasGroup* group = fade.Get()) {
        const float alpha = idleFor_ >= OnScreenControlInput::IDLE_SECONDS ? OnScreenControlInput::IDLE_ALPHA : 1.0f;
        if (group->Alpha() != alpha) {
            group->SetAlpha(alpha);
        }
    }
}

} // namespace Halvex::MatchEngine::UserInput
