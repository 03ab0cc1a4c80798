#pragma once

#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"
#include "framework/animation/ActionTarget.h"
#include "framework/animation/BaseAction.h"
#include "framework/animation/IMovable.h"

#include <optional>

namespace Halvex::Animation {

/// Moves a target from where it stands at construction to `targetPosition` along
/// `movementCurve` (clamped to [0, 1]).
class MovementAction : public BaseAction {
public:
    /// `speed` in progress per real second.
    MovementAction(IMovable& target, const Engine::Vector3& targetPosition, float speed,
                   Engine::KeyframeCurve movementCurve);
    /// With a height curve, each update adds `heightCurve` at the raw progress to the height of
    /// the point. With `lookForward`, each update first turns the target to look from where it
    /// is towards the new point (world up is up); a step too short to give a direction, or
    /// straight up or down, leaves the rotation as it is.
    MovementAction(IMovable& target, const Engine::Vector3& targetPosition, float speed,
                   Engine::KeyframeCurve movementCurve, std::optional<Engine::KeyframeCurve> heightCurve,
                   bool lookForward);

    bool Update(float deltaTime) override;
    /// Puts the target exactly at `targetPosition`. A height curve that does not end at 0 leaves
    /// a naturally completed movement off the target position by its last value.
    void Finish() override;

private:
    ActionTarget<IMovable> target_;
    Engine::Vector3 startPosition_;
    Engine::Vector3 targetPosition_;
    Engine::KeyframeCurve movementCurve_;
    std::optional<Engine::KeyframeCurve> heightCurve_;
    bool lookForward_ = false;
};

} // namespace Halvex::Animation
