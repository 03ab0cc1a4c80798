/*
 * Supplies the lookups and stored positions behind the sampling templates. The constructor fixes
 * the id list, and each sample then asks InMatchOrder whether the match's list can be walked
 * directly. If not, each id is searched for by Find.
 */
#include "match/statistics/PlayerSteps.h"

#include "engine/core/Math.h"
#include "match/MatchManager.h"
#include "match/statistics/AbstractPlayerStatistics.h"
#include "players/PlayerBase.h"

#include <algorithm>

namespace Halvex::MatchEngine::Statistics {

PlayerSteps::PlayerSteps(std::span<const int> ids)
    : ids_(ids.begin(), ids.end()), lastPositions_(ids.size()) {
    std::vector<int> sorted = ids_;
    std::sort(sorted.begin(), sorted.end());
    // Sorting a copy brings equal ids together, so 3, 7, 3 becomes 3, 3, 7 and is not distinct,
    // while ids_ keeps its order.
    distinctIds_ = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    Reset();
}

Players::PlayerBase* const* PlayerSteps::InMatchOrder() const {
    const std::vector<Players::PlayerBase*>& all = MatchManager::AllPlayers;
    if (!distinctIds_ || all.size() != ids_.size()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        const std::optional<int> id = AbstractPlayerStatistics::IdOf(all[i]);
        if (!id || *id != ids_[i]) {
            return nullptr;
        }
    }
    // Points into AllPlayers itself, so it must not be kept across a change to that list.
    return all.data();
}

void PlayerSteps::Reset() {
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        // A player not found keeps his older position, if he has one, and his next sample measures
        // from there.
        if (Players::PlayerBase* player = Find(ids_[i])) {
            lastPositions_[i] = player->Position();
        }
    }
}

Players::PlayerBase* PlayerSteps::Find(int id) {
    return AbstractPlayerStatistics::GetPlayer(id);
}

Engine::Vector3 PlayerSteps::PositionOf(const Players::PlayerBase& player) {
    return player.Position();
}

float PlayerSteps::Distance(const Engine::Vector3& a, const Engine::Vector3& b) {
    return Engine::Distance(a, b);
}

} // namespace Halvex::MatchEngine::Statistics
