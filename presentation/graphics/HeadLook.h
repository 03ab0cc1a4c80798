#pragma once

#include "engine/animation/AnimatorIK.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"

namespace Engine {
class Animator;
}

namespace Halvex::Graphics {

/// Turns a player's head toward what he is interested in, never more than 40° off the way his
/// body faces: the look point eases toward a spot 2 m in front of the head, and the animator's
/// look-at takes it in the IK pass. The head is taken where it stands in the rest pose, carried
/// by the model (Animator::RestBonePosition), so aiming reads no bone: a headless match poses
/// nobody for it.
class HeadLook : public Engine::Component, public Engine::AnimatorIKReceiver {
public:
    /// Metres from the head to the look point.
    static constexpr float FORWARD_DIST = 2.0f;
    /// Easing rate of the look point, per second.
    static constexpr float LERPSPEED = 10.0f;
    /// Degrees the head may turn either way.
    static constexpr float MAX_ANGLE = 40.0f;

    /// The model's animator; the one on this object when none is set.
    void SetAnimator(Engine::Animator* animator);

    /// One tick toward `targetWorldPosition` with look-at weight `weight` (0..1).
    /// Non-finite arguments change nothing.
    void SetTarget(float deltaTime, const Engine::Vector3& targetWorldPosition, float weight);

    const Engine::Vector3& Target() const { return target_; }
    float Weight() const { return weight_; }

    void OnIKPass(Engine::Animator& animator, int layerIndex) override;
    /// The look-at turns the neck and the head only.
    Engine::BoneMask IKBonesRead() const override;

private:
    Engine::Animator* GetAnimator();

    Engine::Vector3 target_{0.0f};
    Engine::Ref<Engine::Animator> animator_;
    float weight_ = 0.0f;
};

} // namespace Halvex::Graphics
