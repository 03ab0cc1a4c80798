#pragma once
/// The match stadium: the pitch, the goals, the stands and the lights of a time of day, and the
/// match camera with its camera system (every camera behaviour the match names). The match
/// itself (the match manager, both sides' controllers, the ball, the goals' parts and the
/// pitch's zones) is not part of it: the match loader instantiates the match object template
/// into the stadium once it is loaded, and releases it when the match is unloaded.
///
/// Registered as "Stadium" (afternoon) and "Stadium/Morning", "Stadium/Afternoon",
/// "Stadium/Night".

#include "content/media/TimeOfDay.h"

#include <array>
#include <string>

namespace Engine {
class Object;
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

/// Builds the stadium into `scene`.
void BuildStadiumScene(Engine::Scene& scene, DayTime time);

/// An instance of the match object template in the active scene, made at once (null, with an
/// error logged, when it cannot be built): for the runs that build a match without the match
/// loader (the headless match runner, benchmarks, tests).
Engine::Object* InstantiateMatchTemplate();

/// The registered name of the stadium at `time`.
std::string StadiumSceneName(DayTime time);

} // namespace Halvex::Content
