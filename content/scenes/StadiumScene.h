#pragma once
/// The match stadium: the pitch, the goals, the stands and the lights of a time of day, a
/// broadcast camera following the ball, and one instance of the match object template (the
/// match manager, both sides' controllers, the ball, the goals' parts and the pitch's zones).
///
/// Registered as "Stadium" (afternoon) and "Stadium/Morning", "Stadium/Afternoon",
/// "Stadium/Night".

#include "content/media/TimeOfDay.h"

#include <string>

namespace Engine {
class Scene;
} // namespace Engine

namespace Halvex::Content {

/// Builds the stadium into `scene`, with the match template instantiated in it.
void BuildStadiumScene(Engine::Scene& scene, DayTime time);

/// The registered name of the stadium at `time`.
std::string StadiumSceneName(DayTime time);

} // namespace Halvex::Content
