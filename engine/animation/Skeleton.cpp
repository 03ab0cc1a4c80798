/*
 * Ties the humanoid bones to objects of a model and writes poses onto them. Bind looks each bone
 * up by name first, because the passes after it, which find the bone above each bone and the rest
 * positions in model space, recognise bones through that table. Posing and queries then work from
 * these stored results, so a bone moved under another parent is noticed only by another Bind.
 */
#include "engine/animation/Skeleton.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <string_view>

namespace Engine {

namespace {

// Checks each child before what lies below it, and a whole branch before the next sibling, so with
// duplicate names the first in that order wins. Null when nothing matches.
Object* FindBelow(Object& at, std::string_view name) {
    for (int i = 0; i < at.ChildCount(); ++i) {
        Object* child = at.Child(i);
        if (child->Name() == name) {
            return child;
        }
        if (Object* found = FindBelow(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void Skeleton::Bind(Object& model) {
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        bones_[b] = Ref<Object>(FindBelow(model, HumanBoneName(static_cast<HumanBone>(b))));
    }
    const Object* hips = Bone(HumanBone::Hips);
    hipsRest_ = hips != nullptr ? hips->GetTransform().LocalPosition() : Vector3(0.0f);
    FindReaders(model);
    FindRestPositions(model);
}

void Skeleton::FindRestPositions(const Object& model) {
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        restInModel_[b] = Vector3(0.0f);
        const Object* bone = Bone(static_cast<HumanBone>(b));
        if (bone == nullptr) {
            continue;
        }
        // Up to the model: a bone at rest is not turned, an object between bones keeps its turn.
        Vector3 p = bone->GetTransform().LocalPosition();
        // p starts in the parent's space and moves up one parent per step; the model's own
        // transform is left out. A spine at (0, 0.2, 0) under hips at (0, 1, 0) with scale 2 ends
        // at (0, 1.4, 0).
        for (const Object* at = bone->Parent(); at != nullptr && at != &model; at = at->Parent()) {
            const Transform& t = at->GetTransform();
            const Quaternion turn = BoneIndex(*at) >= 0 ? IDENTITY_ROTATION : t.LocalRotation();
            p = t.LocalPosition() + Rotate(turn, t.LocalScale() * p);
        }
        restInModel_[b] = p;
    }
}

int Skeleton::BoneIndex(const Object& object) const {
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        if (bones_[b].Get() == &object) {
            return b;
        }
    }
    return -1;
}

void Skeleton::FindReaders(Object& model) {
    parentBone_.fill(-1);
    readBelow_.fill(false);
    // Depth first with the nearest bone above: a bone's parent bone, and for every other
    // object, whether it does more than draw (then its nearest bone counts as read).
    const auto walk = [this](auto& self, Object& at, int nearest) -> void {
        for (int i = 0; i < at.ChildCount(); ++i) {
            Object& child = *at.Child(i);
            const int bone = BoneIndex(child);
            if (bone >= 0) {
                parentBone_[bone] = nearest;
                // A bone carrying more than renderers is read itself.
                for (int k = 0; k < child.ComponentCount(); ++k) {
                    const Component* c = child.ComponentAt(k);
                    // A bone with no components stays unmarked here, whereas an object that is no
                    // bone counts as read when it is empty.
                    readBelow_[bone] = readBelow_[bone] || (c != nullptr && !c->OnlyDraws());
                }
                self(self, child, bone);
                continue;
            }
            bool reads = child.ComponentCount() == 0;
            for (int k = 0; k < child.ComponentCount() && !reads; ++k) {
                const Component* c = child.ComponentAt(k);
                reads = c != nullptr && !c->OnlyDraws();
            }
            if (reads && nearest >= 0) {
                readBelow_[nearest] = true;
            }
            // The nearest bone passes through unchanged, so a bone below this object still gets
            // the bone above it as its parent.
            self(self, child, nearest);
        }
    };
    walk(walk, model, -1);
    rootCount_ = 0;
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        // A bone the model lacks also has -1 here, so the handle is tested to keep it out of the
        // roots.
        if (bones_[b] && parentBone_[b] < 0) {
            roots_[static_cast<std::size_t>(rootCount_++)] = b;
        }
    }
}

bool Skeleton::PoseOutOfDate() const {
    bool any = false;
    for (int r = 0; r < rootCount_; ++r) {
        if (Object* bone = bones_[roots_[static_cast<std::size_t>(r)]].Get()) {
            bone->GetTransform().PoseOutOfDate();
            any = true;
        }
    }
    return any;
}

BoneMask Skeleton::WithAncestors(BoneMask bones) const {
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        if (!bones[b]) {
            continue;
        }
        // Stopping at a bone already in the mask is enough: either this loop added it earlier and
        // went on to its ancestors, or the caller gave it and it has its own turn in the outer
        // loop.
        for (int up = parentBone_[b]; up >= 0 && !bones[up]; up = parentBone_[up]) {
            bones[up] = true;
        }
    }
    return bones;
}

void Skeleton::Clear() {
    for (auto& bone : bones_) {
        bone.Reset();
    }
    hipsRest_ = Vector3(0.0f);
    restInModel_.fill(Vector3(0.0f));
    parentBone_.fill(-1);
    readBelow_.fill(false);
    rootCount_ = 0;
}

Transform* Skeleton::BoneTransform(HumanBone bone) const {
    Object* o = Bone(bone);
    return o != nullptr ? &o->GetTransform() : nullptr;
}

int Skeleton::BoundCount() const {
    int count = 0;
    for (const auto& bone : bones_) {
        count += bone ? 1 : 0;
    }
    return count;
}

bool Skeleton::AnyBound() const {
    for (const auto& bone : bones_) {
        if (bone) {
            return true;
        }
    }
    return false;
}

void Skeleton::Apply(const BonePose& pose, const BoneMask& mask) const {
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        if (!mask[b]) {
            continue;
        }
        if (Object* bone = bones_[b].Get()) {
            bone->GetTransform().SetLocalRotation(pose.rotations[b]);
        }
    }
    if (mask[static_cast<int>(HumanBone::Hips)]) {
        if (Object* hips = Bone(HumanBone::Hips)) {
            // Starts from the stored rest position, not the current one, so repeated calls do not
            // add up: rest height 1 with offset -0.1 gives 0.9 each time.
            hips->GetTransform().SetLocalPosition(hipsRest_ + pose.hipsOffset);
        }
    }
}

} // namespace Engine
