/*
 * Works out a player's position and rating from data held elsewhere. The position comes from
 * finding this object in its team's list and using that index in the formation; the rating reduces
 * it to a base position, looks up a schema for that and takes a weighted mean of the skills. A
 * rating therefore needs a living team that lists the player, and Overall passes on whatever
 * Position throws. Only a missing or unusable schema is tolerated, by falling back to equal
 * weights.
 */
#include "framework/database/PlayerEntry.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "framework/data/FormationRules.h"
#include "framework/data/PositionRules.h"
#include "framework/database/PositionSkillRules.h"
#include "framework/database/TeamEntry.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace Halvex::Database {

namespace {

// The order in which the rating sums its terms; single-precision sums depend on it.
constexpr std::array<int PlayerEntry::*, 15> RATING_ORDER{
    &PlayerEntry::strength,    &PlayerEntry::acceleration, &PlayerEntry::topSpeed,
    &PlayerEntry::jump,        &PlayerEntry::dribbleSpeed, &PlayerEntry::tackling,
    &PlayerEntry::ballKeeping, &PlayerEntry::passing,      &PlayerEntry::longBall,
    &PlayerEntry::agility,     &PlayerEntry::shooting,     &PlayerEntry::shootPower,
    &PlayerEntry::positioning, &PlayerEntry::reaction,     &PlayerEntry::ballControl};

// The power is taken in double and rounded once, so the weight is the float nearest to the
// true power whatever the library's powf does.
float PowerWeight(int schemaValue) {
    // For example 16 gives 512 and 4 gives about 22.63, so a schema value four times as large
    // weighs about 22.6 times as much. Zero gives 0, which leaves a skill out of the rating.
    return static_cast<float>(std::pow(static_cast<double>(schemaValue), 2.25));
}

// Schema values are small whole numbers, and the side's coach rates both squads every second
// of a match (fifteen powers a player): the weights of the values a schema may sensibly hold
// are worked out once, with the program.
constexpr int TABLED_WEIGHTS = 101;
// Index v holds the weight of v, so 101 entries cover 0 to 100 inclusive.
const std::array<float, TABLED_WEIGHTS> WEIGHT_TABLE = [] {
    std::array<float, TABLED_WEIGHTS> table{};
    for (int v = 0; v < TABLED_WEIGHTS; ++v) {
        table[static_cast<std::size_t>(v)] = PowerWeight(v);
    }
    return table;
}();

// The weighted mean in single precision, or NaN when the weights do not sum to a positive
// finite number.
float WeightedMean(const PlayerEntry& player, const PlayerEntry* schema) {
    float weighted = 0.0f;
    float weights = 0.0f;
    for (int PlayerEntry::*skill : RATING_ORDER) {
        // Without a schema each weight is 1 and the result is the plain mean of fifteen skills.
        // With schema values 16 and 4 on skills of 80 and 50, and 0 elsewhere, it is (512 * 80 +
        // 22.63 * 50) / 534.63, about 78.7.
        const float w = schema == nullptr ? 1.0f : PlayerEntry::SkillWeight(schema->*skill);
        weighted = weighted + w * static_cast<float>(player.*skill);
        weights = weights + w;
    }
    // Written as a negated comparison so that NaN fails it too: one negative schema value turns
    // the whole sum into NaN. A schema of zeros is caught here before it would divide 0 by 0.
    if (!(weights > 0.0f) || !std::isfinite(weights)) {
        return std::nanf("");
    }
    return weighted / weights;
}

} // namespace

Data::Positions PlayerEntry::Position() const {
    // The locked pointer keeps the team alive until the function returns. A team that has been
    // destroyed counts as no team.
    const std::shared_ptr<TeamEntry> owner = team.lock();
    if (!owner) {
        throw std::logic_error(Engine::Format("Player {0} has no team, so no position", Name));
    }
    const auto& players = owner->Players;
    std::size_t index = players.size();
    for (std::size_t i = 0; i < players.size(); ++i) {
        // Compares addresses, so a copy with equal fields is not found. Null entries never match
        // but still take up an index.
        if (players[i].get() == this) {
            index = i;
            break;
        }
    }
    if (index == players.size()) {
        throw std::logic_error(
            Engine::Format("Player {0} is not among the players of his team {1}", Name, owner->TeamName));
    }
    const Data::TeamFormation& formation = Data::FormationRules::GetTeamFormation(owner->Formation);
    // The twelfth player has index 11 and is refused here; the message counts from 1 and calls him
    // number 12.
    if (index >= formation.Positions.size()) {
        throw std::out_of_range(
            Engine::Format("Player {0} is number {1} of {2}; a formation has {3} positions", Name, index + 1,
                           owner->TeamName, formation.Positions.size()));
    }
    return formation.Positions[index];
}

float PlayerEntry::SkillWeight(int schemaValue) {
    // The range test comes before the cast, because a negative value would turn into a huge index.
    return schemaValue >= 0 && schemaValue < TABLED_WEIGHTS ? WEIGHT_TABLE[static_cast<std::size_t>(schemaValue)]
                                                            : PowerWeight(schemaValue);
}

int PlayerEntry::Overall() const {
    const Data::Positions base = Data::PositionRules::GetBasePosition(Position());
    const PositionSkillRules* rules = PositionSkillRules::Current();
    // Missing rules and a position that no schema covers both end as a null schema and share one
    // fallback.
    const SkillSchema* schema = rules != nullptr ? rules->GetDefaultSkillSchema(base) : nullptr;
    if (schema == nullptr) {
        Engine::Log::Error("No skill schema rates position {0}; {1} is rated with equal weights",
                           Engine::FlagsToString(base), Name);
        return Engine::RoundToIntHalfEven(WeightedMean(*this, nullptr));
    }
    const float rating = WeightedMean(*this, schema);
    // NaN has no integer value, so it is caught before rounding. The second mean cannot fail the
    // same way, as its weights sum to 15.
    if (std::isnan(rating)) {
        Engine::Log::Error("The skill schema of position {0} has no positive weight; {1} is rated with equal "
                           "weights",
                           Engine::FlagsToString(base), Name);
        return Engine::RoundToIntHalfEven(WeightedMean(*this, nullptr));
    }
    return Engine::RoundToIntHalfEven(rating);
}

std::shared_ptr<PlayerEntry> PlayerEntry::Clone(const std::shared_ptr<TeamEntry>& teamEntry) const {
    // Copies every field first, then overwrites the two that must differ. The result is a plain
    // PlayerEntry even when called on a derived object.
    auto copy = std::make_shared<PlayerEntry>(*this);
    copy->id = 0;
    copy->team = teamEntry;
    return copy;
}

// SkillSchema calls this before adding its own field, so a schema's weights go by the same names
// as a player's skills.
void PlayerEntry::Describe(Engine::AssetFields& f) {
    f.Field("id", id);
    f.Field("team", team);
    f.Field("Name", Name);
    f.Field("SkinColor", SkinColor);
    f.Field("HairStyles", HairStyles);
    f.Field("HairColor", HairColor);
    f.Field("FacialHairStyles", FacialHairStyles);
    f.Field("FacialHairColor", FacialHairColor);
    f.Field("BootColor", BootColor);
    f.Field("SockAccessoryColor", SockAccessoryColor);
    f.Field("height", height);
    f.Field("weight", weight);
    f.Field("strength", strength);
    f.Field("acceleration", acceleration);
    f.Field("topSpeed", topSpeed);
    f.Field("dribbleSpeed", dribbleSpeed);
    f.Field("jump", jump);
    f.Field("tackling", tackling);
    f.Field("ballKeeping", ballKeeping);
    f.Field("passing", passing);
    f.Field("longBall", longBall);
    f.Field("agility", agility);
    f.Field("shooting", shooting);
    f.Field("shootPower", shootPower);
    f.Field("positioning", positioning);
    f.Field("reaction", reaction);
    f.Field("ballControl", ballControl);
}

} // namespace Halvex::Database
