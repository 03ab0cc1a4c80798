#pragma once
/// One tab of a navigation group: an interactive element that the group marks as selected
/// (not clickable then, unless `disableSingleForcing`) or unselected, with fades for each.

#include "engine/core/Callback.h"
#include "engine/core/CallbackList.h"
#include "ui/InteractiveUIElement.h"

#include <vector>

namespace Halvex::UI::Navigation {

class NavigationMember : public InteractiveUIElement {
public:
    std::vector<Animators::UIAnimation> onActiveAnimation;
    std::vector<Animators::UIAnimation> onDeactiveAnimation;
    Engine::CallbackList<> onActive;
    Engine::CallbackList<> onDeactive;
    /// The selected member stays clickable.
    bool disableSingleForcing = false;
    /// Set by the member's group.
    std::function<void()> OnNavigationMemberClick;

    bool IsCurrentlySelected() const { return isCurrentlySelected_; }

    void SetAsActiveMember();
    void NoLongerActive();
    void OnPointerClick(Engine::Gui::PointerEvent& data) override;

private:
    bool isCurrentlySelected_ = false;
};

} // namespace Halvex::UI::Navigation
