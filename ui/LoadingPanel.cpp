/*
 * Opens or closes the panel from a loading event and keeps the message in step with it;
 * SnapManager is disabled when appearing starts and enabled again once disappearing has finished.
 */
#include "ui/LoadingPanel.h"

#include "engine/core/Log.h"
#include "ui/gamepadinput/SnapManager.h"

namespace Halvex::UI {

void LoadingPanel::OnEventCalled(const Events::LoadingEvent* e) {
    if (e == nullptr) {
        Engine::Log::Info("closing loading");
        Disappear();
        return;
    }
    Engine::Log::Info("opening loading");
    // Does nothing on a panel already shown, so a further event just replaces the message below.
    Appear();
    Engine::Object* info = infoPanel.Get();
    if (e->Message.empty()) {
        if (info != nullptr) {
            info->SetActive(false);
        }
        return;
    }
    if (info != nullptr) {
        info->SetActive(true);
    }
    if (Engine::Gui::Text* text = loadingText.Get()) {
        text->SetText(e->Message);
    }
}

void LoadingPanel::OnAppearing() {
    EventPanel<Events::LoadingEvent>::OnAppearing();
    GamepadInput::SnapManager::Disable();
}

void LoadingPanel::OnDisappeared() {
    EventPanel<Events::LoadingEvent>::OnDisappeared();
    GamepadInput::SnapManager::Enable();
}

} // namespace Halvex::UI
