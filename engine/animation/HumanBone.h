#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Engine {

/// The humanoid map: the bones a skeletal clip poses and the IK pass moves. A model names its
/// bone objects exactly like the members ("Hips", "LeftUpperArm", ...); each bone's axes at
/// rest are the model's own (x right, y up, z forward), so a clip's rotation of a bone is its
/// local rotation.
enum class HumanBone : int {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};

inline constexpr int HUMAN_BONE_COUNT = 17;

} // namespace Engine

template <> struct Engine::EnumInfo<Engine::HumanBone> {
    using E = Engine::HumanBone;
    static constexpr std::array MEMBERS{
        std::pair{E::Hips, std::string_view("Hips")},
        std::pair{E::Spine, std::string_view("Spine")},
        std::pair{E::Chest, std::string_view("Chest")},
        std::pair{E::Neck, std::string_view("Neck")},
        std::pair{E::Head, std::string_view("Head")},
        std::pair{E::LeftUpperArm, std::string_view("LeftUpperArm")},
        std::pair{E::LeftLowerArm, std::string_view("LeftLowerArm")},
        std::pair{E::LeftHand, std::string_view("LeftHand")},
        std::pair{E::RightUpperArm, std::string_view("RightUpperArm")},
        std::pair{E::RightLowerArm, std::string_view("RightLowerArm")},
        std::pair{E::RightHand, std::string_view("RightHand")},
        std::pair{E::LeftUpperLeg, std::string_view("LeftUpperLeg")},
        std::pair{E::LeftLowerLeg, std::string_view("LeftLowerLeg")},
        std::pair{E::LeftFoot, std::string_view("LeftFoot")},
        std::pair{E::RightUpperLeg, std::string_view("RightUpperLeg")},
        std::pair{E::RightLowerLeg, std::string_view("RightLowerLeg")},
        std::pair{E::RightFoot, std::string_view("RightFoot")},
    };
};

namespace Engine {

/// The object name of a bone ("LeftUpperArm").
constexpr std::string_view HumanBoneName(HumanBone bone) {
    return EnumInfo<HumanBone>::MEMBERS[static_cast<int>(bone)].second;
}

/// The bone of the other side (LeftHand ↔ RightHand); the middle bones are their own mirror.
constexpr HumanBone MirrorBone(HumanBone bone) {
    const int i = static_cast<int>(bone);
    if (i >= static_cast<int>(HumanBone::LeftUpperArm) && i <= static_cast<int>(HumanBone::LeftHand)) {
        return static_cast<HumanBone>(i + 3);
    }
    if (i >= static_cast<int>(HumanBone::RightUpperArm) && i <= static_cast<int>(HumanBone::RightHand)) {
        return static_cast<HumanBone>(i - 3);
    }
    if (i >= static_cast<int>(HumanBone::LeftUpperLeg) && i <= static_cast<int>(HumanBone::LeftFoot)) {
        return static_cast<HumanBone>(i + 3);
    }
    if (i >= static_cast<int>(HumanBone::RightUpperLeg) && i <= static_cast<int>(HumanBone::RightFoot)) {
        return static_cast<HumanBone>(i - 3);
    }
    return bone;
}

} // namespace Engine
