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
    /// The model's facing on the ground for its world rotation `rotation`, and with `rest` (the
    /// rest head in the model's space) the head's offset from the model's origin: worked out again
    /// only when the rotation, the scale or the rest head differ from the last call's, bit for bit
    /// (a player keeps his facing for most ticks).
    void Carry(const Engine::Quaternion& rotation, const Engine::Vector3& scale, const Engine::Vector3* rest);

    struct Carried {
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::Vector3 scale{0.0f};
        Engine::Vector3 rest{0.0f};
        Engine::Vector2 facing{0.0f};
        Engine::Vector3 offset{0.0f};
        bool facingKnown = false;
        bool offsetKnown = false;
    };
    Carried carried_;

    Engine::Vector3 target_{0.0f};
    Engine::Ref<Engine::Animator> animator_;
    float weight_ = 0.0f;
};

} // namespace Halvex::Graphics
