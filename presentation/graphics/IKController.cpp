/*
 * Keeps one weight between 0 and 1 and gives it to the animator as the strength of both hand
 * goals. LerpTo builds a tween on this object, which serves it as an IDynamicFloat, and OnIKPass
 * uses whatever weight stands when it is called. currentAnimation_ marks the tween in progress;
 * its end callback, a new LerpTo and OnDisable each clear it.
 */
#include "presentation/graphics/IKController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/animation/DynamicFloatAction.h"

#include <memory>

namespace Halvex::Graphics {

void IKController::SetHands(Engine::Object* leftHand, Engine::Object* rightHand) {
    leftHand_ = Engine::Ref<Engine::Object>(leftHand);
    rightHand_ = Engine::Ref<Engine::Object>(rightHand);
}

void IKController::LerpTo(float target) {
    if (currentAnimation_) {
        currentAnimation_->Stop();
        currentAnimation_.reset();
    }
    auto action = Animation::MakeAction<Animation::DynamicFloatAction>(*this, weight_, Engine::Clamp01(target),
                                                                       curveSpeed, weightCurve);
    Animation::AnimationQuery query = action->GetQuery();
    // Stored before Start, so that a callback run within Start would clear this query and not be
    // overwritten by it afterwards.
    currentAnimation_ = query;
    Engine::Ref<IKController> self = Self<IKController>();
    query.Start(*this, [self] {
        // The callback holds a Ref, not `this`, and does nothing if the controller no longer
        // exists when the tween ends.
        if (IKController* me = self.Get()) {
            me->currentAnimation_.reset();
        }
    });
}

bool IKController::IsChanging() const {
    return currentAnimation_ && currentAnimation_->IsRunning();
}

void IKController::SetFloat(float value) {
    // A NaN weight would pass the `<= 0` test in OnIKPass and reach the animator's goals, so the
    // old weight is kept instead.
    if (Engine::IsFinite(value)) {
        weight_ = Engine::Clamp01(value);
    }
}

void IKController::OnIKPass(Engine::Animator& animator, int /*layerIndex*/) {
    if (weight_ <= 0.0f) {
        // No goal to set: the targets hang under the chest, and a look at them would pose the
        // keeper every frame for nothing.
        return;
    }
    // Each hand is looked up on its own, so one missing target leaves the other hand's goal in
    // force.
    if (Engine::Object* right = rightHand_.Get()) {
        animator.SetIKGoal(Engine::AvatarIKGoal::RightHand, right->GetTransform().Position(),
                           right->GetTransform().Rotation(), weight_, weight_);
    }
    if (Engine::Object* left = leftHand_.Get()) {
        animator.SetIKGoal(Engine::AvatarIKGoal::LeftHand, left->GetTransform().Position(),
                           left->GetTransform().Rotation(), weight_, weight_);
    }
}

Engine::BoneMask IKController::IKBonesRead() const {
    Engine::BoneMask bones{};
    for (const Engine::HumanBone bone :
         {Engine::HumanBone::LeftUpperArm, Engine::HumanBone::LeftLowerArm, Engine::HumanBone::LeftHand,
          Engine::HumanBone::RightUpperArm, Engine::HumanBone::RightLowerArm, Engine::HumanBone::RightHand}) {
        bones[static_cast<int>(bone)] = true;
    }
    return bones;
}

void IKController::OnDisable() {
    // The tween's routine dies with this object's activity; forget it so a later LerpTo starts
    // clean.
    currentAnimation_.reset();
}

} // namespace Halvex::Graphics
