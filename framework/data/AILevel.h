#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Halvex::Data {

/// How well a computer-run side plays; the user's own side always plays at Legendary.
enum class AILevel : int {
    Amateur = 0,
    SemiPro = 1,
    Professional = 2,
    WorldClass = 3,
    Legendary = 4,
};

} // namespace Halvex::Data

template <> struct Engine::EnumInfo<Halvex::Data::AILevel> {
    using E = Halvex::Data::AILevel;
    static constexpr std::array MEMBERS{
        std::pair{E::Amateur, std::string_view("Amateur")},
        std::pair{E::SemiPro, std::string_view("SemiPro")},
        std::pair{E::Professional, std::string_view("Professional")},
        std::pair{E::WorldClass, std::string_view("WorldClass")},
        std::pair{E::Legendary, std::string_view("Legendary")},
    };
};
