/*
 * An enum of team shapes with consecutive values and a table of their names. The values run from 0
 * to 17, so the closing member equals the number of shapes and is itself outside the valid range.
 * A new shape needs a value before that member, a higher count and a pair in the table.
 */
#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Halvex::Data {

/// The team shapes; each has a fixed order of eleven positions (FormationRules).
enum class Formations : int {
    // The digits give the outfield lines from the back forwards and add up to ten, the goalkeeper
    // being left out. The leading underscore is there because an identifier cannot start with a
    // digit.
    _4_4_2 = 0,
    _3_5_2 = 1,
    _4_1_4_1 = 2,
    _4_3_2_1 = 3,
    // The A and B shapes have the same line counts but are separate formations with their own
    // values.
    _4_2_3_1_A = 4,
    _4_2_3_1_B = 5,
    _4_3_3 = 6,
    _4_1_3_2 = 7,
    _3_1_2_3_1 = 8,
    _3_2_1_3_1 = 9,
    _3_2_3_2 = 10,
    _3_4_3 = 11,
    _5_3_2 = 12,
    _5_4_1 = 13,
    _5_1_1_2_1_A = 14,
    _5_1_1_2_1_B = 15,
    _2_3_5 = 16,
    _5_2_3 = 17,
    /// Counts the formations; not a formation.
    ParametersCount = 18,
};

} // namespace Halvex::Data

template <> struct Engine::EnumInfo<Halvex::Data::Formations> {
    using E = Halvex::Data::Formations;
    // The names keep the leading underscore, so the text is "_4_4_2" and not "4_4_2". There are 19
    // pairs for 18 formations.
    static constexpr std::array MEMBERS{
        std::pair{E::_4_4_2, std::string_view("_4_4_2")},
        std::pair{E::_3_5_2, std::string_view("_3_5_2")},
        std::pair{E::_4_1_4_1, std::string_view("_4_1_4_1")},
        std::pair{E::_4_3_2_1, std::string_view("_4_3_2_1")},
        std::pair{E::_4_2_3_1_A, std::string_view("_4_2_3_1_A")},
        std::pair{E::_4_2_3_1_B, std::string_view("_4_2_3_1_B")},
        std::pair{E::_4_3_3, std::string_view("_4_3_3")},
        std::pair{E::_4_1_3_2, std::string_view("_4_1_3_2")},
        std::pair{E::_3_1_2_3_1, std::string_view("_3_1_2_3_1")},
        std::pair{E::_3_2_1_3_1, std::string_view("_3_2_1_3_1")},
        std::pair{E::_3_2_3_2, std::string_view("_3_2_3_2")},
        std::pair{E::_3_4_3, std::string_view("_3_4_3")},
        std::pair{E::_5_3_2, std::string_view("_5_3_2")},
        std::pair{E::_5_4_1, std::string_view("_5_4_1")},
        std::pair{E::_5_1_1_2_1_A, std::string_view("_5_1_1_2_1_A")},
        std::pair{E::_5_1_1_2_1_B, std::string_view("_5_1_1_2_1_B")},
        std::pair{E::_2_3_5, std::string_view("_2_3_5")},
        std::pair{E::_5_2_3, std::string_view("_5_2_3")},
        std::pair{E::ParametersCount, std::string_view("ParametersCount")},
    };
};
