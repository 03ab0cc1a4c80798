/*
 * One fixed table serves every lookup: variants map to their base through the groups, and bases
 * map to their groups. The other methods list or draw from its first column.
 */
#include "framework/data/PositionRules.h"

#include "engine/core/Random.h"

namespace Halvex::Data {

const std::array<PositionRules::Rule, PositionRules::RULE_COUNT>& PositionRules::Rules() {
    // Built once on the first call and alive until the program ends, so the returned reference
    // stays valid.
    static const std::array<Rule, RULE_COUNT> rules{{
        {Positions::GK, Positions::GK},
        {Positions::LB, Positions::LB},
        {Positions::RB, Positions::RB},
        {Positions::LMF, Positions::LMF},
        {Positions::RMF, Positions::RMF},
        {Positions::LW, Positions::LW},
        {Positions::RW, Positions::RW},
        {Positions::CB, Positions::CB | Positions::CB_R | Positions::CB_L},
        {Positions::CM, Positions::CM | Positions::CM_L | Positions::CM_R},
        {Positions::DMF, Positions::DMF | Positions::DMF_R | Positions::DMF_L},
        {Positions::AMF, Positions::AMF | Positions::AMF_R | Positions::AMF_L},
        {Positions::ST, Positions::ST | Positions::ST_L | Positions::ST_R},
    }};
    return rules;
}

Positions PositionRules::GetBasePosition(Positions position) {
    for (const Rule& rule : Rules()) {
        // The groups share no bits, so a non-empty set fits at most one rule. CB's group is 16 +
        // 32 + 64 = 112: CB_L (64) fits, CB | CM (1040) does not.
        if (ContainsAll(rule.group, position)) {
            return rule.basePosition;
        }
    }
    return position;
}

Positions PositionRules::GetPositions(Positions position) {
    for (const Rule& rule : Rules()) {
        // A base is a single bit, so a union of two positions matches nothing; the empty set
        // matches GK.
        if (ContainsAll(rule.basePosition, position)) {
            return rule.group;
        }
    }
    return Positions{};
}

std::array<Positions, PositionRules::RULE_COUNT> PositionRules::GetAllPositions() {
    std::array<Positions, RULE_COUNT> result{};
    for (std::size_t i = 0; i < RULE_COUNT; ++i) {
        result[i] = Rules()[i].basePosition;
    }
    return result;
}

Positions PositionRules::GetRandomPosition() {
    std::array<Positions, RULE_COUNT> candidates = GetAllPositions();
    // Reorders the local copy; the rule table keeps its order.
    Engine::Random::OrderByFreshIds(candidates);
    return candidates.front();
}

} // namespace Halvex::Data
