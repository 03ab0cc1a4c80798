#pragma once
/// What the match scenes ask of the match camera system and the match screens, which are built
/// apart from them. Whoever creates the match plugs them in; a hook left empty is skipped, so a
/// missing camera or screen never holds the match up.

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
    /// The big scoreboard after a goal: shown with the match's record (true), then closed with
    /// the empty record (false).
    std::function<void(bool show)> showInfoboard;
};

} // namespace MatchEngine::MatchScenes
