#pragma once

#include "engine/animation/AnimatorIK.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/KeyframeCurve.h"
#include "framework/animation/AnimationQuery.h"
#include "framework/animation/IDynamicFloat.h"

#include <optional>

namespace Engine {
class Animator;
class Object;
} // namespace Engine

namespace Halvex::Graphics {

/// Puts the goalkeeper's hands on the ball while he holds it: both hands reach for their
/// targets by `weight`, which a tween (unscaled time) eases toward 0 or 1.
class IKController : public Engine::Component,
                     public Engine::AnimatorIKReceiver,
                     public Animation::IDynamicFloat {
public:
    /// Easing of weight changes.
    Engine::KeyframeCurve weightCurve = Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    /// Progress of a weight change per second.
    float curveSpeed = 4.0f;

    /// Where the hands go (objects on the keeper's model; either may be missing).
    void SetHands(Engine::Object* leftHand, Engine::Object* rightHand);

    /// Stops a running change and eases from the current weight to `target` (0..1).
    void LerpTo(float target);
    bool IsChanging() const;

    float GetFloat() override { return weight_; }
    /// Clamped to 0..1; a non-finite value is ignored.
    void SetFloat(float value) override;

    void OnIKPass(Engine::Animator& animator, int layerIndex) override;
    /// The hands' goals bend the arms only.
    Engine::BoneMask IKBonesRead() const override;

protected:
    void OnDisable() override;

private:
    Engine::Ref<Engine::Object> leftHand_;
    Engine::Ref<Engine::Object> rightHand_;
    std::optional<Animation::AnimationQuery> currentAnimation_;
    float weight_ = 0.0f;
};

} // namespace Halvex::Graphics
