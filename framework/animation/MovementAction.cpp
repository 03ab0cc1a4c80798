/*
 * Each update computes the point from the stored start, the target position and the new progress,
 * so rounding does not build up from frame to frame. The height offset is added after the
 * straight-line part, and the turn is worked out before the target is moved. Finish writes the end
 * position alone, without height or rotation.
 */
#include "framework/animation/MovementAction.h"

#include "engine/core/Math.h"

#include <utility>

namespace Halvex::Animation {

namespace {
// A step shorter than this, or this close to vertical (|cross with up| of its direction), has
// no usable facing: a look rotation along it would snap the target or come out NaN.
constexpr float MIN_LOOK_STEP = 1e-5f;
// For a unit direction the cross product with up has the sine of the angle between them as its
// length, so this excludes directions within about 0.006 degrees of vertical.
constexpr float MIN_LOOK_HORIZONTAL = 1e-4f;

bool HasFacing(const Engine::Vector3& step) {
    const float length = Engine::Magnitude(step);
    // The negated comparison also rejects a NaN length, which a plain "less or equal" test would
    // let through.
    if (!(length > MIN_LOOK_STEP)) {
        return false;
    }
    const Engine::Vector3 direction = step / length;
    return Engine::Magnitude(Engine::Cross(direction, Engine::Vector3(0, 1, 0))) > MIN_LOOK_HORIZONTAL;
}
} // namespace

MovementAction::MovementAction(IMovable& target, const Engine::Vector3& targetPosition, float speed,
                               Engine::KeyframeCurve movementCurve)
    : MovementAction(target, targetPosition, speed, std::move(movementCurve), std::nullopt, false) {}

MovementAction::MovementAction(IMovable& target, const Engine::Vector3& targetPosition, float speed,
                               Engine::KeyframeCurve movementCurve,
                               std::optional<Engine::KeyframeCurve> heightCurve, bool lookForward)
    : BaseAction(speed), target_(target), startPosition_(target.GetPosition()),
      targetPosition_(targetPosition), movementCurve_(std::move(movementCurve)),
      heightCurve_(std::move(heightCurve)), lookForward_(lookForward) {}

bool MovementAction::Update(float deltaTime) {
    IMovable& target = target_.Require();
    const bool finished = Advance(deltaTime);
    const float c = Engine::Clamp01(movementCurve_.Evaluate(Progress()));
    Engine::Vector3 point = startPosition_ + (targetPosition_ - startPosition_) * c;
    if (heightCurve_) {
        point.y += heightCurve_->Evaluate(Progress());
    }
    if (lookForward_) {
        // Measured from where the target stands now, so it has to come before SetPosition.
        const Engine::Vector3 step = point - target.GetPosition();
        if (HasFacing(step)) {
            target.SetRotation(Engine::LookRotation(step));
        }
    }
    target.SetPosition(point);
    return finished;
}

void MovementAction::Finish() {
    MarkFinished();
    if (IMovable* target = target_.Get()) {
        target->SetPosition(targetPosition_);
    }
}

} // namespace Halvex::Animation
