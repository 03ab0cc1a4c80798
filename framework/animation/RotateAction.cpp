/*
 * Each update interpolates from the stored start rotation, not from the current one, so a rotation
 * set elsewhere in between is overwritten. Finish bypasses the curve.
 */
#include "framework/animation/RotateAction.h"

#include "engine/core/Math.h"

#include <utility>

namespace Halvex::Animation {

RotateAction::RotateAction(IRotatable& target, const Engine::Quaternion& targetRotation, float speed,
                           Engine::KeyframeCurve curve)
    : BaseAction(speed), target_(target), startRotation_(target.GetRotation()),
      targetRotation_(targetRotation), curve_(std::move(curve)) {}

bool RotateAction::Update(float deltaTime) {
    // A lost target throws here, before the progress moves.
    IRotatable& target = target_.Require();
    const bool finished = Advance(deltaTime);
    const float c = Engine::Clamp01(curve_.Evaluate(Progress()));
    // With c = 0.5 the target is halfway through the turn.
    target.SetRotation(Engine::Slerp(startRotation_, targetRotation_, c));
    return finished;
}

void RotateAction::Finish() {
    MarkFinished();
    if (IRotatable* target = target_.Get()) {
        target->SetRotation(targetRotation_);
    }
}

} // namespace Halvex::Animation
