#pragma once
/// The match stadium: the pitch, the goals, the stands and the lights of a time of day, the
/// match camera with its camera system (every camera behaviour the match names), and one instance of the match object template (the
/// match manager, both sides' controllers, the ball, the goals' parts and the pitch's zones).
///
/// Registered as "Stadium" (afternoon) and "Stadium/Morning", "Stadium/Afternoon",
/// "Stadium/Night".

#include "content/media/TimeOfDay.h"

#include <array>
#include <string>

namespace Engine {
class Scene;
} // namespace Engine

namespace Halvex::Content {

/// The camera behaviours the match switches between by name, and where their assets live.
inline constexpr std::array<const char*, 5> MATCH_CAMERA_NAMES{"Stadium", "Corner", "Broadcast", "Tele",
                                                               "StadiumHigh"};
inline constexpr const char* MATCH_CAMERA_FOLDER = "Cameras/";

/// The reference key of the small stadium's scene (the stadium loader's SmallStadium entry):
/// the stadium of the afternoon, "Stadium", whose time of day a match's loader sets.
inline constexpr const char* SMALL_STADIUM_SCENE_KEY = "Stadiums/SmallStadium";

/// Builds the stadium into `scene`, with the match template instantiated in it.
void BuildStadiumScene(Engine::Scene& scene, DayTime time);

/// The registered name of the stadium at `time`.
std::string StadiumSceneName(DayTime time);

} // namespace Halvex::Content
