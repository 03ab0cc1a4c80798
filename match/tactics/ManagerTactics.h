#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "framework/utilities/SerializableCollection.h"
#include "match/tactics/TacticEnums.h"
#include "match/tactics/TacticPreset.h"

namespace Halvex::MatchEngine::Tactics {

/// The six tactic presets a coach chooses from, by preset type. A type the table lacks (such
/// as ParameterCount, "none chosen yet") plays the table's first entry, so the table needs one
/// at least.
class ManagerTactics : public Engine::DataAsset {
public:
    Halvex::Utilities::SerializableCollection<TacticPresetTypes, TacticPreset> Presets;

    void Describe(Engine::AssetFields& f) override {
        DataAsset::Describe(f);
        f.Field("Presets", Presets);
        if (!f.IsReading() || f.Failed()) {
            return;
        }
        // Lookups answer a miss with a table's first entry, so an empty table has no answer.
        if (Presets.Entries.empty()) {
            f.Fail("expected at least one preset", "Presets");
            return;
        }
        for (const auto& preset : Presets.Entries) {
            if (preset.Val.behaviours.Entries.empty()) {
                f.Fail("expected at least one behaviour preset in every preset", "Presets");
                return;
            }
        }
    }
};

} // namespace Halvex::MatchEngine::Tactics
