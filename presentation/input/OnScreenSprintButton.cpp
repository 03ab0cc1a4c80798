/*
 * Pointer events, the button's own press and a lock all end in OnSprintPress or OnSprintRelease,
 * which drive the base button first, then tint the image and tell the bound SprintButtonUI. The
 * base's held state, read through IsHeld, decides whether a press took and whether a lock or a
 * hide has a sprint to let go. The fade runs separately in OnUpdate, on an idle clock that a held
 * button keeps at zero.
 */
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
    Engine::OnScreenButton::OnPointerDown();
    // A locked button refuses the press inside the base call, which shows only as IsHeld staying
    // false; without this exit it would still darken and set the sprint flag.
    if (!IsHeld()) {
        return;
    }
    Tint(pressedColor);
    if (SprintButtonUI* state = sprintState.Get()) {
        state->OnSprintButtonPressed();
    }
    Engine::Log::Info("[OnScreenSprintButton] Sprint ON");
}

void OnScreenSprintButton::OnPointerUp() {
    // A lock calls this whether held or not: only a held sprint has anything to let go.
    if (IsHeld()) {
        OnSprintRelease();
    }
}

void OnScreenSprintButton::OnSprintRelease() {
    Engine::OnScreenButton::OnPointerUp();
    SendValue(Engine::InputValue::Float(0.0f));
    Tint(normalColor);
    if (SprintButtonUI* state = sprintState.Get()) {
        state->OnSprintButtonReleased();
    }
    Engine::Log::Info("[OnScreenSprintButton] Sprint OFF");
}

void OnScreenSprintButton::OnDisable() {
    if (IsHeld()) {
        OnSprintRelease();
    }
    // Shown again, it starts faded, as the other controls do.
    idleFor_ = OnScreenControlInput::IDLE_SECONDS;
    OnScreenButton::OnDisable();
}

void OnScreenSprintButton::OnUpdate() {
    if (IsHeld()) {
        idleFor_ = 0.0f;
    } else if (idleFor_ < OnScreenControlInput::IDLE_SECONDS) {
        idleFor_ += Engine::Time::UnscaledDeltaTime();
    }
    if (Engine::Gui::CanvasGroup* group = fade.Get()) {
        const float alpha = idleFor_ >= OnScreenControlInput::IDLE_SECONDS ? OnScreenControlInput::IDLE_ALPHA : 1.0f;
        // The exact comparison works because alpha is one of two constants, so the group is
        // written only when the fade flips.
        if (group->Alpha() != alpha) {
            group->SetAlpha(alpha);
        }
    }
}

} // namespace Halvex::MatchEngine::UserInput
