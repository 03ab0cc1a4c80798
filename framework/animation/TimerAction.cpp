/*
 * Only the inherited progress changes here; there is no target to write to.
 */
#include "framework/animation/TimerAction.h"

#include <limits>

namespace Halvex::Animation {

namespace {
// A time of 2 gives speed 0.5; zero, negative or NaN gives infinity, which Advance treats as
// finished.
float SpeedOf(float time) {
    return time > 0.0f ? 1.0f / time : std::numeric_limits<float>::infinity();
}
} // namespace

TimerAction::TimerAction(float time) : BaseAction(SpeedOf(time)) {}

bool TimerAction::Update(float deltaTime) {
    return Advance(deltaTime);
}

void TimerAction::Finish() {
    MarkFinished();
}

} // namespace Halvex::Animation
