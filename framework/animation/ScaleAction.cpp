/*
 * Scale is recomputed on each update from the stored start and end, so only the progress carries
 * over between updates. Finish writes the end scale whatever the curve's last value is.
 */
#include "framework/animation/ScaleAction.h"

#include "engine/core/Math.h"

#include <utility>

namespace Halvex::Animation {

ScaleAction::ScaleAction(IScalable& target, const Engine::Vector3& targetScale, float speed,
                         Engine::KeyframeCurve scaleCurve)
    : BaseAction(speed), target_(target), startScale_(target.GetScale()), targetScale_(targetScale),
      scaleCurve_(std::move(scaleCurve)) {}

bool ScaleAction::Update(float deltaTime) {
    IScalable& target = target_.Require();
    const bool finished = Advance(deltaTime);
    const float c = Engine::Clamp01(scaleCurve_.Evaluate(Progress()));
    // Works per axis: from 1 to 3 with c = 0.5 gives 2.
    target.SetScale(startScale_ + (targetScale_ - startScale_) * c);
    return finished;
}

void ScaleAction::Finish() {
    MarkFinished();
    if (IScalable* target = target_.Get()) {
        target->SetScale(targetScale_);
    }
}

} // namespace Halvex::Animation
