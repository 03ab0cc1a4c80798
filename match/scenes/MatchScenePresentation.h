#pragma once
/// What the match scenes ask of the match camera system, which is built apart from them.
/// Whoever creates the match plugs them in; a hook left empty is skipped, so a missing camera
/// never holds the match up. (The scoreboards follow the bus: the scenes raise their events.)

#include <functional>

namespace Engine {
class Object;
}

namespace MatchEngine::MatchScenes {

struct MatchScenePresentation {
    /// The camera system's zoom multiplier: the celebration sets 0.1, the restore 0.
    std::function<void(float multiplier)> setCameraZoomMultiplier;
    /// Points the camera system at a player's body object.
    std::function<void(Engine::Object* target)> setCameraTarget;
    /// The camera system follows the ball again.
    std::function<void()> cameraFocusToBall;
};

} // namespace MatchEngine::MatchScenes
