#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Halvex::MatchEngine {

/// The kind of a restart that goes through the match manager's common restart. The match
/// raises throw-ins and goal kicks only; corners and kick-offs have their own set-ups.
enum class FoulType : int {
    Foul = 0,
    ThrowIn = 1,
    GoalKick = 2,
};

} // namespace Halvex::MatchEngine

template <> struct Engine::EnumInfo<Halvex::MatchEngine::FoulType> {
    using E = Halvex::MatchEngine::FoulType;
    static constexpr std::array MEMBERS{
        std::pair{E::Foul, std::string_view("Foul")},
        std::pair{E::ThrowIn, std::string_view("ThrowIn")},
        std::pair{E::GoalKick, std::string_view("GoalKick")},
    };
};
