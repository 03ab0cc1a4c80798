#pragma once
/// The match scenes: short scripted sequences (the goal celebration, the walk-off) that the
/// match driver polls at the start of every late update.

#include <memory>
#include <vector>

namespace MatchEngine::MatchScenes {

enum class ESceneResult { BlockLogic = 0, FreeLogic = 1, Failed = 2 };

class IMatchScene {
public:
    virtual ~IMatchScene() = default;
    virtual ESceneResult Update() = 0;
    virtual void Dispose() = 0;
};

class MatchSceneManager {
public:
    /// Scenes are polled in the order they were added.
    void Add(std::unique_ptr<IMatchScene> scene) { matchScenes_.push_back(std::move(scene)); }
    /// The active scene's answer; a scene that answers Failed stops being active and the
    /// scenes are polled in order for a new one. Failed when no scene runs.
    ESceneResult UpdateScenes();
    void Dispose();

private:
    std::vector<std::unique_ptr<IMatchScene>> matchScenes_;
    IMatchScene* activeScene_ = nullptr;
};

} // namespace MatchEngine::MatchScenes
