#include "framework/events/EventManager.h"

namespace Halvex::Events {

std::unordered_map<std::type_index, std::unique_ptr<EventManager::ListBase>>& EventManager::Table() {
    // Lives for the whole process and is never cleared, not even across scene loads.
    static std::unordered_map<std::type_index, std::unique_ptr<ListBase>> table;
    return table;
}

} // namespace Halvex::Events
