#include "match/tactics/PlayableFormations.h"

#include "engine/assets/ResourceStore.h"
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
    TeamTactics* tactics = loaded.Get();
    if (tactics == nullptr) {
        co_return nullptr;
    }
    // The sides hold their tactics by shared pointer: take the resource store's own instance,
    // which is the one the reference loaded and which lives for the process.
    std::shared_ptr<TeamTactics> owned = Engine::ResourceStore::Get<TeamTactics>(tactics->Path());
    if (owned.get() != tactics) {
        Engine::Log::Error("[PlayableFormations] The tactics of {0} are not a resource asset.",
                           Engine::EnumName(key));
        co_return nullptr;
    }
    co_return owned;
}

void PlayableFormations::ReleaseMatchTactics() {
    if (PlayableFormations* table = Current()) {
        table->Formations.ReleaseAll();
    }
}

} // namespace Halvex::MatchEngine::Tactics
