#pragma once
/// A component that takes the UI event system's pointer click, entry and exit, and announces
/// each on the event bus (the interface sound player listens there).

#include "engine/core/Component.h"
#include "engine/gui/EventHandlers.h"

namespace Halvex::UI {

class AbstractInteractiveUI : public Engine::Component,
                              public Engine::Gui::IPointerClickHandler,
                              public Engine::Gui::IPointerEnterHandler,
                              public Engine::Gui::IPointerExitHandler {
public:
    /// Trigger `UIClickEvent`, `UIPointerEnterEvent` and `UIPointerExitEvent`.
    void OnPointerClick(Engine::Gui::PointerEvent& data) override;
    void OnPointerEnter(Engine::Gui::PointerEvent& data) override;
    void OnPointerExit(Engine::Gui::PointerEvent& data) override;
};

} // namespace Halvex::UI
