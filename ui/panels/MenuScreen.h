#pragma once
/// Gives a menu screen the focus while it can be used: its focus layer holds the screen's
/// elements exactly while the screen's object is active and, when it has a canvas group, that
/// group is interactable. The menu controller switches screens by their objects and by canvas
/// groups, never through panels, so the screen follows whatever switched it.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gui/CanvasGroup.h"
#include "ui/gamepadinput/SnapLayer.h"

namespace Halvex::UI::Panels {

class MenuScreen : public Engine::Component {
public:
    Engine::Ref<GamepadInput::SnapLayer> layer;
    /// Optional: the screen counts as shown only while this group is interactable.
    Engine::Ref<Engine::Gui::CanvasGroup> group;

    bool IsRegistered() const { return registered_; }

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    bool Usable() const;
    void Follow();

    bool registered_ = false;
};

} // namespace Halvex::UI::Panels
