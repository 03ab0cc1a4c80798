/*
 * Runs a panel's show and hide sequences so that either can interrupt the other. Appear and
 * Disappear flip isActive_, take a new number from transition_, stop the opposite fades and call
 * the virtual hooks. A hook may call back into the panel, so the number is compared with
 * transition_ afterwards, and an outdated run quits. PlayList carries the same number into the
 * fade completions, which end the sequence with the closing hook.
 */
#include "ui/Panel.h"

#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "ui/PanelSounds.h"

#include <memory>

namespace Halvex::UI {

void Panel::OnCreate() {
    Engine::Object* owner = &GetObject();
    AppearedEvent.SetOwner(owner);
    DisappearEvent.SetOwner(owner);
    OnAppearingEvent.SetOwner(owner);
    OnDisappearingEvent.SetOwner(owner);
}

void Panel::OnEnable() {
    Halvex::Events::EventManager::Subscribe<Events::CloseAllPanelsEvent>(this, &Panel::CloseAll);
}

void Panel::OnDisable() {
    Halvex::Events::EventManager::UnSubscribe<Events::CloseAllPanelsEvent>(this, &Panel::CloseAll);
}

void Panel::CloseAll(const Events::CloseAllPanelsEvent* /*record*/) {
    Disappear();
}

void Panel::Appear() {
    if (isActive_) {
        return;
    }
    // Set before the object is activated, so an Appear called from code that the activation runs
    // returns at the test above instead of starting a second run.
    isActive_ = true;
    // Activating the group's object comes first: a panel on that object is enabled (and
    // subscribes again) here, before the test below.
    if (Engine::Gui::CanvasGroup* group = canvasGroup.Get()) {
        if (!group->GetObject().IsActive()) {
            group->GetObject().SetActive(true);
        }
    }
    if (!IsEnabledInTree()) {
        // Nothing is shown: the panel stays hidden, so that it can still be shown later.
        isActive_ = false;
        return;
    }
    const std::uint64_t transition = ++transition_;
    for (Animators::UIAnimation& fade : disappearAnimation) {
        fade.Stop();
    }
    OnAppearing();
    if (!Current(transition)) {
        return;
    }
    if (appearAnimation.empty()) {
        OnAppeared();
        return;
    }
    PlayList(appearAnimation, transition, &Panel::OnAppeared);
}

void Panel::Disappear() {
    if (!isActive_ || !IsEnabledInTree()) {
        return;
    }
    isActive_ = false;
    const std::uint64_t transition = ++transition_;
    // Cuts off input as soon as closing starts rather than after the fades, and does so even when
    // the group's object is inactive and the test below ends the run.
    Deactivated();
    if (!Current(transition)) {
        return;
    }
    Engine::Gui::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr || !group->GetObject().IsActiveInTree()) {
        return;
    }
    for (Animators::UIAnimation& fade : appearAnimation) {
        fade.Stop();
    }
    OnDisappearing();
    if (!Current(transition)) {
        return;
    }
    if (disappearAnimation.empty()) {
        OnDisappeared();
        return;
    }
    PlayList(disappearAnimation, transition, &Panel::OnDisappeared);
}

void Panel::PlayList(std::vector<Animators::UIAnimation>& list, std::uint64_t transition, void (Panel::*done)()) {
    // Shared by the completions, which can outlive this call. With two fades of which one plays
    // nothing, the count goes from 2 to 1 at once, and the other fade's end brings it to 0 and
    // runs the hook.
    auto countdown = std::make_shared<int>(static_cast<int>(list.size()));
    Engine::Ref<Panel> self(this);
    auto completeOne = [countdown, self, transition, done] {
        if (*countdown <= 0 || --*countdown > 0) {
            return;
        }
        Panel* panel = self.Get();
        if (panel != nullptr && panel->Current(transition)) {
            (panel->*done)();
        }
    };
    // Play by index: a completion inside Play may run hooks that change the panel.
    for (size_t i = 0; i < list.size(); ++i) {
        // A Play that returns false never calls its completion, so the entry is counted here;
        // otherwise the countdown would not reach 0.
        if (!list[i].Play(*this, completeOne)) {
            completeOne();
        }
        // Starting the rest of an outdated list would set its fades against those of the newer
        // transition.
        if (!Current(transition)) {
            return;
        }
    }
}

void Panel::OnAppearing() {
    if (Engine::Gui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetBlocksRaycasts(true);
        group->SetInteractable(true);
    }
    OnAppearingEvent.Invoke();
    PanelSounds::Play(appearSoundId);
}

void Panel::OnDisappearing() {
    OnDisappearingEvent.Invoke();
    PanelSounds::Play(disappearSoundId);
}

void Panel::OnAppeared() {
    AppearedEvent.Invoke();
}

void Panel::Deactivated() {
    if (Engine::Gui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
    }
}

void Panel::OnDisappeared() {
    // The object goes inactive before the listeners are told: if one of them calls Appear, nothing
    // afterwards switches the reopened panel off.
    if (!dontDisableWhenDisappear) {
        if (Engine::Gui::CanvasGroup* group = canvasGroup.Get()) {
            group->GetObject().SetActive(false);
        }
    }
    DisappearEvent.Invoke();
}

void Panel::AppearPreview() {
    Appear();
}

void Panel::DisappearPreview() {
    Disappear();
}

void Panel::OnUpdate() {
    if (PreviewAppear) {
        PreviewAppear = false;
        AppearPreview();
    }
    if (PreviewDisappear) {
        PreviewDisappear = false;
        DisappearPreview();
    }
}

} // namespace Halvex::UI
