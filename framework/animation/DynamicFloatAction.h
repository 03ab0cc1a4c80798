#pragma once

#include "engine/core/KeyframeCurve.h"
#include "framework/animation/ActionTarget.h"
#include "framework/animation/BaseAction.h"
#include "framework/animation/IDynamicFloat.h"

namespace Halvex::Animation {

/// Drives a number from `start` to `end`: each update sets start + (end − start) × c, where c
/// is `curve` at the new progress clamped to [0, 1], so an overshooting curve stays in range.
class DynamicFloatAction : public BaseAction {
public:
    /// `speed` in progress per real second.
    DynamicFloatAction(IDynamicFloat& target, float start, float end, float speed,
                       Engine::KeyframeCurve curve);

    bool Update(float deltaTime) override;
    /// Sets `end`.
    void Finish() override;

private:
    ActionTarget<IDynamicFloat> target_;
    float start_;
    float end_;
    Engine::KeyframeCurve curve_;
};

} // namespace Halvex::Animation
