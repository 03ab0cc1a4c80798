#pragma once

#include <cstdint>

namespace Halvex::MatchEngine {

/// The match state. `MatchFlags` holds exactly one of these, except during a goal celebration
/// (Freeze | Special). Some readers test a bit, others equality: see MatchManager.
enum class MatchStatus : std::uint32_t {
    NotPlaying = 1,
    WaitingForKickOff = 2,
    Playing = 4,
    Freeze = 8,
    Special = 16,
};

constexpr std::uint32_t operator|(MatchStatus a, MatchStatus b) {
    return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b);
}

/// True when `flags` has the bit of `status`.
constexpr bool HasFlag(std::uint32_t flags, MatchStatus status) {
    return (flags & static_cast<std::uint32_t>(status)) != 0;
}

/// True when `flags` is exactly `status`.
constexpr bool IsExactly(std::uint32_t flags, MatchStatus status) {
    return flags == static_cast<std::uint32_t>(status);
}

} // namespace Halvex::MatchEngine
