#pragma once
/// The stadium entrance of the match object template: the walk-in (both sides' showcase
/// players walking out from the near touchline at the halfway line) and the standing line-up
/// (both sides in a row facing the main stand, each player in one of the line-up poses, with a
/// flag on a pole at either end), switched off until the match loader plays it.

namespace Engine {
class Object;
}
namespace Halvex::MatchEngine {
class MatchManager;
}

namespace Halvex::Content {

/// Players per side in the walk-in and in the line-up.
inline constexpr int ENTRANCE_PLAYERS_PER_SIDE = 5;
/// The walk-in's pace (m per second of game time), 1.1 m a real second at the game's time scale
/// (1.5): the stride of the walk clip over its cycle (tools/make_animation_assets.py), so the
/// planted feet stay where they are set down.
inline constexpr float ENTRANCE_WALK_SPEED = 0.75f;

/// Builds the entrance under `root` and makes it `manager`'s `Entrance`.
void BuildStadiumEntrance(MatchEngine::MatchManager& manager, Engine::Object& root);

} // namespace Halvex::Content
