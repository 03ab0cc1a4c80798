#pragma once

#include "engine/assets/AssetFields.h"
#include "framework/data/Positions.h"

#include <string>

namespace Halvex::MatchEngine::FieldPositions {

/// One row of a position table: where a position stands, as fractions of the pitch. The
/// vertical placement runs along the length from the side's own goal line (0) to the
/// opponent's (1); the horizontal placement across, from the touchline on the side's right
/// (0) to the one on its left (1).
struct FieldPosition {
    /// The position's name ("CB_R"), kept in step with `Position` by the constructors.
    std::string Name;
    Data::Positions Position{};
    float HorizontalPlacement = 0.0f;
    float VerticalPlacement = 0.0f;

    FieldPosition() = default;
    /// A row for `position` at placements 0.
    explicit FieldPosition(Data::Positions position);
    /// A copy of `other` whose name is made again from its position.
    static FieldPosition CopyOf(const FieldPosition& other);

    void Describe(Engine::AssetFields& f) {
        f.Field("Name", Name);
        f.Field("Position", Position);
        f.Field("HorizontalPlacement", HorizontalPlacement);
        f.Field("VerticalPlacement", VerticalPlacement);
    }

    friend bool operator==(const FieldPosition&, const FieldPosition&) = default;
};

} // namespace Halvex::MatchEngine::FieldPositions
