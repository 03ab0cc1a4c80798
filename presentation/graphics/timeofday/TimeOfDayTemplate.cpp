/*
 * Picks a template's entry for a quality level by clamping: with five entries, level 7 takes entry
 * 4 and level -1 entry 0.
 */
#include "presentation/graphics/timeofday/TimeOfDayTemplate.h"

#include <algorithm>

namespace Halvex::Graphics::TimeOfDay {

const TemplateEntry* TimeOfDayTemplate::EntryFor(int qualityLevel) const {
    if (entries.empty()) {
        return nullptr;
    }
    const int last = static_cast<int>(entries.size()) - 1;
    return &entries[static_cast<std::size_t>(std::clamp(qualityLevel, 0, last))];
}

} // namespace Halvex::Graphics::TimeOfDay
