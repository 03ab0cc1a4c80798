#include "engine/animation/Skeleton.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <string_view>

namespace Engine {

namespace {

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
}

void Skeleton::Clear() {
    for (auto& bone : bones_) {
        bone.Reset();
    }
    hipsRest_ = Vector3(0.0f);
}

Object* Skeleton::Bone(HumanBone bone) const {
    return bones_[static_cast<int>(bone)].Get();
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
            hips->GetTransform().SetLocalPosition(hipsRest_ + pose.hipsOffset);
        }
    }
}

} // namespace Engine
