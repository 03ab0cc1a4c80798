/*
 * Logs an exception that escaped a UI handler; the delivery loop then goes on to the next handler.
 */
#include "engine/gui/ExecuteEvents.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace Engine::Gui {

void ExecuteEvents::ReportException(const Component& component, const char* what) {
    Log::Error("[UI] {0} on {1} failed: {2}", ShortTypeName(typeid(component)), component.GetObject().Name(), what);
}

} // namespace Engine::Gui
