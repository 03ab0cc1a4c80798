#pragma once

#include "engine/assets/AssetFields.h"
#include "framework/utilities/SerializableCollection.h"
#include "match/tactics/BehaviourPreset.h"
#include "match/tactics/TacticEnums.h"

namespace Halvex::MatchEngine::Tactics {

/// One tactic preset (Balanced, Offensive...): a behaviour preset per team behaviour. A team
/// behaviour the table lacks plays the table's first entry, so the table needs one at least.
struct TacticPreset {
    Halvex::Utilities::SerializableCollection<TeamBehaviour, BehaviourPreset> behaviours;

    void Describe(Engine::AssetFields& f) { f.Field("behaviours", behaviours); }
};

} // namespace Halvex::MatchEngine::Tactics
