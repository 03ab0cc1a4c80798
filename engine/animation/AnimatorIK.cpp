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

/// Turns `t` in world space by `delta`.
void TurnWorld(Transform& t, const Quaternion& delta) {
    t.SetRotation(glm::normalize(delta * t.Rotation()));
}

void SolveLookAt(const Skeleton& skeleton, const Vector3& target, float weight) {
    Transform* head = skeleton.BoneTransform(HumanBone::Head);
    if (head == nullptr || weight <= 0.0f) {
        return;
    }
    const auto turnToward = [&](Transform& bone, float share) {
        const Vector3 toTarget = target - head->Position();
        const Quaternion full = FromToRotation(head->Forward(), toTarget);
        TurnWorld(bone, Slerp(IDENTITY_ROTATION, full, share));
    };
    float headShare = weight;
    if (Transform* neck = skeleton.BoneTransform(HumanBone::Neck)) {
        turnToward(*neck, NECK_SHARE * weight);
        // What is left of the turn after the neck's part, so the two make `weight` of it.
        headShare = (1.0f - NECK_SHARE) * weight / (1.0f - NECK_SHARE * weight);
    }
    turnToward(*head, headShare);
}

void SolveHand(const Skeleton& skeleton, AvatarIKGoal goal, const IKGoal& g, const Vector3& modelForward) {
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
        const Vector3 a = upper->Position();
        const Vector3 b = lower->Position();
        const Vector3 c = hand->Position();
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
                const Vector3 hint = Vector3(0.0f, -1.0f, 0.0f) - modelForward;
                bend = hint - dir * Dot(hint, dir);
            }
            bend = Normalized(bend);
            const float cosA = std::clamp((upperLength * upperLength + d * d - lowerLength * lowerLength) /
                                              (2.0f * upperLength * d),
                                          -1.0f, 1.0f);
            const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
            const Vector3 elbow = a + dir * (upperLength * cosA) + bend * (upperLength * sinA);
            TurnWorld(*upper, FromToRotation(b - a, elbow - a));
            const Vector3 newElbow = lower->Position();
            const Vector3 wrist = hand->Position();
            TurnWorld(*lower, FromToRotation(wrist - newElbow, (a + dir * d) - newElbow));
        }
    }
    if (g.rotationWeight > 0.0f) {
        hand->SetRotation(glm::normalize(Slerp(hand->Rotation(), g.rotation, g.rotationWeight)));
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

void SolveIK(const Skeleton& skeleton, const IKRequest& request, const Vector3& modelForward) {
    SolveLookAt(skeleton, request.lookAtPosition, std::clamp(request.lookAtWeight, 0.0f, 1.0f));
    SolveHand(skeleton, AvatarIKGoal::LeftHand, request.hands[0], modelForward);
    SolveHand(skeleton, AvatarIKGoal::RightHand, request.hands[1], modelForward);
}

} // namespace Engine::Detail
