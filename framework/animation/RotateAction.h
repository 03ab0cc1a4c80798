#pragma once

#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"
#include "framework/animation/ActionTarget.h"
#include "framework/animation/BaseAction.h"
#include "framework/animation/IRotatable.h"

namespace Halvex::Animation {

/// Turns a target from its rotation at construction to `targetRotation`: each update sets the
/// spherical interpolation at `curve` of the new progress, clamped to [0, 1].
class RotateAction : public BaseAction {
public:
    /// `speed` in progress per real second.
    RotateAction(IRotatable& target, const Engine::Quaternion& targetRotation, float speed,
                 Engine::KeyframeCurve curve);

    bool Update(float deltaTime) override;
    /// Sets `targetRotation`.
    void Finish() override;

private:
    ActionTarget<IRotatable> target_;
    Engine::Quaternion startRotation_;
    Engine::Quaternion targetRotation_;
    Engine::KeyframeCurve curve_;
};

} // namespace Halvex::Animation
