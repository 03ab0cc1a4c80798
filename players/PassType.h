#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Halvex::MatchEngine::Players {

/// The kinds of pass a player can play; a pass option lists the kinds it allows.
enum class PassType : int {
    ShortPass = 0,
    LongPass = 1,
    ThroughtPass = 2,
};

} // namespace Halvex::MatchEngine::Players

template <> struct Engine::EnumInfo<Halvex::MatchEngine::Players::PassType> {
    using E = Halvex::MatchEngine::Players::PassType;
    static constexpr std::array MEMBERS{
        std::pair{E::ShortPass, std::string_view("ShortPass")},
        std::pair{E::LongPass, std::string_view("LongPass")},
        std::pair{E::ThroughtPass, std::string_view("ThroughtPass")},
    };
};
