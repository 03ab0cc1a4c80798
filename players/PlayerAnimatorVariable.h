/*
 * Numbers the parameters of the player animator and pairs each number with its name, so that code
 * can pass a typed value where the animator wants a string. The enum and the EnumInfo table after
 * it are kept in step by hand, and a new parameter has to be added to both. Values run without a
 * gap from 0, which lets the last entry serve as the size of an array indexed by parameter.
 */
#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Halvex::MatchEngine::Players {

/// The player animator's parameters, by name: floats Horizontal to Agility, bools IsHoldingBall,
/// ThrowInIdle and IsHappy, triggers for the rest. Kick states and clip names carry the same
/// names. `ParameterCount` only counts them.
enum class PlayerAnimatorVariable : int {
    Horizontal = 0,
    Vertical = 1,
    MoveSpeed = 2,
    Agility = 3,
    IsHoldingBall = 4,
    // Right and left variants have no fixed distance: Pass goes from 5 to 24, Header from 14 to 26
    // and Shoot from 7 to 8. Pick the other foot by name, not by adding an offset.
    Pass_R = 5,
    LongBall_R = 6,
    Shoot_R = 7,
    Shoot_L = 8,
    Tackling = 9,
    Tackled = 10,
    ThrowInIdle = 11,
    IsHappy = 12,
    Struggle = 13,
    Header_R = 14,
    Volley_R = 15,
    Spin = 16,
    GroundHeader_R = 17,
    Throw_R = 18,
    GKJumpLeft = 19,
    GKJumpRight = 20,
    GKMiss = 21,
    GKBallSave_Low = 22,
    GKDegage_R = 23,
    Pass_L = 24,
    LongBall_L = 25,
    Header_L = 26,
    GroundHeader_L = 27,
    Volley_L = 28,
    Throw_L = 29,
    GKDegage_L = 30,
    // One more than the last parameter, GKDegage_L at 30. It has to stay last and move up when a
    // parameter is added.
    ParameterCount = 31,
};

} // namespace Halvex::MatchEngine::Players

template <> struct Engine::EnumInfo<Halvex::MatchEngine::Players::PlayerAnimatorVariable> {
    using E = Halvex::MatchEngine::Players::PlayerAnimatorVariable;
    // Holds 32 pairs for 31 parameters, since ParameterCount is listed too; a loop over the table
    // that touches the animator has to leave that one out.
    static constexpr std::array MEMBERS{
        std::pair{E::Horizontal, std::string_view("Horizontal")},
        std::pair{E::Vertical, std::string_view("Vertical")},
        std::pair{E::MoveSpeed, std::string_view("MoveSpeed")},
        std::pair{E::Agility, std::string_view("Agility")},
        std::pair{E::IsHoldingBall, std::string_view("IsHoldingBall")},
        std::pair{E::Pass_R, std::string_view("Pass_R")},
        std::pair{E::LongBall_R, std::string_view("LongBall_R")},
        std::pair{E::Shoot_R, std::string_view("Shoot_R")},
        std::pair{E::Shoot_L, std::string_view("Shoot_L")},
        std::pair{E::Tackling, std::string_view("Tackling")},
        std::pair{E::Tackled, std::string_view("Tackled")},
        std::pair{E::ThrowInIdle, std::string_view("ThrowInIdle")},
        std::pair{E::IsHappy, std::string_view("IsHappy")},
        std::pair{E::Struggle, std::string_view("Struggle")},
        std::pair{E::Header_R, std::string_view("Header_R")},
        std::pair{E::Volley_R, std::string_view("Volley_R")},
        std::pair{E::Spin, std::string_view("Spin")},
        std::pair{E::GroundHeader_R, std::string_view("GroundHeader_R")},
        std::pair{E::Throw_R, std::string_view("Throw_R")},
        std::pair{E::GKJumpLeft, std::string_view("GKJumpLeft")},
        std::pair{E::GKJumpRight, std::string_view("GKJumpRight")},
        std::pair{E::GKMiss, std::string_view("GKMiss")},
        std::pair{E::GKBallSave_Low, std::string_view("GKBallSave_Low")},
        std::pair{E::GKDegage_R, std::string_view("GKDegage_R")},
        std::pair{E::Pass_L, std::string_view("Pass_L")},
        std::pair{E::LongBall_L, std::string_view("LongBall_L")},
        std::pair{E::Header_L, std::string_view("Header_L")},
        std::pair{E::GroundHeader_L, std::string_view("GroundHeader_L")},
        std::pair{E::Volley_L, std::string_view("Volley_L")},
        std::pair{E::Throw_L, std::string_view("Throw_L")},
        std::pair{E::GKDegage_L, std::string_view("GKDegage_L")},
        std::pair{E::ParameterCount, std::string_view("ParameterCount")},
    };
};
