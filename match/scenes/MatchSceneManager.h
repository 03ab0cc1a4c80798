#pragma once
/// The match scenes of one match, polled by the match driver at the start of every late update:
/// the walk-off after the final whistle first, then the goal celebration.

#include "match/scenes/IMatchScene.h"
#include "match/scenes/MatchScenePresentation.h"

#include <memory>
#include <vector>

namespace MatchEngine::MatchScenes {

class MatchSceneManager {
public:
    /// The match's scenes (walk-off, then celebration), subscribed to their events until
    /// `Dispose`; `presentation` carries the camera and screen calls (any may be empty).
    explicit MatchSceneManager(MatchScenePresentation presentation = {});
    /// Exactly these scenes, polled in this order (tests and tools).
    explicit MatchSceneManager(std::vector<std::unique_ptr<IMatchScene>> scenes);
    ~MatchSceneManager();
    MatchSceneManager(const MatchSceneManager&) = delete;
    MatchSceneManager& operator=(const MatchSceneManager&) = delete;

    /// Adds a scene polled after the others.
    void Add(std::unique_ptr<IMatchScene> scene) { matchScenes_.push_back(std::move(scene)); }
    /// The active scene's answer; a scene that answers Failed stops being active and the
    /// scenes are polled in order for a new one. Failed when no scene runs.
    ESceneResult UpdateScenes();
    /// Disposes every scene (they unsubscribe). Safe to call twice.
    void Dispose();

    const std::vector<std::unique_ptr<IMatchScene>>& Scenes() const { return matchScenes_; }

private:
    std::vector<std::unique_ptr<IMatchScene>> matchScenes_;
    IMatchScene* activeScene_ = nullptr;
};

} // namespace MatchEngine::MatchScenes
