/*
 * Gives the frame to one scene at a time: the scene that last answered something other than Failed
 * is asked first, and while it keeps doing so the others are not updated.
 */
#include "match/scenes/MatchSceneManager.h"

#include "match/scenes/GoToDressingRoomScene.h"
#include "match/scenes/GoalCelebrationScene.h"

namespace MatchEngine::MatchScenes {

MatchSceneManager::MatchSceneManager(MatchScenePresentation presentation) {
    matchScenes_.push_back(std::make_unique<GoToDressingRoomScene>());
    matchScenes_.push_back(std::make_unique<GoalCelebrationScene>(std::move(presentation)));
}

MatchSceneManager::MatchSceneManager(std::vector<std::unique_ptr<IMatchScene>> scenes)
    : matchScenes_(std::move(scenes)) {}

MatchSceneManager::~MatchSceneManager() {
    Dispose();
}

ESceneResult MatchSceneManager::UpdateScenes() {
    if (activeScene_ != nullptr) {
        ESceneResult r = activeScene_->Update();
        if (r != ESceneResult::Failed) {
            return r;
        }
        // The loop below starts again from the front, so this scene is updated a second time in
        // the same call.
        activeScene_ = nullptr;
    }
    for (auto& scene : matchScenes_) {
        ESceneResult r = scene->Update();
        if (r != ESceneResult::Failed) {
            activeScene_ = scene.get();
            return r;
        }
    }
    return ESceneResult::Failed;
}

void MatchSceneManager::Dispose() {
    for (auto& scene : matchScenes_) {
        scene->Dispose();
    }
    activeScene_ = nullptr;
}

} // namespace MatchEngine::MatchScenes
