#include "presentation/graphics/HeadLook.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <optional>

namespace Halvex::Graphics {

void HeadLook::SetAnimator(Engine::Animator* animator) {
    animator_ = Engine::Ref<Engine::Animator>(animator);
}

Engine::Animator* HeadLook::GetAnimator() {
    if (!animator_.IsAlive()) {
        animator_ = Engine::Ref<Engine::Animator>(GetObject().GetComponent<Engine::Animator>());
    }
    return animator_.Get();
}

void HeadLook::SetTarget(float deltaTime, const Engine::Vector3& targetWorldPosition, float weight) {
    if (!Engine::IsFinite(deltaTime) || !Engine::IsFinite(targetWorldPosition) || !Engine::IsFinite(weight)) {
        return;
    }
    // The head where it stands at rest, carried by the model: the bone itself would have to be
    // posed for every player every tick, only to place a point the look eases toward anyway.
    std::optional<Engine::Vector3> rest;
    if (Engine::Animator* animator = GetAnimator()) {
        rest = animator->RestBonePosition(Engine::HumanBone::Head);
    }
    const Engine::Vector3 head = rest ? *rest : GetTransform().Position();
    const Engine::Vector3 up(0, 1, 0);
    const Engine::Vector3 forward = GetTransform().Forward();
    const Engine::Vector3 toTarget(targetWorldPosition.x - head.x, 0.0f, targetWorldPosition.z - head.z);
    // A target straight above or below the head has no direction on the ground: the signed
    // angle of a zero vector is 0, so the head looks straight ahead.
    const float angle = Engine::Clamp(Engine::SignedAngle(forward, toTarget, up), -MAX_ANGLE, MAX_ANGLE);
    const Engine::Vector3 offset =
        FORWARD_DIST * Engine::Normalized(Engine::Rotate(Engine::AngleAxis(angle, up), forward));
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
