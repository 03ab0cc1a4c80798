#pragma once
/// Several fades played as one: one shared countdown over the members, and the completion
/// after the last member completes. A member that plays nothing counts as completed at once.

#include "ui/animators/UIAnimation.h"

#include <functional>
#include <vector>

namespace Halvex::UI::Animators {

class UIArrayAnimation {
public:
    std::vector<UIAnimation> animations;

    /// Plays every member on `player`; `onCompleted` (may be empty) runs once, after the last.
    void Play(Engine::Component& player, std::function<void()> onCompleted);
    void Stop();
    void StopWithInstantFinish();
};

} // namespace Halvex::UI::Animators
