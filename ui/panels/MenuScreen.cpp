#include "ui/panels/MenuScreen.h"

namespace Halvex::UI::Panels {

bool MenuScreen::Usable() const {
    const Engine::Gui::CanvasGroup* g = group.Get();
    return IsEnabledInTree() && (g == nullptr || g->Interactable());
}

void MenuScreen::Follow() {
    GamepadInput::SnapLayer* l = layer.Get();
    if (l == nullptr) {
        return;
    }
    const bool usable = Usable();
    if (usable == registered_) {
        return;
    }
    registered_ = usable;
    if (usable) {
        l->RegisterLayer();
    } else {
        Engine::Spawn(l->UnRegisterLayer());
    }
}

void MenuScreen::OnUpdate() {
    Follow();
}

void MenuScreen::OnDisable() {
    // Registration waits for the first frame the screen shows; leaving takes effect at once.
    Follow();
}

} // namespace Halvex::UI::Panels
