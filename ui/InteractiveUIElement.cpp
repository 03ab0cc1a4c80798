/*
 * Runs a button's looks and callbacks for pointer, focus and code-driven appearing or
 * disappearing. Focus calls build a pointer event and go through the same handlers as the mouse.
 * Looks that need a follow-up go through PlaySequence, which numbers each run so that a newer one
 * cancels the completion of an older one. The interactable flag and the block set during a click
 * decide whether input is acted on.
 */
#include "ui/InteractiveUIElement.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/PointerEvent.h"
#include "engine/gui/ScrollView.h"

#include <memory>

namespace Halvex::UI {

namespace {

// Without a current event system, a default event stands in, so focus and replayed looks still
// work.
Engine::Gui::PointerEvent FreshPointer() {
    Engine::Gui::EventSystem* system = Engine::Gui::EventSystem::Current();
    return system != nullptr ? system->MakePointerEvent() : Engine::Gui::PointerEvent();
}

} // namespace

void InteractiveUIElement::OnCreate() {
    Engine::Object* owner = &GetObject();
    for (Engine::CallbackListBase* list : {static_cast<Engine::CallbackListBase*>(&onClick), static_cast<Engine::CallbackListBase*>(&onLateClick),
                                           static_cast<Engine::CallbackListBase*>(&onHover), static_cast<Engine::CallbackListBase*>(&onUnHover),
                                           static_cast<Engine::CallbackListBase*>(&onAppeared)}) {
        // An owner that is already set is kept.
        if (list->Owner() == nullptr) {
            list->SetOwner(owner);
        }
    }
    if (canvasGroup.Get() == nullptr) {
        canvasGroup = Engine::Ref<Engine::Gui::CanvasGroup>(GetObject().GetComponent<Engine::Gui::CanvasGroup>());
    }
    if (rectTransform.Get() == nullptr) {
        rectTransform = Engine::Ref<Engine::Gui::RectTransform>(GetObject().GetComponent<Engine::Gui::RectTransform>());
    }
}

void InteractiveUIElement::PlayAll(std::vector<Animators::UIAnimation>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].Play(*this, {});
    }
}

void InteractiveUIElement::StopList(std::vector<Animators::UIAnimation>& list) {
    for (Animators::UIAnimation& a : list) {
        a.Stop();
    }
}

// Hover and exit pass true, so a pointer crossing the element during an appear or disappear fade
// does not cut that fade short.
void InteractiveUIElement::StopAll(bool ignoreAppearAnimations) {
    if (blockAnimations) {
        Engine::Log::Info("kills.");
    }
    if (!ignoreAppearAnimations) {
        StopList(appearAnimation);
        StopList(disappearAnimation);
    }
    StopList(pointerHoverAnimation);
    StopList(pointerExitAnimation);
    StopList(pointerClickAnimation);
}

void InteractiveUIElement::Hover(bool announce, Engine::Gui::PointerEvent& data) {
    StopAll(true);
    PlayAll(pointerHoverAnimation);
    onHover.Invoke();
    if (announce) {
        AbstractInteractiveUI::OnPointerEnter(data);
    }
}

void InteractiveUIElement::Exit(bool announce, Engine::Gui::PointerEvent& data) {
    StopAll(true);
    PlayAll(pointerExitAnimation);
    onUnHover.Invoke();
    if (announce) {
        AbstractInteractiveUI::OnPointerExit(data);
    }
}

void InteractiveUIElement::OnPointerEnter(Engine::Gui::PointerEvent& data) {
    isHovered = true;
    if (!IsInteractable() || blockAnimations) {
        return;
    }
    Hover(true, data);
}

void InteractiveUIElement::OnPointerExit(Engine::Gui::PointerEvent& data) {
    isHovered = false;
    if (!IsInteractable() || blockAnimations) {
        return;
    }
    Exit(true, data);
}

void InteractiveUIElement::OnPointerClick(Engine::Gui::PointerEvent& data) {
    if (!IsInteractable() || blockAnimations) {
        return;
    }
    AbstractInteractiveUI::OnPointerClick(data);
    StopAll(false);
    // A click listener may destroy this element, so a weak reference is tested before any member
    // is touched again.
    Engine::Ref<InteractiveUIElement> self(this);
    onClick.Invoke();
    if (self.Get() == nullptr) {
        return;
    }
    if (pointerClickAnimation.empty()) {
        onLateClick.Invoke();
        return;
    }
    // Set before the fades start, because the completion clears it; set afterwards, it would stay
    // on if a fade completed at once.
    blockAnimations = true;
    PlaySequence(pointerClickAnimation, [](InteractiveUIElement& e) {
        Engine::Ref<InteractiveUIElement> self(&e);
        e.blockAnimations = false;
        e.onLateClick.Invoke();
        if (self.Get() == nullptr) {
            return;
        }
        // The event of the original click belonged to a call that has since returned, so a new one
        // is made. The replay passes false, as this is a change of look and not a new entry or
        // exit to announce.
        Engine::Gui::PointerEvent fresh = FreshPointer();
        if (e.isHovered) {
            if (e.IsInteractable()) {
                e.Hover(false, fresh);
            }
        } else if (e.IsInteractable()) {
            e.Exit(false, fresh);
        }
    });
}

Engine::Vector3 InteractiveUIElement::position() const {
    return GetTransform().Position();
}

bool InteractiveUIElement::isSnappable() const {
    // The destroyed test comes first, so the later ones run only on a live element.
    return !IsDestroyed() && IsEnabledInTree() && IsInteractable();
}

Engine::Object* InteractiveUIElement::gObject() const {
    return IsDestroyed() ? nullptr : &GetObject();
}

Engine::Gui::ScrollView* InteractiveUIElement::OnSnap() {
    if (isSnappable()) {
        Engine::Gui::PointerEvent fresh = FreshPointer();
        OnPointerEnter(fresh);
    }
    // The enclosing scroll view is returned even when the element cannot take the hover look.
    return GetObject().GetComponentInParent<Engine::Gui::ScrollView>(true);
}

void InteractiveUIElement::OnSnapLeft() {
    if (isSnappable()) {
        Engine::Gui::PointerEvent fresh = FreshPointer();
        OnPointerExit(fresh);
    }
}

void InteractiveUIElement::OnClick() {
    if (isSnappable()) {
        Engine::Gui::PointerEvent fresh = FreshPointer();
        OnPointerClick(fresh);
    }
}

void InteractiveUIElement::Appear() {
    if (IsDestroyed()) {
        return;
    }
    // Activation precedes the test below, which can then fail only for another reason, such as an
    // inactive parent.
    GetObject().SetActive(true);
    // Cleared after activation, because OnEnable reads it to end an interrupted click in the exit
    // look.
    blockAnimations = false;
    // Fades are skipped while the element is not live in the tree, and the end state is applied
    // directly.
    if (!IsEnabledInTree()) {
        if (Engine::Gui::CanvasGroup* group = canvasGroup.Get()) {
            group->SetAlpha(1.0f);
        }
        _isInteractable = true;
        onAppeared.Invoke();
        return;
    }
    StopAll(false);
    // An empty list has no completion to turn interaction on, so it is done here.
    if (dontWaitAnimationToEnableInteraction || appearAnimation.empty()) {
        _isInteractable = true;
    }
    PlaySequence(appearAnimation, [](InteractiveUIElement& e) {
        e._isInteractable = true;
        e.onAppeared.Invoke();
    });
}

void InteractiveUIElement::Disappear() {
    if (IsDestroyed()) {
        return;
    }
    if (!IsEnabledInTree()) {
        if (Engine::Gui::CanvasGroup* group = canvasGroup.Get()) {
            group->SetAlpha(0.0f);
        }
        GetObject().SetActive(false);
        return;
    }
    // Turned off before the fades, so clicks, entries and exits during them are ignored.
    _isInteractable = false;
    StopAll(false);
    PlayAll(pointerExitAnimation);
    PlaySequence(disappearAnimation, [](InteractiveUIElement& e) {
        if (!e.keepObjectActiveWhenDisappeared) {
            e.GetObject().SetActive(false);
        }
    });
}

// Example: Appear runs as sequence 4 and Disappear starts as 5 before it ends. A late completion
// from 4 no longer matches and returns, so it cannot make a vanishing element interactable again.
void InteractiveUIElement::PlaySequence(std::vector<Animators::UIAnimation>& list,
                                        std::function<void(InteractiveUIElement&)> done) {
    const std::uint64_t sequence = ++sequence_;
    // Each fade receives its own copy of the callback, so the counter is shared. With three fades
    // it goes 3, 2, 1, 0 and only the third completion reaches `done`; further calls find 0 and
    // return.
    auto countdown = std::make_shared<int>(static_cast<int>(list.size()));
    Engine::Ref<InteractiveUIElement> self(this);
    auto completeOne = [self, countdown, sequence, done = std::move(done)] {
        if (*countdown <= 0 || --*countdown > 0) {
            return;
        }
        InteractiveUIElement* e = self.Get();
        if (e == nullptr || e->sequence_ != sequence) {
            return;
        }
        done(*e);
    };
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].Play(*this, completeOne);
    }
}

void InteractiveUIElement::SetRaycast(bool value) {
    if (Engine::Gui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetBlocksRaycasts(value);
        group->SetInteractable(value);
    }
}

void InteractiveUIElement::OnEnable() {
    if (blockAnimations) {
        // A click sequence was cut off by a deactivation: end it in the exit look.
        blockAnimations = false;
        PlayAll(pointerExitAnimation);
    }
}

// The click block is left set here on purpose of OnEnable, which uses it to recognise a click that
// was cut off.
void InteractiveUIElement::OnDisable() {
    StopAll(false);
}

} // namespace Halvex::UI
