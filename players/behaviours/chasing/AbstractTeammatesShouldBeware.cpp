#include "players/behaviours/chasing/AbstractTeammatesShouldBeware.h"

#include "engine/core/StableSort.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <vector>

namespace Halvex::MatchEngine::Players::Behaviours {

std::pair<bool, PlayerBase*> AbstractTeammatesShouldBeware::ShouldIBeware(bool ignoreOffside) const {
    const PlayerBase* me = Player();
    if (me == nullptr) {
        return {false, nullptr};
    }
    // Asked by several behaviours of every player each tick: the lists keep their storage.
    thread_local std::vector<PlayerBase*> defenders;
    thread_local std::vector<PlayerBase*> threats;
    defenders.clear();
    threats.clear();
    for (PlayerBase* teammate : Tick().teammates) {
        if (teammate != nullptr && !teammate->IsGK) {
            defenders.push_back(teammate);
        }
    }
    for (PlayerBase* opponent : Tick().opponents) {
        if (opponent != nullptr && !opponent->IsGK && (ignoreOffside || !opponent->IsInOffside)) {
            threats.push_back(opponent);
        }
    }
    // Deepest defenders first; most advanced threats first (each side's progress is measured
    // in its own attack direction).
    Engine::StableSort(defenders.begin(), defenders.end(), [](const PlayerBase* a, const PlayerBase* b) {
        return a->PlayerFieldProgress < b->PlayerFieldProgress;
    });
    Engine::StableSort(threats.begin(), threats.end(), [](const PlayerBase* a, const PlayerBase* b) {
        return a->PlayerFieldProgress > b->PlayerFieldProgress;
    });

    const std::size_t pairs =
        std::min({threats.size(), defenders.size(), static_cast<std::size_t>(MAX_MARKING)});
    for (std::size_t i = 0; i < pairs; ++i) {
        if (defenders[i] == me) {
            return {true, threats[i]};
        }
    }
    return {false, nullptr};
}

} // namespace Halvex::MatchEngine::Players::Behaviours
