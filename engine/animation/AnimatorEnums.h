#pragma once
/// The small enums of the animator, with the names the controller assets use.

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Engine {

/// A trigger is a bool that a transition clears when it takes it.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// How a condition tests its parameter: `If`/`IfNot` for bools (`If` also for a set trigger),
/// `Greater`/`Less` for floats and ints, `Equals`/`NotEqual` for ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// `Simple1D` blends the two children whose thresholds enclose one float; `Freeform2D` weighs
/// every child by how close its position is to a point of two floats (gradient bands).
enum class BlendTreeType { Simple1D, Freeform2D };

/// Scaled follows the game's time scale (frozen at 0); Unscaled runs on real frame time.
enum class AnimatorUpdateMode { Scaled, Unscaled };

/// The goals of the IK pass's two-bone solve.
enum class AvatarIKGoal { LeftHand, RightHand };

} // namespace Engine

template <> struct Engine::EnumInfo<Engine::AnimatorParameterType> {
    using E = Engine::AnimatorParameterType;
    static constexpr std::array MEMBERS{
        std::pair{E::Float, std::string_view("Float")}, std::pair{E::Int, std::string_view("Int")},
        std::pair{E::Bool, std::string_view("Bool")}, std::pair{E::Trigger, std::string_view("Trigger")}};
};

template <> struct Engine::EnumInfo<Engine::AnimatorConditionMode> {
    using E = Engine::AnimatorConditionMode;
    static constexpr std::array MEMBERS{std::pair{E::If, std::string_view("If")},
                                        std::pair{E::IfNot, std::string_view("IfNot")},
                                        std::pair{E::Greater, std::string_view("Greater")},
                                        std::pair{E::Less, std::string_view("Less")},
                                        std::pair{E::Equals, std::string_view("Equals")},
                                        std::pair{E::NotEqual, std::string_view("NotEqual")}};
};

template <> struct Engine::EnumInfo<Engine::BlendTreeType> {
    using E = Engine::BlendTreeType;
    static constexpr std::array MEMBERS{std::pair{E::Simple1D, std::string_view("Simple1D")},
                                        std::pair{E::Freeform2D, std::string_view("Freeform2D")}};
};

template <> struct Engine::EnumInfo<Engine::AnimatorUpdateMode> {
    using E = Engine::AnimatorUpdateMode;
    static constexpr std::array MEMBERS{std::pair{E::Scaled, std::string_view("Scaled")},
                                        std::pair{E::Unscaled, std::string_view("Unscaled")}};
};

template <> struct Engine::EnumInfo<Engine::AvatarIKGoal> {
    using E = Engine::AvatarIKGoal;
    static constexpr std::array MEMBERS{std::pair{E::LeftHand, std::string_view("LeftHand")},
                                        std::pair{E::RightHand, std::string_view("RightHand")}};
};
