/*
 * Builds table rows whose name is derived from the position; CopyOf goes through the same
 * constructor, so a stale name in the source row is not carried over.
 */
#include "framework/fieldpositions/FieldPosition.h"

#include "engine/core/EnumNames.h"

namespace Halvex::MatchEngine::FieldPositions {

FieldPosition::FieldPosition(Data::Positions position)
    : Name(Engine::FlagsToString(position)), Position(position) {}

FieldPosition FieldPosition::CopyOf(const FieldPosition& other) {
    FieldPosition copy(other.Position);
    copy.HorizontalPlacement = other.HorizontalPlacement;
    copy.VerticalPlacement = other.VerticalPlacement;
    return copy;
}

} // namespace Halvex::MatchEngine::FieldPositions
