/*
 * Switches a tab between its selected and unselected state and passes its clicks on to the group.
 */
#include "ui/navigation/NavigationMember.h"

#include "engine/core/Object.h"

namespace Halvex::UI::Navigation {

void NavigationMember::SetAsActiveMember() {
    if (!disableSingleForcing) {
        _isInteractable = false;
    }
    blockAnimations = false;
    StopAll(true);
    isCurrentlySelected_ = true;
    onActive.Invoke();
    PlayAll(onActiveAnimation);
    PlayAll(pointerExitAnimation);
}

void NavigationMember::NoLongerActive() {
    onDeactive.Invoke();
    StopAll(true);
    // An inactive object keeps its selected flag, so the next group update that leaves it
    // unselected calls this again.
    if (!GetObject().IsActiveInTree()) {
        return;
    }
    isCurrentlySelected_ = false;
    _isInteractable = true;
    PlayAll(onDeactiveAnimation);
}

void NavigationMember::OnPointerClick(Engine::Gui::PointerEvent& data) {
    Engine::Ref<NavigationMember> self(this);
    InteractiveUIElement::OnPointerClick(data);
    // The base handler may have destroyed this member, so the handle is tested before any field is
    // read.
    if (self.Get() != nullptr && IsInteractable() && OnNavigationMemberClick) {
        OnNavigationMemberClick();
    }
}

} // namespace Halvex::UI::Navigation
