#pragma once
/// Watches a scroll view (or one of its scrollbars) for the user's own drags and wheel turns,
/// so the focus system stops scrolling it toward the focused element while the user does.
/// The focus system adds it at run time when the focus first lands inside the scroll view.

#include "engine/core/Component.h"
#include "engine/gui/EventHandlers.h"
#include "framework/animation/AnimationQuery.h"

namespace Halvex::UI::GamepadInput {

class SnapScrollViewExtension : public Engine::Component,
                                public Engine::Gui::IBeginDragHandler,
                                public Engine::Gui::IEndDragHandler,
                                public Engine::Gui::IScrollHandler {
public:
    bool IsDraggingByUser() const { return isDraggingByUser_; }

    void OnBeginDrag(Engine::Gui::PointerEvent& event) override;
    void OnEndDrag(Engine::Gui::PointerEvent& event) override;
    /// The toolkit's navigation move; the toolkit never sends it, kept for the contract.
    void OnMove();
    void OnScroll(Engine::Gui::PointerEvent& event) override;

private:
    /// Counts the user active for two more frames.
    void RestartTimer();

    bool isDraggingByUser_ = false;
    Animation::AnimationQuery currentTimer;
};

} // namespace Halvex::UI::GamepadInput
