#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/async/Task.h"
#include "framework/data/Formations.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"
#include "framework/utilities/SerializableAssetCollection.h"
#include "match/tactics/TeamTactics.h"

#include <memory>

namespace Halvex::MatchEngine::Tactics {

/// The tactics of every formation a side can play, loaded by reference when a match is made
/// ("Singletons/PlayableFormations").
class PlayableFormations : public Scriptables::SerializedSingletonScriptable<PlayableFormations> {
public:
    Halvex::Utilities::SerializableAssetCollection<Data::Formations, TeamTactics> Formations;

    /// The tactics of `formation`. A formation the table lacks logs an error and plays the
    /// table's first entry instead, so a side never starts without tactics; completes with null
    /// (and an error) only when the table is empty. The asset stays loaded for the process (the
    /// resource store keeps it); the reference taken here is this table's, released with
    /// `Formations.Release()` / `ReleaseAll()`. A failed load fails the task.
    Engine::Task<std::shared_ptr<TeamTactics>> FindTeamTacticsAsync(Data::Formations formation);

    /// The end of a match: drops every reference the current table's entries took for its
    /// sides, so the asset catalogue lets go of their tactics. Every way out of a match calls
    /// this; a reference left behind would keep the catalogue serving the instance it loaded
    /// to every later match, whatever the resource store has read since.
    static void ReleaseMatchTactics();

    void Describe(Engine::AssetFields& f) override { f.Field("Formations", Formations); }
};

} // namespace Halvex::MatchEngine::Tactics
