/*
 * Shows the message of an error record and hides on a null one.
 */
#include "ui/ErrorPanel.h"

namespace Halvex::UI {

void ErrorPanel::OnCreate() {
    Panel::OnCreate();
    if (Engine::Gui::Button* button = closeButton.Get()) {
        // Closing goes over the bus, so the button and outside closers share the null branch of
        // OnEventCalled.
        button->onClick.AddListener(Engine::CallbackList<>::Listener::FromCallable(
            this, [] { Halvex::Events::EventManager::Trigger<Events::ErrorEvent>(nullptr); }));
    }
}

void ErrorPanel::OnEventCalled(const Events::ErrorEvent* e) {
    if (e == nullptr) {
        Disappear();
        return;
    }
    Appear();
    if (Engine::Gui::Text* text = errorMessageText.Get()) {
        text->SetText(e->Error);
    }
}

} // namespace Halvex::UI
