#include "presentation/graphics/HeadLook.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <optional>

namespace Halvex::Graphics {

namespace {

float CosLimit() {
    static const float c = std::cos(HeadLook::MAX_ANGLE * Engine::DEG_TO_RAD);
    return c;
}

float SinLimit() {
    static const float s = std::sin(HeadLook::MAX_ANGLE * Engine::DEG_TO_RAD);
    return s;
}

} // namespace

void HeadLook::SetAnimator(Engine::Animator* animator) {
    animator_ = Engine::Ref<Engine::Animator>(animator);
}

Engine::Animator* HeadLook::GetAnimator() {
    if (Engine::Animator* animator = animator_.Get()) {
        return animator;
    }
    animator_ = Engine::Ref<Engine::Animator>(GetObject().GetComponent<Engine::Animator>());
    return animator_.Get();
}

void HeadLook::SetTarget(float deltaTime, const Engine::Vector3& targetWorldPosition, float weight) {
    if (!Engine::IsFinite(deltaTime) || !Engine::IsFinite(targetWorldPosition) || !Engine::IsFinite(weight)) {
        return;
    }
    // The head where it stands at rest, carried by the model: the bone itself would have to be
    // posed for every player every tick, only to place a point the look eases toward anyway.
    // The model's world pose is read once for both the head and the facing, with the arithmetic
    // of Transform::TransformPoint and Transform::Forward.
    const Engine::Transform& model = GetTransform();
    Engine::Vector3 head = model.Position();
    const Engine::Quaternion facingRotation = model.Rotation();
    if (Engine::Animator* animator = GetAnimator()) {
        if (&animator->GetTransform() == &model) {
            if (const std::optional<Engine::Vector3> rest = animator->RestBonePositionInModel(Engine::HumanBone::Head)) {
                head = head + Engine::Rotate(facingRotation, model.LossyScale() * *rest);
            }
        } else if (const std::optional<Engine::Vector3> rest = animator->RestBonePosition(Engine::HumanBone::Head)) {
            head = *rest;
        }
    }
    // On the ground: straight at the target while it lies within the limit of the body's facing,
    // else the facing turned by the limit toward the target's side. No angle is worked out, only
    // which side of the limit's cone the target is on (every player, every tick).
    const Engine::Vector3 forward = Engine::Rotate(facingRotation, Engine::Vector3(0, 0, 1));
    const Engine::Vector2 facing = Engine::Normalized(Engine::Vector2(forward.x, forward.z));
    const Engine::Vector2 toTarget = Engine::Normalized(
        Engine::Vector2(targetWorldPosition.x - head.x, targetWorldPosition.z - head.z));
    Engine::Vector2 look = facing;
    if (toTarget != Engine::Vector2(0.0f)) {
        if (Engine::Dot(facing, toTarget) >= CosLimit()) {
            look = toTarget;
        } else {
            // Clockwise seen from above is positive; straight behind counts as clockwise.
            const float side = facing.y * toTarget.x - facing.x * toTarget.y < 0.0f ? -1.0f : 1.0f;
            const float c = CosLimit();
            const float s = side * SinLimit();
            look = Engine::Vector2(facing.x * c + facing.y * s, facing.y * c - facing.x * s);
        }
    }
    // A target straight above or below the head has no direction on the ground: the head
    // looks straight ahead.
    const Engine::Vector3 offset = FORWARD_DIST * Engine::Vector3(look.x, 0.0f, look.y);
    weight_ += (weight - weight_) * Engine::Clamp01(deltaTime);
    target_ += (head + offset - target_) * Engine::Clamp01(deltaTime * LERPSPEED);
}

void HeadLook::OnIKPass(Engine::Animator& animator, int /*layerIndex*/) {
    animator.SetLookAt(weight_, target_);
}

Engine::BoneMask HeadLook::IKBonesRead() const {
    Engine::BoneMask bones{};
    bones[static_cast<int>(Engine::HumanBone::Neck)] = true;
    bones[static_cast<int>(Engine::HumanBone::Head)] = true;
    return bones;
}

} // namespace Halvex::Graphics
