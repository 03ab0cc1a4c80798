/*
 * Shows a tactic change as a label plus a sliding, recolouring marker, then closes itself. Set
 * stores the preset and either opens the panel or starts a slide, and opening ends in a slide too.
 * Each slide pushes back the shared deadline closeIn, which one waiting routine checks every
 * frame. The presenter hands itself to the tweens as both the movable and the float target, so
 * they drive it through SetPosition and SetFloat.
 */
#include "ui/matchui/TacticPresenter.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Time.h"
#include "framework/animation/DynamicFloatAction.h"
#include "framework/animation/MovementAction.h"

#include <memory>
#include <stdexcept>

namespace Halvex::MatchEngine::UI {

using Tactics::TacticPresetTypes;

std::string TacticPresenter::PresetText(TacticPresetTypes preset) {
    const int value = static_cast<int>(preset);
    // ParameterCount is the exclusive upper bound and not a preset itself. A value outside the
    // range is printed as a number, so -1 shows "-1".
    if (value >= 0 && value < static_cast<int>(TacticPresetTypes::ParameterCount)) {
        return Engine::EnumName(preset);
    }
    return std::to_string(value);
}

void TacticPresenter::Set(TacticPresetTypes preset) {
    if (Engine::Gui::Text* text = tacticText.Get()) {
        text->SetText(PresetText(preset));
    }
    // Stored before any branch, because the slide takes its target from this field and not from an
    // argument.
    tacticPreset = preset;
    if (isAppearing) {
        // The appeared hook slides to the latest preset.
        return;
    }
    if (IsActive()) {
        Slide();
    } else {
        Appear();
    }
}

void TacticPresenter::OnAppearing() {
    Panel::OnAppearing();
    isAppearing = true;
}

void TacticPresenter::OnAppeared() {
    Panel::OnAppeared();
    // Cleared before the slide, so from here on a call to Set slides directly instead of relying
    // on this hook.
    isAppearing = false;
    if (Halvex::UI::Panel* textPanel = tacticTextPanel.Get()) {
        textPanel->Appear();
    }
    Slide();
    if (Halvex::UI::Panel* textPanel = tacticTextPanel.Get()) {
        textPanel->Appear();
    }
    // Started after Slide, which has just set closeIn. With the old deadline, 0 on the first
    // opening, the wait would end at once and close the panel.
    StartRoutine(CloseWhenDue());
}

Engine::Routine TacticPresenter::CloseWhenDue() {
    // closeIn is read again each frame, so a later change prolongs this same wait: a change at 10
    // s sets 14, and another at 12 s moves it to 16.
    while (Engine::Time::GameTime() < closeIn) {
        co_await Engine::WaitForNextFrame{};
    }
    if (Halvex::UI::Panel* textPanel = tacticTextPanel.Get()) {
        textPanel->Disappear();
    }
    Disappear();
}

void TacticPresenter::Slide() {
    closeIn = Engine::Time::GameTime() + SHOW_SECONDS;
    StartRoutine(SlideRoutine());
}

Engine::Routine TacticPresenter::SlideRoutine() {
    // Waits until the previous tween has ended, so two slides do not pull the marker at once. The
    // preset is read only after the wait, so a slide that had to queue goes to the latest preset,
    // not the one that started it.
    while (currentAnimQuery.has_value() && currentAnimQuery->IsRunning()) {
        co_await Engine::WaitForNextFrame{};
    }
    const int index = static_cast<int>(tacticPreset);
    if (index < 0 || index >= static_cast<int>(xPoints.size())) {
        // No place on the scale for this preset: this slide ends here.
        co_return;
    }
    Engine::Gui::RectTransform* rect = imageRect.Get();
    // The current height is kept as the target's y, so the marker moves only sideways.
    const float height = rect != nullptr ? rect->AnchoredPosition().y : 0.0f;
    currentAnimQuery.emplace();
    currentAnimQuery->AddToQuery(std::make_shared<Animation::MovementAction>(
        *this, Engine::Vector3(xPoints[static_cast<size_t>(index)], height, 0.0f), movementSpeed, movementCurve));
    // The index is mapped to a gradient position in sixths: preset 2 gives 3/6 = 0.5, and preset 5
    // gives 1.0, the end of the gradient.
    currentAnimQuery->AddToQuery(std::make_shared<Animation::DynamicFloatAction>(
        *this, colorPoint, static_cast<float>(index + 1) / 6.0f, colorSpeed, colorCurve));
    // The completion callback holds a handle rather than a bare pointer, so it does nothing if the
    // presenter is gone by then.
    Engine::Ref<TacticPresenter> self(this);
    // A copy: a query that completes inside Start clears the field it is started from.
    Animation::AnimationQuery query = *currentAnimQuery;
    query.Start(*this, [self] {
        if (TacticPresenter* presenter = self.Get()) {
            presenter->currentAnimQuery.reset();
        }
    });
}

Engine::Vector3 TacticPresenter::GetPosition() {
    Engine::Gui::RectTransform* rect = imageRect.Get();
    const Engine::Vector2 p = rect != nullptr ? rect->AnchoredPosition() : Engine::Vector2(0.0f);
    return Engine::Vector3(p.x, p.y, 0.0f);
}

void TacticPresenter::SetPosition(const Engine::Vector3& position) {
    if (Engine::Gui::RectTransform* rect = imageRect.Get()) {
        rect->SetAnchoredPosition(Engine::Vector2(position.x, position.y));
    }
}

// Pairs with SetRotation, which refuses any turn: the marker has no rotation of its own to report.
Engine::Quaternion TacticPresenter::GetRotation() {
    return Engine::IDENTITY_ROTATION;
}

void TacticPresenter::SetRotation(const Engine::Quaternion& /*rotation*/) {
    throw std::logic_error("TacticPresenter cannot be rotated");
}

void TacticPresenter::SetFloat(float value) {
    // Kept so that GetFloat reports where the last colour change left off, even when no image is
    // set.
    colorPoint = value;
    if (Engine::Gui::Image* marker = image.Get()) {
        marker->SetColor(colorGradient.Evaluate(value));
    }
}

void TacticPresenter::SetAlpha(float alpha) {
    if (Engine::Gui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(alpha);
    }
}

} // namespace Halvex::MatchEngine::UI
