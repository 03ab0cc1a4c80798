#pragma once

#include "engine/animation/AnimationPose.h"
#include "engine/animation/AnimatorEnums.h"
#include "engine/core/MathTypes.h"

namespace Engine {

class Animator;
class Skeleton;
class Transform;

/// Implemented by components on an animator's object that aim the head or place the hands.
/// For every layer marked "ikPass", after the clips are sampled and the events fired, the
/// animator calls `OnIKPass` on each of them (in component order); inside it they call
/// `animator.SetLookAt` and `animator.SetIKGoal`. Goals hold for that frame only. Then the
/// animator solves: the neck and head turn toward the look-at point, each hand goal bends its
/// arm (two bones, the elbow kept on its side) toward the goal, blended by the weights.
class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void OnIKPass(Animator& animator, int layerIndex) = 0;
    /// The bones whose goals this receiver may set (the solve reads them and the bones above):
    /// when nothing draws the frame, the animator poses only bones something reads. Asked once,
    /// when the animator finds its receivers (the object's components change): a receiver's
    /// bones stay what they were then.
    virtual BoneMask IKBonesRead() const { return AllBones(); }
};

namespace Detail {

struct IKGoal {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

struct IKRequest {
    float lookAtWeight = 0.0f;
    Vector3 lookAtPosition{0.0f};
    IKGoal hands[2];

    bool Any() const {
        return lookAtWeight > 0.0f || hands[0].positionWeight > 0.0f || hands[0].rotationWeight > 0.0f ||
               hands[1].positionWeight > 0.0f || hands[1].rotationWeight > 0.0f;
    }
    /// No goal any more. A goal's point and turn are read only while its weight is above 0
    /// (Any, SolveIK), and a goal set again sets them with its weight: the weights alone are
    /// cleared (every player's animator, every step).
    void ClearWeights() {
        lookAtWeight = 0.0f;
        for (IKGoal& hand : hands) {
            hand.positionWeight = 0.0f;
            hand.rotationWeight = 0.0f;
        }
    }
};

/// The world pose of the model when its goals were set. The pose, and with it the solve, may be
/// written long after the step, when the model has moved on: the solve hangs the bones from
/// this place, so it turns them exactly as a solve in the step would have.
struct ModelFrame {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};

    static ModelFrame Of(const Transform& model);
};

/// The shortest rotation that turns direction `from` onto `to` (identity when either is zero).
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

/// Moves the bones of `skeleton` (under `model`) toward the goals of `request`, with the model
/// standing at `frame` (ModelFrame) whatever its transform says now. Elbows of arms held
/// straight bend away from the model's forward.
void SolveIK(const Skeleton& skeleton, const IKRequest& request, const Transform& model, const ModelFrame& frame);

} // namespace Detail

} // namespace Engine
