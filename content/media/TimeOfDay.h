#pragma once
/// Lighting for the three times of day: the sun (or, at night, the floodlights' combined key
/// light) as the main light, spot lights from the floodlight towers at night, the sky, the
/// ambient light and the fog.

#include "content/media/StadiumMedia.h"

namespace Engine {
class Object;
struct RenderSettings;
} // namespace Engine

namespace Halvex::Content {

enum class DayTime { Morning, Afternoon, Night };

/// Puts the lights of `time` under `parent` ("MainLight", and "Spot0".. at night), sets
/// `settings` (ambient, fog, sky) and lights the stadium's lamps at night.
void ApplyTimeOfDay(DayTime time, const Stadium& stadium, Engine::RenderSettings& settings,
                    Engine::Object* parent);

} // namespace Halvex::Content
