#pragma once

#include "engine/assets/AssetFields.h"
#include "framework/data/Positions.h"
#include "framework/database/SkillSchema.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

#include <memory>
#include <vector>

namespace Halvex::Database {

/// The skill schemas that rate players, one per group of positions ("Singletons/PositionSkillRules").
class PositionSkillRules : public Scriptables::SerializedSingletonScriptable<PositionSkillRules> {
public:
    /// Looked through in this order; the first that covers a position rates it.
    std::vector<std::shared_ptr<SkillSchema>> PreferredSkillsForOverallCalc;

    /// The first schema whose position set holds every bit of `position`; null when none does.
    /// The schema belongs to this asset.
    const SkillSchema* GetDefaultSkillSchema(Data::Positions position) const;

    void Describe(Engine::AssetFields& f) override {
        f.Field("PreferredSkillsForOverallCalc", PreferredSkillsForOverallCalc);
    }
};

} // namespace Halvex::Database
