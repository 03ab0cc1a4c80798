#pragma once

#include "engine/animation/HumanBone.h"
#include "engine/core/MathTypes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Engine {

/// A pose of the humanoid bones: each bone's local rotation, and the hips' offset from their
/// rest position (in the model's space). Scale is never part of a pose, so a scale that code
/// gives a bone stays.
struct BonePose {
    std::array<Quaternion, HUMAN_BONE_COUNT> rotations;
    Vector3 hipsOffset{0.0f};

    // Copied from a ready rest pose: a sample makes several poses, and a copy is a few wide
    // moves where filling is a loop.
    BonePose() : rotations(RestRotations()) {}

    Quaternion& Rotation(HumanBone bone) { return rotations[static_cast<int>(bone)]; }
    const Quaternion& Rotation(HumanBone bone) const { return rotations[static_cast<int>(bone)]; }

private:
    static const std::array<Quaternion, HUMAN_BONE_COUNT>& RestRotations();
};

/// Which bones a layer poses; all of them unless a mask says otherwise.
using BoneMask = std::array<bool, HUMAN_BONE_COUNT>;
static_assert(sizeof(BoneMask) <= 3 * sizeof(std::uint64_t));

/// Every bone.
const BoneMask& AllBones();

/// `into` gets the bones of `more` as well. The masks are joined a word at a time (a bool is
/// one byte, 0 or 1): the animator joins several every frame.
inline void JoinBones(BoneMask& into, const BoneMask& more) {
    std::uint64_t a[3] = {};
    std::uint64_t b[3] = {};
    std::memcpy(a, into.data(), sizeof(BoneMask));
    std::memcpy(b, more.data(), sizeof(BoneMask));
    for (int i = 0; i < 3; ++i) {
        a[i] |= b[i];
    }
    std::memcpy(into.data(), a, sizeof(BoneMask));
}

/// The bones in both `a` and `b`.
inline BoneMask CommonBones(const BoneMask& a, const BoneMask& b) {
    std::uint64_t x[3] = {};
    std::uint64_t y[3] = {};
    std::memcpy(x, a.data(), sizeof(BoneMask));
    std::memcpy(y, b.data(), sizeof(BoneMask));
    for (int i = 0; i < 3; ++i) {
        x[i] &= y[i];
    }
    BoneMask out;
    std::memcpy(out.data(), x, sizeof(BoneMask));
    return out;
}

/// `a` moved towards `b` by `t` (0..1) for the bones in `mask`: rotations along the shorter arc,
/// the hips' offset in a straight line.
void BlendPose(BonePose& a, const BonePose& b, float t, const BoneMask& mask);

/// Sums weighted poses; `Result` is their normalised mean. For blend trees.
class BonePoseMixer {
public:
    BonePoseMixer() = default;

    /// With `wanted`, only those bones are summed (and only they are valid in the result).
    void Add(const BonePose& pose, float weight, const BoneMask& wanted = AllBones());
    bool Empty() const { return total_ <= 0.0f; }
    BonePose Result(const BoneMask& wanted = AllBones()) const;

private:
    std::array<Quaternion, HUMAN_BONE_COUNT> sum_ = ZeroRotations();
    Vector3 offset_{0.0f};
    float total_ = 0.0f;
    bool first_ = true;
    /// The first pose added: the hemisphere of each sum, and what a sum that cancels out falls
    /// back to.
    std::array<Quaternion, HUMAN_BONE_COUNT> reference_;

    static const std::array<Quaternion, HUMAN_BONE_COUNT>& ZeroRotations();
};

/// The animated values of a controller's property channels for one frame: a value and the
/// share of it that comes from the motions that animate that channel (0: untouched).
struct PropertyValues {
    std::vector<float> values;
    std::vector<float> weights;

    void Reset(std::size_t channels) {
        values.assign(channels, 0.0f);
        weights.assign(channels, 0.0f);
    }
};

} // namespace Engine
