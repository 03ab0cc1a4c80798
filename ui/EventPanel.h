#pragma once
/// A panel driven by the bus: a record of type T opens or updates it, a trigger with no record
/// (null) closes it. It receives its records only while it is enabled and its object active.

#include "framework/events/EventManager.h"
#include "ui/Panel.h"

namespace Halvex::UI {

template <Halvex::Events::EventRecord T> class EventPanel : public Panel {
protected:
    void OnEnable() override {
        Panel::OnEnable();
        Halvex::Events::EventManager::Subscribe<T>(this, &EventPanel::OnEventCalled);
    }
    void OnDisable() override {
        Panel::OnDisable();
        Halvex::Events::EventManager::UnSubscribe<T>(this, &EventPanel::OnEventCalled);
    }

    /// `eventObject` null means "close".
    virtual void OnEventCalled(const T* eventObject) = 0;
};

} // namespace Halvex::UI
