/*
 * Forwards each pointer callback to the event bus as an empty record, dropping the pointer data. A
 * subclass that overrides a callback must call the base version itself to keep the announcement.
 */
#include "ui/AbstractInteractiveUI.h"

#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"

namespace Halvex::UI {

void AbstractInteractiveUI::OnPointerClick(Engine::Gui::PointerEvent&) {
    Halvex::Events::EventManager::Trigger(Events::UIClickEvent{});
}

void AbstractInteractiveUI::OnPointerEnter(Engine::Gui::PointerEvent&) {
    Halvex::Events::EventManager::Trigger(Events::UIPointerEnterEvent{});
}

void AbstractInteractiveUI::OnPointerExit(Engine::Gui::PointerEvent&) {
    Halvex::Events::EventManager::Trigger(Events::UIPointerExitEvent{});
}

} // namespace Halvex::UI
