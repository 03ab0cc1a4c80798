#include "match/statistics/PlayerSteps.h"

#include "engine/core/Math.h"
#include "match/statistics/AbstractPlayerStatistics.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Statistics {

PlayerSteps::PlayerSteps(std::span<const int> ids)
    : ids_(ids.begin(), ids.end()), lastPositions_(ids.size()) {
    Reset();
}

void PlayerSteps::Reset() {
    for (std::size_t i = 0; i < ids_.size(); ++i) {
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
