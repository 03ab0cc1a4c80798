/*
 * Picks a schema by linear search, skipping null entries; where position sets overlap, the earlier
 * entry hides the later one.
 */
#include "framework/database/PositionSkillRules.h"

namespace Halvex::Database {

const SkillSchema* PositionSkillRules::GetDefaultSkillSchema(Data::Positions position) const {
    for (const std::shared_ptr<SkillSchema>& schema : PreferredSkillsForOverallCalc) {
        if (schema && Data::ContainsAll(schema->Position(), position)) {
            return schema.get();
        }
    }
    return nullptr;
}

} // namespace Halvex::Database
