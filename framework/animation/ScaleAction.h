#pragma once

#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"
#include "framework/animation/ActionTarget.h"
#include "framework/animation/BaseAction.h"
#include "framework/animation/IScalable.h"

namespace Halvex::Animation {

/// Scales a target from its scale at construction to `targetScale` along `scaleCurve`
/// (clamped to [0, 1]).
class ScaleAction : public BaseAction {
public:
    /// `speed` in progress per real second.
    ScaleAction(IScalable& target, const Engine::Vector3& targetScale, float speed,
                Engine::KeyframeCurve scaleCurve);

    bool Update(float deltaTime) override;
    /// Sets `targetScale`.
    void Finish() override;

private:
    ActionTarget<IScalable> target_;
    Engine::Vector3 startScale_;
    Engine::Vector3 targetScale_;
    Engine::KeyframeCurve scaleCurve_;
};

} // namespace Halvex::Animation
