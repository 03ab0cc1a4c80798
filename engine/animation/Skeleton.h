#pragma once

#include "engine/animation/AnimationPose.h"
#include "engine/animation/HumanBone.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"

#include <array>

namespace Engine {

class Object;
class Transform;

/// The humanoid bones of a model: the objects under the model named like the HumanBone
/// members, found depth first, and the hips' rest position. The rest pose is the model's own,
/// as it was built: each bone's position under its parent, and the identity rotation.
///
/// Posing writes local rotations (and the hips' position) only, never scale, so a scale that
/// code gives a bone (a player's build) stays under every clip.
class Skeleton {
public:
    /// Finds the bones under `model` (the model itself excluded) and records the rest pose.
    void Bind(Object& model);
    void Clear();

    /// The bone's object, or null when the model has none by that name (or it is gone).
    Object* Bone(HumanBone bone) const { return bones_[static_cast<int>(bone)].Get(); }
    Transform* BoneTransform(HumanBone bone) const;
    int BoundCount() const;
    /// BoundCount() > 0, without counting.
    bool AnyBound() const;
    Vector3 HipsRestPosition() const { return hipsRest_; }
    /// Where the bone stands in the rest pose, in the model's space (the bones' scales as at
    /// Bind); the origin for a bone the model does not have.
    Vector3 RestPositionInModel(HumanBone bone) const { return restInModel_[static_cast<int>(bone)]; }

    /// Writes the bones of `mask` from `pose`.
    void Apply(const BonePose& pose, const BoneMask& mask) const;

    /// The bones with something under them that more than draws (an object with no component,
    /// or with one that is not a renderer: an anchor, a collider), as found at Bind.
    const BoneMask& BonesReadBelow() const { return readBelow_; }
    /// `bones` and every bone above one of them: what posing them depends on.
    BoneMask WithAncestors(BoneMask bones) const;
    /// Marks every bone, and what hangs below, as holding an old pose (Transform::PoseOutOfDate)
    /// through the bones with no bone above them. False when none of them is left.
    bool PoseOutOfDate() const;

private:
    int BoneIndex(const Object& object) const;
    void FindReaders(Object& model);
    void FindRestPositions(const Object& model);

    std::array<Ref<Object>, HUMAN_BONE_COUNT> bones_;
    /// The nearest bone above each bone, -1 for none.
    std::array<int, HUMAN_BONE_COUNT> parentBone_ = [] {
        std::array<int, HUMAN_BONE_COUNT> none;
        none.fill(-1);
        return none;
    }();
    BoneMask readBelow_{};
    /// The bones with no bone above them, as found at Bind: every other bone is below one.
    std::array<int, HUMAN_BONE_COUNT> roots_{};
    int rootCount_ = 0;
    Vector3 hipsRest_{0.0f};
    std::array<Vector3, HUMAN_BONE_COUNT> restInModel_{};
};

} // namespace Engine
