/*
 * Starts several fades together and reports once when the last has finished.
 */
#include "ui/animators/UIArrayAnimation.h"

#include <memory>

namespace Halvex::UI::Animators {

void UIArrayAnimation::Play(Engine::Component& player, std::function<void()> onCompleted) {
    auto countdown = std::make_shared<int>(static_cast<int>(animations.size()));
    auto done = std::make_shared<std::function<void()>>(std::move(onCompleted));
    auto completeOne = [countdown, done] {
        // The test for a positive count keeps a surplus completion from running the callback
        // again.
        if (*countdown > 0 && --*countdown == 0 && *done) {
            (*done)();
        }
    };
    // With no members nothing would ever count down, so completion is reported here.
    if (animations.empty()) {
        if (*done) {
            (*done)();
        }
        return;
    }
    for (UIAnimation& animation : animations) {
        // A refused member never calls back, so it is counted at once.
        if (!animation.Play(player, completeOne)) {
            completeOne();
        }
    }
}

void UIArrayAnimation::Stop() {
    for (UIAnimation& animation : animations) {
        animation.Stop();
    }
}

void UIArrayAnimation::StopWithInstantFinish() {
    for (UIAnimation& animation : animations) {
        animation.StopWithInstantFinish();
    }
}

} // namespace Halvex::UI::Animators
