#pragma once

#include "framework/data/Positions.h"

#include <array>
#include <cstddef>

namespace Halvex::Data {

/// The position groups: each base position stands for itself and its left and right variants
/// (CB for CB, CB_R and CB_L). Built into the code; the table order decides every lookup.
class PositionRules {
public:
    struct Rule {
        Positions basePosition;
        Positions group;
    };

    static constexpr std::size_t RULE_COUNT = 12;

    /// The rules in table order: GK, LB, RB, LMF, RMF, LW, RW, CB, CM, DMF, AMF, ST.
    static const std::array<Rule, RULE_COUNT>& Rules();

    /// The base position of the first rule whose group holds every bit of `position` (CB_L
    /// gives CB, CB_L | CB_R gives CB); `position` itself when no group holds all of them
    /// (CB | CM). The empty set is in every group, so it gives GK.
    static Positions GetBasePosition(Positions position);
    /// The group of the first rule whose base position holds every bit of `position`: CM
    /// gives CM | CM_L | CM_R, CM_L gives the empty set (no base position is CM_L).
    static Positions GetPositions(Positions position);
    /// The twelve base positions in table order.
    static std::array<Positions, RULE_COUNT> GetAllPositions();
    /// One base position drawn uniformly from the game's random source.
    static Positions GetRandomPosition();
};

} // namespace Halvex::Data
