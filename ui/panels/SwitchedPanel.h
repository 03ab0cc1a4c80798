#pragma once
/// A screen that others switch by its scene object (the tournament manager swaps its two
/// screens, the menu controller turns the settings on and off) besides its own appear and
/// disappear. Switched off while it shows, it takes its elements out of its focus layers and
/// counts as hidden, so the screens below get the focus back and the next `Appear` runs in
/// full (the layers register again).

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "ui/Panel.h"
#include "ui/gamepadinput/SnapLayer.h"

namespace Halvex::UI::Panels {

template <class Base> class SwitchedPanel : public Base {
protected:
    void OnDisable() override {
        if (this->IsActive()) {
            for (GamepadInput::SnapLayer* layer :
                 this->GetObject().template GetComponentsInChildren<GamepadInput::SnapLayer>(true)) {
                if (layer->targetPanel.Get() == this) {
                    Engine::Spawn(layer->UnRegisterLayer());
                }
            }
            this->SetIsActive(false);
        }
        Base::OnDisable();
    }
};

} // namespace Halvex::UI::Panels
