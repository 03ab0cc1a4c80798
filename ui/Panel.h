#pragma once
/// A screen: a component that owns one canvas group and shows or hides it with authored fade
/// lists, sounds and callback lists. There is no panel stack: the owner calls `Appear` and
/// `Disappear`, or an event panel opens and closes on its records. `CloseAllPanelsEvent` makes
/// every enabled panel disappear.
///
/// Phases: `OnAppearing` → (appear fades) → `OnAppeared`; `Deactivated` → `OnDisappearing` →
/// (disappear fades) → `OnDisappeared`. A `Disappear` during the appear fades stops them, and
/// `OnAppeared` does not follow; the same holds the other way round. A call made from inside a
/// hook or callback list of the other direction wins: the direction that was interrupted plays
/// no more of its fades and runs no more of its hooks, so a panel never ends hidden while it
/// counts as shown (or shown while it counts as hidden).
///
/// A fade entry that plays nothing (switched off, no group) counts as done at once, like an
/// empty list, so the closing hooks always follow. An `Appear` that cannot run because the
/// panel is disabled leaves the panel hidden, so a later `Appear` still works.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gui/CanvasGroup.h"
#include "framework/events/UIEvents.h"
#include "ui/animators/UIAnimation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Halvex::UI {

class Panel : public Engine::Component {
public:
    /// The group whose alpha, ray blocking and interactability the panel drives; its object is
    /// the one switched on and off.
    Engine::Ref<Engine::Gui::CanvasGroup> canvasGroup;
    std::vector<Animators::UIAnimation> appearAnimation;
    std::vector<Animators::UIAnimation> disappearAnimation;
    /// Keeps the canvas group's object active after the panel has disappeared.
    bool dontDisableWhenDisappear = false;
    /// Sound buckets played when appearing and disappearing; empty: none.
    std::string appearSoundId;
    std::string disappearSoundId;
    /// When the appear fades are done.
    Engine::CallbackList<> AppearedEvent;
    /// When the disappear fades are done.
    Engine::CallbackList<> DisappearEvent;
    /// When appearing starts.
    Engine::CallbackList<> OnAppearingEvent;
    /// When disappearing starts.
    Engine::CallbackList<> OnDisappearingEvent;
    /// Test switches, consumed by the per-frame hook.
    bool PreviewAppear = false;
    bool PreviewDisappear = false;

    /// Shown or being shown.
    bool IsActive() const { return isActive_; }
    const std::vector<Animators::UIAnimation>& AppearAnimations() const { return appearAnimation; }
    const std::vector<Animators::UIAnimation>& DisappearAnimations() const { return disappearAnimation; }

    void Appear();
    void Disappear();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    virtual void OnAppearing();
    virtual void OnDisappearing();
    virtual void OnAppeared();
    virtual void Deactivated();
    virtual void OnDisappeared();
    virtual void AppearPreview();
    virtual void DisappearPreview();

    void SetIsActive(bool active) { isActive_ = active; }

private:
    void CloseAll(const Events::CloseAllPanelsEvent* record);
    /// Plays `list` with one countdown; `done` runs when every entry has completed, unless a
    /// newer Appear or Disappear started meanwhile.
    void PlayList(std::vector<Animators::UIAnimation>& list, std::uint64_t transition, void (Panel::*done)());
    bool Current(std::uint64_t transition) const { return transition == transition_; }

    bool isActive_ = false;
    /// Counts Appear and Disappear calls that got past their first tests.
    std::uint64_t transition_ = 0;
};

} // namespace Halvex::UI
