/*
 * Positions are combined with |, narrowed with & and tested with ContainsAll. A combined value is
 * still of type Positions although no enumerator has that number, which the fixed underlying type
 * allows. ALL_POSITIONS is for walking the single positions, and the name table also includes the
 * end marker.
 */
#pragma once
/// The pitch positions: one bit each, so a set of positions is their bitwise union.

#include "engine/core/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Halvex::Data {

// Each value is a distinct power of two, so adding two different positions gives the same number
// as their union.
enum class Positions : std::uint32_t {
    // Bit 0 is unused; the lowest position is bit 1.
    GK = 2,
    RB = 4,
    LB = 8,
    // A base is followed directly by its two side variants, so the CB family is 16, 32 and 64.
    CB = 16,
    CB_R = 32,
    CB_L = 64,
    DMF = 128,
    DMF_R = 256,
    DMF_L = 512,
    CM = 1024,
    // Left comes before right here and for ST, but right comes before left for CB, DMF and AMF.
    // Shifting a base by one bit therefore does not give the same side in every family.
    CM_L = 2048,
    CM_R = 4096,
    RMF = 8192,
    LMF = 16384,
    AMF = 32768,
    AMF_R = 65536,
    AMF_L = 131072,
    LW = 262144,
    RW = 524288,
    ST = 1048576,
    ST_L = 2097152,
    ST_R = 4194304,
    /// Marks the end; not a position.
    ParametersCount = 8388608,
};

// A scoped enum has no built-in bitwise operators, hence the casts: CB | CB_L is 16 | 64 = 80.
constexpr Positions operator|(Positions a, Positions b) {
    return static_cast<Positions>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
// Positions with no bit in common give 0, the empty set.
constexpr Positions operator&(Positions a, Positions b) {
    return static_cast<Positions>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr Positions& operator|=(Positions& a, Positions b) {
    return a = a | b;
}

/// True when `set` holds every bit of `bits` (an empty `bits` is in every set).
constexpr bool ContainsAll(Positions set, Positions bits) {
    // Sharing some bits is not enough: with set CB | CB_R (48) and bits CB | CB_L (80) the
    // intersection is 16, so the result is false. The parentheses are needed because == binds
    // tighter than &.
    return (set & bits) == bits;
}

/// The 22 positions in value order, without the end marker.
inline constexpr std::array<Positions, 22> ALL_POSITIONS{
    Positions::GK,  Positions::RB,    Positions::LB,    Positions::CB,    Positions::CB_R,  Positions::CB_L,
    Positions::DMF, Positions::DMF_R, Positions::DMF_L, Positions::CM,    Positions::CM_L,  Positions::CM_R,
    Positions::RMF, Positions::LMF,   Positions::AMF,   Positions::AMF_R, Positions::AMF_L, Positions::LW,
    Positions::RW,  Positions::ST,    Positions::ST_L,  Positions::ST_R};

} // namespace Halvex::Data

template <> struct Engine::EnumInfo<Halvex::Data::Positions> {
    using E = Halvex::Data::Positions;
    // Only single bits have a name here; a union such as 80 equals no entry. The last pair is the
    // next bit after ST_R, not a count of the 22 positions.
    static constexpr std::array MEMBERS{
        std::pair{E::GK, std::string_view("GK")},
        std::pair{E::RB, std::string_view("RB")},
        std::pair{E::LB, std::string_view("LB")},
        std::pair{E::CB, std::string_view("CB")},
        std::pair{E::CB_R, std::string_view("CB_R")},
        std::pair{E::CB_L, std::string_view("CB_L")},
        std::pair{E::DMF, std::string_view("DMF")},
        std::pair{E::DMF_R, std::string_view("DMF_R")},
        std::pair{E::DMF_L, std::string_view("DMF_L")},
        std::pair{E::CM, std::string_view("CM")},
        std::pair{E::CM_L, std::string_view("CM_L")},
        std::pair{E::CM_R, std::string_view("CM_R")},
        std::pair{E::RMF, std::string_view("RMF")},
        std::pair{E::LMF, std::string_view("LMF")},
        std::pair{E::AMF, std::string_view("AMF")},
        std::pair{E::AMF_R, std::string_view("AMF_R")},
        std::pair{E::AMF_L, std::string_view("AMF_L")},
        std::pair{E::LW, std::string_view("LW")},
        std::pair{E::RW, std::string_view("RW")},
        std::pair{E::ST, std::string_view("ST")},
        std::pair{E::ST_L, std::string_view("ST_L")},
        std::pair{E::ST_R, std::string_view("ST_R")},
        std::pair{E::ParametersCount, std::string_view("ParametersCount")},
    };
};
