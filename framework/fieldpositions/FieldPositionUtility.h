#pragma once

#include "engine/core/MathTypes.h"
#include "framework/fieldpositions/FieldPosition.h"

namespace Halvex::MatchEngine::FieldPositions {

class FieldPositionUtility {
public:
    /// The ground point (height 0) of a table row for the side whose goal faces `netDirection`:
    /// (V·X, 0, H·Y) when netDirection.x ≥ 0, else the mirror (X − V·X, 0, Y − H·Y), with
    /// X = `fieldEndX` and Y = `fieldEndY` the pitch's length and width in metres.
    static Engine::Vector3 PositionToVector3(const Engine::Vector3& netDirection, int fieldEndX,
                                             int fieldEndY, const FieldPosition& fieldPosition);
};

} // namespace Halvex::MatchEngine::FieldPositions
