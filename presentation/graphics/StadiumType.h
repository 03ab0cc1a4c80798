#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Halvex::Graphics {

/// The stadiums a match can be played in; the key of the stadium loader's scene table.
enum class StadiumType : int {
    SmallStadium = 0,
};

} // namespace Halvex::Graphics

template <> struct Engine::EnumInfo<Halvex::Graphics::StadiumType> {
    using E = Halvex::Graphics::StadiumType;
    static constexpr std::array MEMBERS{
        std::pair{E::SmallStadium, std::string_view("SmallStadium")},
    };
};
