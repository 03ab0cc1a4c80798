#pragma once
/// A match scene: a short scripted sequence (the goal celebration, the walk-off) that takes
/// over from normal play. The match driver polls the scenes at the start of every late update,
/// and a scene's answer says whether the rest of the frame's match logic may run.

namespace MatchEngine::MatchScenes {

enum class ESceneResult {
    /// A scene runs and the rest of the frame's match logic is skipped.
    BlockLogic = 0,
    /// A scene runs and the match logic runs too.
    FreeLogic = 1,
    /// This scene is not running.
    Failed = 2,
};

class IMatchScene {
public:
    virtual ~IMatchScene() = default;
    virtual ESceneResult Update() = 0;
    /// Unsubscribes the scene; it answers Failed from then on.
    virtual void Dispose() = 0;
};

} // namespace MatchEngine::MatchScenes
