#include "engine/animation/AnimatorIK.h"

#include "engine/animation/Skeleton.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine::Detail {

namespace {

/// Share of a look-at turn the neck takes; the head takes the rest.
constexpr float NECK_SHARE = 0.4f;

/// The bones' world pose as the transforms would give it with the model at `frame`: the same
/// arithmetic as a transform's own world cache, from the frame down through the local values.
class FrameView {
public:
    FrameView(const Transform& model, const ModelFrame& frame) : model_(model), frame_(frame) {}

    Vector3 Position(const Transform& t) const { return World(t).position; }
    Quaternion Rotation(const Transform& t) const { return World(t).rotation; }
    Vector3 Forward(const Transform& t) const { return Rotate(Rotation(t), Vector3(0, 0, 1)); }
    Vector3 ModelForward() const { return Rotate(frame_.rotation, Vector3(0, 0, 1)); }

    /// Gives `t` the world rotation `r` (as Transform::SetRotation does).
    void SetRotation(Transform& t, const Quaternion& r) const {
        if (const Transform* parent = t.Parent()) {
            t.SetLocalRotation(Inverse(Rotation(*parent)) * glm::normalize(r));
        } else {
            t.SetLocalRotation(r);
        }
    }
    /// Turns `t` in world space by `delta`.
    void Turn(Transform& t, const Quaternion& delta) const {
        SetRotation(t, glm::normalize(delta * Rotation(t)));
    }

private:
    ModelFrame World(const Transform& t) const {
        if (&t == &model_) {
            return frame_;
        }
        const Transform* parent = t.Parent();
        if (parent == nullptr) {
            // Not under the model after all: it stands where it stands.
            return ModelFrame{t.Position(), t.Rotation(), t.LossyScale()};
        }
        const ModelFrame up = World(*parent);
        return ModelFrame{up.position + Rotate(up.rotation, up.scale * t.LocalPosition()),
                          glm::normalize(up.rotation * t.LocalRotation()), up.scale * t.LocalScale()};
    }

    const Transform& model_;
    ModelFrame frame_;
};

void SolveLookAt(const Skeleton& skeleton, const FrameView& view, const Vector3& target, float weight) {
    Transform* head = skeleton.BoneTransform(HumanBone::Head);
    if (head == nullptr || weight <= 0.0f) {
        return;
    }
    const auto turnToward = [&](Transform& bone, float share) {
        const Vector3 toTarget = target - view.Position(*head);
        const Quaternion full = FromToRotation(view.Forward(*head), toTarget);
        view.Turn(bone, Slerp(IDENTITY_ROTATION, full, share));
    };
    float headShare = weight;
    if (Transform* neck = skeleton.BoneTransform(HumanBone::Neck)) {
        turnToward(*neck, NECK_SHARE * weight);
        // What is left of the turn after the neck's part, so the two make `weight` of it.
        headShare = (1.0f - NECK_SHARE) * weight / (1.0f - NECK_SHARE * weight);
    }
    turnToward(*head, headShare);
}

void SolveHand(const Skeleton& skeleton, const FrameView& view, AvatarIKGoal goal, const IKGoal& g) {
    if (!(g.positionWeight > 0.0f) && !(g.rotationWeight > 0.0f)) {
        return; // no goal: the bones are not even looked up
    }
    const bool left = goal == AvatarIKGoal::LeftHand;
    Transform* upper = skeleton.BoneTransform(left ? HumanBone::LeftUpperArm : HumanBone::RightUpperArm);
    Transform* lower = skeleton.BoneTransform(left ? HumanBone::LeftLowerArm : HumanBone::RightLowerArm);
    Transform* hand = skeleton.BoneTransform(left ? HumanBone::LeftHand : HumanBone::RightHand);
    if (upper == nullptr || lower == nullptr || hand == nullptr) {
        return;
    }
    if (g.positionWeight > 0.0f) {
        const Vector3 a = view.Position(*upper);
        const Vector3 b = view.Position(*lower);
        const Vector3 c = view.Position(*hand);
        const float upperLength = Distance(a, b);
        const float lowerLength = Distance(b, c);
        const Vector3 goalPoint = LerpUnclamped(c, g.position, g.positionWeight);
        Vector3 toGoal = goalPoint - a;
        const float reach = upperLength + lowerLength;
        if (upperLength > 1e-5f && lowerLength > 1e-5f && Magnitude(toGoal) > 1e-5f) {
            const Vector3 dir = Normalized(toGoal);
            const float minReach = std::fabs(upperLength - lowerLength) + 1e-4f;
            const float d = std::clamp(Magnitude(toGoal), minReach, std::max(minReach, reach - 1e-4f));
            // The elbow stays on the side it bends to now; a straight arm bends back and down.
            Vector3 bend = (b - a) - dir * Dot(b - a, dir);
            if (Magnitude(bend) < 1e-4f) {
                const Vector3 hint = Vector3(0.0f, -1.0f, 0.0f) - view.ModelForward();
                bend = hint - dir * Dot(hint, dir);
            }
            bend = Normalized(bend);
            const float cosA = std::clamp((upperLength * upperLength + d * d - lowerLength * lowerLength) /
                                              (2.0f * upperLength * d),
                                          -1.0f, 1.0f);
            const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
            const Vector3 elbow = a + dir * (upperLength * cosA) + bend * (upperLength * sinA);
            view.Turn(*upper, FromToRotation(b - a, elbow - a));
            const Vector3 newElbow = view.Position(*lower);
            const Vector3 wrist = view.Position(*hand);
            view.Turn(*lower, FromToRotation(wrist - newElbow, (a + dir * d) - newElbow));
        }
    }
    if (g.rotationWeight > 0.0f) {
        view.SetRotation(*hand, glm::normalize(Slerp(view.Rotation(*hand), g.rotation, g.rotationWeight)));
    }
}

} // namespace

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 f = Normalized(from);
    const Vector3 t = Normalized(to);
    if (SqrMagnitude(f) == 0.0f || SqrMagnitude(t) == 0.0f) {
        return IDENTITY_ROTATION;
    }
    const float d = Dot(f, t);
    if (d > 0.999999f) {
        return IDENTITY_ROTATION;
    }
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis across `from`.
        Vector3 axis = Cross(Vector3(1.0f, 0.0f, 0.0f), f);
        if (SqrMagnitude(axis) < 1e-6f) {
            axis = Cross(Vector3(0.0f, 1.0f, 0.0f), f);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Cross(f, t);
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

ModelFrame ModelFrame::Of(const Transform& model) {
    return ModelFrame{model.Position(), model.Rotation(), model.LossyScale()};
}

void SolveIK(const Skeleton& skeleton, const IKRequest& request, const Transform& model, const ModelFrame& frame) {
    const FrameView view(model, frame);
    SolveLookAt(skeleton, view, request.lookAtPosition, std::clamp(request.lookAtWeight, 0.0f, 1.0f));
    SolveHand(skeleton, view, AvatarIKGoal::LeftHand, request.hands[0]);
    SolveHand(skeleton, view, AvatarIKGoal::RightHand, request.hands[1]);
}

} // namespace Engine::Detail
