#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Halvex::MatchEngine::Players::PlayerController {

/// How hard a move asks the body to run: a quarter, three quarters or all of its top speed.
enum class MovementType : int {
    Relax = 0,
    Normal = 1,
    BestHeCanDo = 2,
};

} // namespace Halvex::MatchEngine::Players::PlayerController

template <> struct Engine::EnumInfo<Halvex::MatchEngine::Players::PlayerController::MovementType> {
    using E = Halvex::MatchEngine::Players::PlayerController::MovementType;
    static constexpr std::array MEMBERS{
        std::pair{E::Relax, std::string_view("Relax")},
        std::pair{E::Normal, std::string_view("Normal")},
        std::pair{E::BestHeCanDo, std::string_view("BestHeCanDo")},
    };
};
