/*
 * Both paths go through the shared progress: an update advances it and writes the curve's value at
 * that point, while Finish skips the curve and writes the end value directly.
 */
#include "framework/animation/DynamicFloatAction.h"

#include "engine/core/Math.h"

#include <utility>

namespace Halvex::Animation {

DynamicFloatAction::DynamicFloatAction(IDynamicFloat& target, float start, float end, float speed,
                                       Engine::KeyframeCurve curve)
    : BaseAction(speed), target_(target), start_(start), end_(end), curve_(std::move(curve)) {}

bool DynamicFloatAction::Update(float deltaTime) {
    // Resolved before Advance, so a lost target throws with the progress unchanged.
    IDynamicFloat& target = target_.Require();
    const bool finished = Advance(deltaTime);
    const float c = Engine::Clamp01(curve_.Evaluate(Progress()));
    // From 10 to 20, c = 0.25 gives 12.5.
    target.SetFloat(start_ + (end_ - start_) * c);
    return finished;
}

void DynamicFloatAction::Finish() {
    MarkFinished();
    if (IDynamicFloat* target = target_.Get()) {
        target->SetFloat(end_);
    }
}

} // namespace Halvex::Animation
