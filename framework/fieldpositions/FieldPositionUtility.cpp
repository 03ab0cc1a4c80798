/*
 * Scales a row's fractions to pitch coordinates, mirroring both axes for a negative x direction.
 */
#include "framework/fieldpositions/FieldPositionUtility.h"

namespace Halvex::MatchEngine::FieldPositions {

Engine::Vector3 FieldPositionUtility::PositionToVector3(const Engine::Vector3& netDirection, int fieldEndX,
                                                        int fieldEndY, const FieldPosition& fieldPosition) {
    const float v = fieldPosition.VerticalPlacement;
    const float h = fieldPosition.HorizontalPlacement;
    const auto x = static_cast<float>(fieldEndX);
    const auto y = static_cast<float>(fieldEndY);
    // On a 105 by 68 pitch, v 0.2 and h 0.25 give (21, 0, 17), or mirrored (84, 0, 51).
    if (netDirection.x < 0.0f) {
        return {x - v * x, 0.0f, y - h * y};
    }
    return {v * x, 0.0f, h * y};
}

} // namespace Halvex::MatchEngine::FieldPositions
