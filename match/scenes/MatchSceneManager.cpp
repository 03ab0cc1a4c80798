#include "match/scenes/MatchSceneManager.h"

namespace MatchEngine::MatchScenes {

ESceneResult MatchSceneManager::UpdateScenes() {
    if (activeScene_ != nullptr) {
        ESceneResult r = activeScene_->Update();
        if (r != ESceneResult::Failed) {
            return r;
        }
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
