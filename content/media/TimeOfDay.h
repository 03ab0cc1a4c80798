#pragma once
/// The stadium's lighting: a time-of-day object with the sun (or, at night, the floodlights'
/// combined key light) as the main light, a spot light on every floodlight tower and the time-of-
/// day system that lights them, the sky, the ambient light, the fog and the lamps from the
/// time-of-day templates under TIME_OF_DAY_FOLDER ("TimeOfDay/Morning" and the others).

#include "content/media/StadiumMedia.h"

#include <string>

namespace Engine {
class Object;
} // namespace Engine

namespace Halvex::Graphics::TimeOfDay {
class TimeOfDaySystem;
}

namespace Halvex::Content {

enum class DayTime { Morning, Afternoon, Night };

inline constexpr const char* TIME_OF_DAY_FOLDER = "TimeOfDay/";

/// The resource path of the template of `time`.
std::string TimeOfDayTemplatePath(DayTime time);

/// Builds "TimeOfDay" under `parent`: "MainLight", "Spot0".. (one per lamp bank of
/// `stadium`, dark until a template lights them) and the time-of-day system with a template
/// per time of day and the stadium's lamps. Nothing is lit until a template is applied.
Graphics::TimeOfDay::TimeOfDaySystem& BuildTimeOfDay(const Stadium& stadium, Engine::Object* parent);

/// BuildTimeOfDay, then lights it for `time` at once.
Graphics::TimeOfDay::TimeOfDaySystem& ApplyTimeOfDay(DayTime time, const Stadium& stadium,
                                                     Engine::Object* parent);

} // namespace Halvex::Content
