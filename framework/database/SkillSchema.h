#pragma once

#include "framework/database/PlayerEntry.h"

namespace Halvex::Database {

/// The importance of each skill for the rating of the positions in `position`: its fifteen
/// skill fields are weights, raised to the power 2.25 before use.
class SkillSchema : public PlayerEntry {
public:
    /// The positions this schema rates (a set).
    Data::Positions position{};

    Data::Positions Position() const override { return position; }

    void Describe(Engine::AssetFields& f) override {
        PlayerEntry::Describe(f);
        f.Field("position", position);
    }
};

} // namespace Halvex::Database
