/*
 * Combines bone poses in two ways: BlendPose moves one pose towards another in place, while
 * BonePoseMixer gathers weighted poses through Add and normalises the sums in Result. Constant
 * starting arrays are built on first use and shared afterwards.
 */
#include "engine/animation/AnimationPose.h"

#include "engine/core/Math.h"

namespace Engine {

const BoneMask& AllBones() {
    static const BoneMask all = [] {
        BoneMask m;
        m.fill(true);
        return m;
    }();
    return all;
}

const std::array<Quaternion, HUMAN_BONE_COUNT>& BonePose::RestRotations() {
    static const std::array<Quaternion, HUMAN_BONE_COUNT> rest = [] {
        std::array<Quaternion, HUMAN_BONE_COUNT> r;
        r.fill(IDENTITY_ROTATION);
        return r;
    }();
    return rest;
}

// Sums start at zero because starting from identity would pull the mean towards the rest rotation.
const std::array<Quaternion, HUMAN_BONE_COUNT>& BonePoseMixer::ZeroRotations() {
    static const std::array<Quaternion, HUMAN_BONE_COUNT> zero = [] {
        std::array<Quaternion, HUMAN_BONE_COUNT> z;
        z.fill(Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
        return z;
    }();
    return zero;
}

void BlendPose(BonePose& a, const BonePose& b, float t, const BoneMask& mask) {
    t = Clamp01(t);
    if (t <= 0.0f) {
        return;
    }
    for (int i = 0; i < HUMAN_BONE_COUNT; ++i) {
        if (mask[i]) {
            // At full weight the rotation is copied, so it matches b exactly.
            a.rotations[i] = t >= 1.0f ? b.rotations[i] : Slerp(a.rotations[i], b.rotations[i], t);
        }
    }
    // The offset has no mask entry of its own and follows the hips bone.
    if (mask[static_cast<int>(HumanBone::Hips)]) {
        a.hipsOffset = LerpUnclamped(a.hipsOffset, b.hipsOffset, t);
    }
}

void BonePoseMixer::Add(const BonePose& pose, float weight, const BoneMask& wanted) {
    // Negated so that a NaN weight is rejected too.
    if (!(weight > 0.0f)) {
        return;
    }
    if (first_) {
        reference_ = pose.rotations;
        first_ = false;
    }
    for (int i = 0; i < HUMAN_BONE_COUNT; ++i) {
        if (!wanted[i]) {
            continue;
        }
        Quaternion q = pose.rotations[i];
        // Sum on one hemisphere, so that q and −q (the same rotation) do not cancel out.
        if (Dot(q, reference_[i]) < 0.0f) {
            q = -q;
        }
        sum_[i] += q * weight;
    }
    offset_ += pose.hipsOffset * weight;
    total_ += weight;
}

BonePose BonePoseMixer::Result(const BoneMask& wanted) const {
    BonePose out;
    // With nothing added, reference_ is still unset, so the rest pose is returned before it can be
    // read.
    if (total_ <= 0.0f) {
        return out;
    }
    for (int i = 0; i < HUMAN_BONE_COUNT; ++i) {
        if (!wanted[i]) {
            continue;
        }
        const float length = glm::length(sum_[i]);
        out.rotations[i] = length > 1e-6f ? sum_[i] / length : reference_[i];
    }
    // Weights need not sum to 1: offsets 0 and 0.4 weighted 1 and 3 give 1.2 / 4 = 0.3.
    out.hipsOffset = offset_ / total_;
    return out;
}

} // namespace Engine
