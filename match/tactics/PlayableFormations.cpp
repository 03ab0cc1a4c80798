#include "match/tactics/PlayableFormations.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"

namespace Halvex::MatchEngine::Tactics {

Engine::Task<std::shared_ptr<TeamTactics>>
PlayableFormations::FindTeamTacticsAsync(Data::Formations formation) {
    Data::Formations key = formation;
    if (Halvex::Utilities::FirstEntryWith(Formations.Entries, formation) == nullptr) {
        if (Formations.Entries.empty()) {
            Engine::Log::Error("[PlayableFormations] No tactics for formation {0}: the table is empty.",
                               Engine::EnumName(formation));
            co_return nullptr;
        }
        key = Formations.Entries.front().Id;
        Engine::Log::Error("[PlayableFormations] No tactics for formation {0}; it plays the tactics of {1}.",
                           Engine::EnumName(formation), Engine::EnumName(key));
    }

    const Engine::Asset<TeamTactics> loaded = co_await Formations.FindAsync(key);
    // The sides hold their tactics by shared pointer: share the very instance the reference
    // loaded. The asset catalogue serves that instance while any reference holds it, even
    // after the resource store has been pointed at its root again and read a new copy.
    co_return loaded.Share();
}

void PlayableFormations::ReleaseMatchTactics() {
    if (PlayableFormations* table = Current()) {
        table->Formations.ReleaseAll();
    }
}

} // namespace Halvex::MatchEngine::Tactics
