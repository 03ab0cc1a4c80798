#pragma once
/// The animated, focusable button of every screen: fades for pointer entry (or focus), exit
/// (or focus loss), click, appearing and disappearing, with authored callback lists.
///
/// A click with click fades starts a click sequence: further clicks, entries and exits are
/// ignored (an entry or exit still records whether the pointer is on the element) until the
/// fades end; then `onLateClick` runs and the hover or exit look is replayed for where the
/// pointer is now. Focus from the gamepad or keyboard plays the same entry, exit and click.

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/RectTransform.h"
#include "ui/AbstractInteractiveUI.h"
#include "ui/animators/UIAnimation.h"
#include "ui/gamepadinput/ISnappable.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Halvex::UI {

class InteractiveUIElement : public AbstractInteractiveUI, public GamepadInput::ISnappable {
public:
    Engine::Ref<Engine::Gui::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Gui::RectTransform> rectTransform;
    std::vector<Animators::UIAnimation> appearAnimation;
    std::vector<Animators::UIAnimation> disappearAnimation;
    std::vector<Animators::UIAnimation> pointerHoverAnimation;
    std::vector<Animators::UIAnimation> pointerExitAnimation;
    std::vector<Animators::UIAnimation> pointerClickAnimation;
    bool dontWaitAnimationToEnableInteraction = false;
    bool keepObjectActiveWhenDisappeared = false;
    bool _isInteractable = true;
    bool isInteractionEverEnabled = true;
    Engine::CallbackList<> onClick;
    Engine::CallbackList<> onLateClick;
    Engine::CallbackList<> onHover;
    Engine::CallbackList<> onUnHover;
    Engine::CallbackList<> onAppeared;
    bool blockAnimations = false;
    bool isHovered = false;

    bool IsInteractable() const { return isInteractionEverEnabled && _isInteractable; }
    void SetInteractable(bool value) { _isInteractable = value; }

    void OnPointerClick(Engine::Gui::PointerEvent& data) override;
    void OnPointerEnter(Engine::Gui::PointerEvent& data) override;
    void OnPointerExit(Engine::Gui::PointerEvent& data) override;

    Engine::Vector3 position() const override;
    bool blockHorizontalNavigation() const override { return false; }
    bool isSnappable() const override;
    Engine::Object* gObject() const override;
    Engine::Gui::ScrollView* OnSnap() override;
    void OnSnapLeft() override;
    void OnClick() override;

    virtual void Appear();
    virtual void Disappear();
    virtual void StopAll(bool ignoreAppearAnimations);
    /// The canvas group blocks pointer rays and is interactable exactly when `value`.
    void SetRaycast(bool value);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Plays every entry of `list` with no completion.
    void PlayAll(std::vector<Animators::UIAnimation>& list);
    static void StopList(std::vector<Animators::UIAnimation>& list);
    /// Plays every entry of `list` as one sequence and calls `done` with this element once all of
    /// them have completed, unless the element died or a newer sequence started meanwhile.
    void PlaySequence(std::vector<Animators::UIAnimation>& list,
                      std::function<void(InteractiveUIElement&)> done);
    /// The entry and exit looks; `announce` adds the bus event.
    void Hover(bool announce, Engine::Gui::PointerEvent& data);
    void Exit(bool announce, Engine::Gui::PointerEvent& data);

private:
    /// Counts Appear, Disappear and click sequences, so a countdown of an older one is void.
    std::uint64_t sequence_ = 0;
};

} // namespace Halvex::UI
