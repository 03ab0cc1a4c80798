#pragma once
/// The error panel: a record opens it with its message; its close button (or a trigger with no
/// record) closes it.

#include "engine/core/Handle.h"
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "ui/EventPanel.h"

namespace Halvex::UI {

class ErrorPanel : public EventPanel<Events::ErrorEvent> {
public:
    Engine::Ref<Engine::Gui::Text> errorMessageText;
    Engine::Ref<Engine::Gui::Button> closeButton;

protected:
    void OnCreate() override;
    void OnEventCalled(const Events::ErrorEvent* e) override;
};

} // namespace Halvex::UI
