#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "framework/data/Appearance.h"
#include "framework/data/Positions.h"
#include "framework/shared/IUnique.h"

#include <memory>
#include <string>

namespace Halvex::Database {

class TeamEntry;

/// One footballer of the database: looks, build and fifteen skills from 0 to 100. Loaded
/// players are shared, read-only assets; a match works on clones (TeamEntry::Clone).
class PlayerEntry : public Engine::DataAsset, public Shared::IUnique<PlayerEntry> {
public:
    /// The match number (0..21) a match request gives its clones; 0 in the database.
    int id = 0;
    /// The side whose `Players` holds this player. Not owning: the team owns its players.
    std::weak_ptr<TeamEntry> team;
    /// The full name shown in menus and on the scoreboard. The asset's own name (its file
    /// stem, the shirt name) is AssetName().
    std::string Name = "Unnamed";

    Data::SkinColor SkinColor = Data::SkinColor::SuperBright;
    Data::HairStyles HairStyles = Data::HairStyles::None;
    Data::HairColors HairColor = Data::HairColors::Brown;
    Data::FacialHairStyles FacialHairStyles = Data::FacialHairStyles::None;
    Data::HairColors FacialHairColor = Data::HairColors::Brown;
    Data::BootColor BootColor = Data::BootColor::Black;
    Data::SockAccessoryColor SockAccessoryColor = Data::SockAccessoryColor::None;

    /// Centimetres.
    int height = 180;
    /// Kilograms.
    int weight = 80;

    int strength = 50;
    int acceleration = 50;
    int topSpeed = 50;
    int dribbleSpeed = 50;
    int jump = 50;
    int tackling = 50;
    int ballKeeping = 50;
    int passing = 50;
    int longBall = 50;
    int agility = 50;
    int shooting = 50;
    int shootPower = 50;
    int positioning = 50;
    int reaction = 50;
    int ballControl = 50;

    PlayerEntry() = default;
    PlayerEntry(const PlayerEntry&) = default;
    PlayerEntry& operator=(const PlayerEntry&) = default;

    /// The file stem of the loaded asset (the shirt name); empty for a record made in code.
    const std::string& AssetName() const { return DataAsset::Name(); }

    /// True only for this very object.
    bool IsSame(const PlayerEntry* other) const override { return other == this; }

    /// The position this player plays: the slot of his team's formation at his index in the
    /// team's `Players`. Throws std::logic_error when he has no team or is not among its
    /// players, and std::out_of_range when his index is beyond the formation's eleven slots.
    virtual Data::Positions Position() const;

    /// The rating from 0 to 100: the skills weighted by the skill schema of the base position
    /// (PositionSkillRules), in single precision, rounded half to even. Without a schema, or
    /// with one that has no positive weight, an error is logged and every skill weighs the same.
    int Overall() const;
    /// The weight a schema value gives its skill in the rating: the value to the power 2.25,
    /// taken in double and rounded once to float (NaN for a negative value).
    static float SkillWeight(int schemaValue);

    /// A new record with every field copied but `id` (0) and `team` (`teamEntry`).
    std::shared_ptr<PlayerEntry> Clone(const std::shared_ptr<TeamEntry>& teamEntry) const;

    void Describe(Engine::AssetFields& f) override;
};

} // namespace Halvex::Database
