#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Halvex::Data {

/// The time of day a match is played at (lighting and stadium look).
enum class DayTimes : int {
    Morning = 0,
    Afternoon = 1,
    Night = 2,
};

} // namespace Halvex::Data

template <> struct Engine::EnumInfo<Halvex::Data::DayTimes> {
    using E = Halvex::Data::DayTimes;
    static constexpr std::array MEMBERS{
        std::pair{E::Morning, std::string_view("Morning")},
        std::pair{E::Afternoon, std::string_view("Afternoon")},
        std::pair{E::Night, std::string_view("Night")},
    };
};
