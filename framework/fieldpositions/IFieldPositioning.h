#pragma once

#include "framework/data/Positions.h"
#include "framework/fieldpositions/FieldPosition.h"

#include <vector>

namespace Halvex::MatchEngine::FieldPositions {

/// A position table whose readers walk all its rows (the corner set-ups).
class IFieldPositioning {
public:
    virtual ~IFieldPositioning() = default;

    /// The rows in table order.
    virtual const std::vector<FieldPosition>& GetFieldPositions() const = 0;
    /// The row of `position`; see BasePositionsData::GetPosition.
    virtual const FieldPosition& GetPosition(Data::Positions position) const = 0;

protected:
    IFieldPositioning() = default;
    IFieldPositioning(const IFieldPositioning&) = default;
    IFieldPositioning& operator=(const IFieldPositioning&) = default;
};

} // namespace Halvex::MatchEngine::FieldPositions
