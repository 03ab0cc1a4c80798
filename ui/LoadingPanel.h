#pragma once
/// The loading panel: a record opens it, with its message in the info text (an empty message
/// hides the text); a trigger with no record closes it. While it shows, the focus system is
/// forbidden.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/gui/Text.h"
#include "ui/EventPanel.h"

namespace Halvex::UI {

class LoadingPanel : public EventPanel<Events::LoadingEvent> {
public:
    Engine::Ref<Engine::Gui::Text> loadingText;
    /// The object holding the text.
    Engine::Ref<Engine::Object> infoPanel;

protected:
    void OnEventCalled(const Events::LoadingEvent* e) override;
    void OnAppearing() override;
    void OnDisappeared() override;
};

} // namespace Halvex::UI
