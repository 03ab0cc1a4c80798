#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
std::uint64_t stampCounter = 0;

Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return Vector3(div(v.x, s.x), div(v.y, s.y), div(v.z, s.z));
}
} // namespace

Transform* Transform::Parent() const {
    Object* p = owner_.Parent();
    return p ? &p->GetTransform() : nullptr;
}

int Transform::ChildCount() const {
    return owner_.ChildCount();
}

Transform* Transform::Child(int index) const {
    Object* c = owner_.Child(index);
    return c ? &c->GetTransform() : nullptr;
}

bool Transform::RefuseNonFinite(bool finite, const char* what) {
    if (finite) {
        return false;
    }
    Log::ErrorOnce(Format("transform-nonfinite-{0}-{1}", owner_.Handle().index, owner_.Handle().generation),
                   Format("[Transform] Refused a non-finite {0} on {1}", what, owner_.Name()));
    return true;
}

void Transform::MarkDirty() {
    stamp_ = ++stampCounter;
    turnKnown_ = false;
    Invalidate(false);
}

void Transform::Invalidate(bool force) {
    // A clean transform never sits under a dirty one (reading refreshes the ancestors
    // first), so a dirty transform's subtree is dirty already.
    if (dirty_ && !force) {
        return;
    }
    dirty_ = true;
    for (int i = 0, n = owner_.ChildCount(); i < n; ++i) {
        // Tested before the call: moving a bone finds most of what is below it dirty.
        Transform& child = owner_.Child(i)->GetTransform();
        if (force || !child.dirty_) {
            child.Invalidate(force);
        }
    }
}

void Transform::Refresh() const {
    if (!dirty_) {
        return;
    }
    // A transform with a pending pose is dirty (PoseOutOfDate), and so is everything under it:
    // every world read below a posed bone passes here on its way up.
    AwaitPose();
    if (const Transform* p = Parent()) {
        p->Refresh();
        const Vector3 ps = p->worldScale_;
        const Quaternion pr = p->worldRotation_;
        // Compared as bits: the same inputs give the same results, to the bit.
        if (!turnKnown_ || std::memcmp(&pr, &parentRotationSeen_, sizeof pr) != 0 ||
            std::memcmp(&ps, &parentScaleSeen_, sizeof ps) != 0) {
            worldOffset_ = Rotate(pr, ps * localPosition_);
            worldRotation_ = glm::normalize(pr * localRotation_);
            worldScale_ = ps * localScale_;
            parentRotationSeen_ = pr;
            parentScaleSeen_ = ps;
            turnKnown_ = true;
        }
        worldPosition_ = p->worldPosition_ + worldOffset_;
        chainStamp_ = std::max(stamp_, p->chainStamp_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        chainStamp_ = stamp_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    if (RefuseNonFinite(IsFinite(p), "position")) {
        return;
    }
    // The pending pose would have been written before this write: it comes first, and this one
    // stays.
    AwaitPose();
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& r) {
    const float length = glm::length(r);
    if (RefuseNonFinite(IsFinite(r) && length > 1e-6f, "rotation")) {
        return;
    }
    // glm::normalize(r) with the length above, not taken a second time (every bone of every
    // animated model, every frame).
    AwaitPose();
    const float oneOverLength = 1.0f / length;
    localRotation_ = Quaternion(r.w * oneOverLength, r.x * oneOverLength, r.y * oneOverLength, r.z * oneOverLength);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (RefuseNonFinite(IsFinite(s), "scale")) {
        return;
    }
    AwaitPose();
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::LocalEulerAngles() const {
    return ToEuler(LocalRotation());
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Euler(degrees));
}

void Transform::SetPosition(const Vector3& p) {
    if (RefuseNonFinite(IsFinite(p), "position")) {
        return;
    }
    if (const Transform* parent = Parent()) {
        SetLocalPosition(
            SafeDivide(Rotate(Inverse(parent->Rotation()), p - parent->Position()), parent->LossyScale()));
    } else {
        SetLocalPosition(p);
    }
}

void Transform::SetRotation(const Quaternion& r) {
    if (RefuseNonFinite(IsFinite(r) && glm::length(r) > 1e-6f, "rotation")) {
        return;
    }
    if (const Transform* parent = Parent()) {
        SetLocalRotation(Inverse(parent->Rotation()) * glm::normalize(r));
    } else {
        SetLocalRotation(r);
    }
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Euler(degrees));
}

Vector3 Transform::Forward() const {
    return Rotate(Rotation(), Vector3(0, 0, 1));
}
Vector3 Transform::Right() const {
    return Rotate(Rotation(), Vector3(1, 0, 0));
}
Vector3 Transform::Up() const {
    return Rotate(Rotation(), Vector3(0, 1, 0));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - Position();
    if (SqrMagnitude(dir) < 1e-12f) {
        return;
    }
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::RotateLocal(const Vector3& axis, float degrees) {
    SetLocalRotation(LocalRotation() * AngleAxis(degrees, axis));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Position() + Rotate(Rotation(), LossyScale() * local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return SafeDivide(Rotate(Inverse(Rotation()), world - Position()), LossyScale());
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    return Rotate(Rotation(), local);
}
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Rotate(Inverse(Rotation()), world);
}

Matrix4 Transform::LocalToWorldMatrix() const {
    return TRS(Position(), Rotation(), LossyScale());
}

std::uint64_t Transform::ChangeStamp() const {
    // A clean transform has seen no write at or above it since it was refreshed (a write marks
    // everything below dirty), and no pending pose (that too marks its bones dirty): the stamp
    // it worked out then still holds. The physics asks this of every collider every step.
    if (!dirty_) {
        return chainStamp_;
    }
    // A pending pose above counts as the writes it will make.
    AwaitPose();
    std::uint64_t s = stamp_;
    for (const Transform* p = Parent(); p != nullptr; p = p->Parent()) {
        p->AwaitPose();
        s = std::max(s, p->stamp_);
    }
    return s;
}

} // namespace Engine
