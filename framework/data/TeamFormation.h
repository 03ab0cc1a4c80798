#pragma once

#include "framework/data/Positions.h"

#include <array>
#include <cstddef>

namespace Halvex::Data {

/// The eleven positions of a formation: index i is where the i-th player of a side in that
/// formation plays. Every entry is a single position bit.
struct TeamFormation {
    static constexpr std::size_t PLAYER_COUNT = 11;

    std::array<Data::Positions, PLAYER_COUNT> Positions{};
};

} // namespace Halvex::Data
