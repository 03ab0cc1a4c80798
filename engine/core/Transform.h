#pragma once
/// The pose of a scene object: local position, rotation and scale relative to its parent,
/// and the world pose derived from them. Part of its `Object`; never created on its own.
///
/// World values are cached and recomputed on read after a change above or at this transform.
/// A write of a non-finite value is refused, logged once per object, and the old value kept.

#include "engine/core/MathTypes.h"

#include <cstdint>

namespace Engine {

class Object;

/// Writes the local values of some transforms on demand (an animator's pose, worked out only
/// when something looks at it). A transform with a source asks it to bring them up to date
/// before any read of it or of anything under it, and before a write to it, so every reader
/// sees what an eager write would have left there. A source never writes local scale.
class PoseSource {
public:
    bool PosePending() const { return posePending_; }
    /// Writes the pending pose now (once); nothing when it is up to date.
    void BringPoseUpToDate() {
        if (posePending_) {
            posePending_ = false;
            WritePose();
        }
    }

protected:
    PoseSource() = default;
    PoseSource(const PoseSource&) = delete;
    PoseSource& operator=(const PoseSource&) = delete;
    ~PoseSource() = default;
    /// From now on the transforms of this source hold an old pose until WritePose runs; the
    /// source marks them dirty (Transform::PoseOutOfDate), so that their next read asks.
    void SetPosePending(bool pending) { posePending_ = pending; }
    virtual void WritePose() = 0;

private:
    bool posePending_ = false;
};

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& GetObject() const { return owner_; }
    /// The parent's transform, or nullptr at a root.
    Transform* Parent() const;
    int ChildCount() const;
    Transform* Child(int index) const;

    Vector3 LocalPosition() const {
        AwaitPose();
        return localPosition_;
    }
    Quaternion LocalRotation() const {
        AwaitPose();
        return localRotation_;
    }
    Vector3 LocalScale() const {
        AwaitPose();
        return localScale_;
    }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& r);
    void SetLocalScale(const Vector3& s);
    /// Local Euler angles in degrees, each in [0, 360).
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // In the header: the hot path of a world read is a flag test and a copy of the cache.
    Vector3 Position() const {
        if (dirty_) {
            Refresh();
        }
        return worldPosition_;
    }
    Quaternion Rotation() const {
        if (dirty_) {
            Refresh();
        }
        return worldRotation_;
    }
    /// World scale: the product of the scales up the chain (rotation shear ignored).
    Vector3 LossyScale() const {
        if (dirty_) {
            Refresh();
        }
        return worldScale_;
    }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    /// World Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);

    /// +z, +x and +y of this transform in world space.
    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    /// Turns +z towards `worldPoint`, keeping +y towards `worldUp`.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
    /// Rotates about a local axis by `degrees`.
    void RotateLocal(const Vector3& axis, float degrees);

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Matrix4 LocalToWorldMatrix() const;

    /// Grows with every write to this transform or any ancestor; the physics module compares
    /// it with the stamp it saw last to notice that game code moved a body.
    std::uint64_t ChangeStamp() const;

    /// The source that writes this transform's pose on demand, or null (PoseSource). The
    /// source clears itself before it goes.
    void SetPoseSource(PoseSource* source) { poseSource_ = source; }
    PoseSource* GetPoseSource() const { return poseSource_; }
    /// The pose source will write this transform later: it and everything under it answer
    /// their next read from the pose brought up to date.
    void PoseOutOfDate() { Invalidate(false); }

private:
    friend class Object;

    void MarkDirty();
    /// Marks this subtree for recomputation; `force` also walks below dirty transforms.
    void Invalidate(bool force);
    void Refresh() const;
    /// Brings a pending pose of this transform's source up to date before its values are used.
    void AwaitPose() const {
        if (poseSource_ != nullptr && poseSource_->PosePending()) {
            poseSource_->BringPoseUpToDate();
        }
    }
    bool RefuseNonFinite(bool finite, const char* what);

    Object& owner_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    std::uint64_t stamp_ = 0;
    PoseSource* poseSource_ = nullptr;

    mutable bool dirty_ = true;
    /// ChangeStamp as of the last Refresh (the largest stamp up the chain then).
    mutable std::uint64_t chainStamp_ = 0;
    mutable Vector3 worldPosition_{0.0f};
    mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 worldScale_{1.0f};
    /// Under a parent: what the last Refresh turned the local position into (the world position
    /// less the parent's), and the parent's world rotation and scale it used. While they and the
    /// local values stay the same, so do that offset, the world rotation and the world scale: a
    /// parent that moves without turning (a player walking straight) leaves them as they were.
    mutable Vector3 worldOffset_{0.0f};
    mutable Quaternion parentRotationSeen_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 parentScaleSeen_{1.0f};
    /// worldOffset_, worldRotation_ and worldScale_ hold for the local values as they are and
    /// the parent's rotation and scale seen; cleared by every write of a local value.
    mutable bool turnKnown_ = false;
};

} // namespace Engine
