#include "presentation/graphics/HeadLook.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <cstring>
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

namespace {

template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

void HeadLook::Carry(const Engine::Quaternion& rotation, const Engine::Vector3& scale, const Engine::Vector3* rest) {
    const bool sameRotation = carried_.facingKnown && SameBits(carried_.rotation, rotation);
    if (!sameRotation) {
        // Transform::Forward's arithmetic.
        const Engine::Vector3 forward = Engine::Rotate(rotation, Engine::Vector3(0, 0, 1));
        carried_.facing = Engine::Normalized(Engine::Vector2(forward.x, forward.z));
        carried_.rotation = rotation;
        carried_.facingKnown = true;
        carried_.offsetKnown = false;
    }
    if (rest == nullptr ||
        (carried_.offsetKnown && SameBits(carried_.scale, scale) && SameBits(carried_.rest, *rest))) {
        return;
    }
    // Transform::TransformPoint's arithmetic, less the model's position.
    carried_.offset = Engine::Rotate(rotation, scale * *rest);
    carried_.scale = scale;
    carried_.rest = *rest;
    carried_.offsetKnown = true;
}

void HeadLook::SetTarget(float deltaTime, const Engine::Vector3& targetWorldPosition, float weight) {
    if (!Engine::IsFinite(deltaTime) || !Engine::IsFinite(targetWorldPosition) || !Engine::IsFinite(weight)) {
        return;
    }
    // The head where it stands at rest, carried by the model: the bone itself would have to be
    // posed for every player every tick, only to place a point the look eases toward anyway.
    // The model's world pose is read once for both the head and the facing.
    const Engine::Transform& model = GetObject().GetTransform();
    Engine::Vector3 head = model.Position();
    const Engine::Quaternion facingRotation = model.Rotation();
    Engine::Animator* animator = animator_.Get();
    if (animator == nullptr) {
        animator = GetAnimator();
    }
    std::optional<Engine::Vector3> rest;
    bool onTheModel = false;
    if (animator != nullptr) {
        if (&animator->GetObject() == &GetObject()) {
            rest = animator->RestBonePositionInModel(Engine::HumanBone::Head);
            onTheModel = rest.has_value();
        } else if (const std::optional<Engine::Vector3> carriedHead = animator->RestBonePosition(Engine::HumanBone::Head)) {
            head = *carriedHead;
        }
    }
    Carry(facingRotation, onTheModel ? model.LossyScale() : Engine::Vector3(0.0f), onTheModel ? &*rest : nullptr);
    if (onTheModel) {
        head = head + carried_.offset;
    }
    // On the ground: straight at the target while it lies within the limit of the body's facing,
    // else the facing turned by the limit toward the target's side. No angle is worked out, only
    // which side of the limit's cone the target is on (every player, every tick).
    const Engine::Vector2 facing = carried_.facing;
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
