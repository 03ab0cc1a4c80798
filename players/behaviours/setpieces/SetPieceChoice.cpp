/*
 * Picks a random player among those nearest to a given one: filter, sort by distance, cut to the
 * count, then shuffle and take the first.
 */
#include "players/behaviours/setpieces/SetPieceChoice.h"

#include "engine/core/InlineVector.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/StableSort.h"
#include "framework/data/TeamFormation.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Halvex::MatchEngine::Players::Behaviours {

PlayerBase* RandomNearPlayer(std::span<PlayerBase* const> candidates, const PlayerBase& from, int count,
                             const std::function<bool(const PlayerBase&)>& eligible) {
    const Engine::Vector3 origin = from.Position();
    Engine::InlineVector<std::pair<float, PlayerBase*>, 2 * Data::TeamFormation::PLAYER_COUNT> near;
    for (PlayerBase* p : candidates) {
        if (p == nullptr || p == &from || (eligible && !eligible(*p))) {
            continue;
        }
        near.emplace_back(Engine::Distance(p->Position(), origin), p);
    }
    Engine::StableSort(near.begin(), near.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
    // A negative count keeps everyone who passed the filter; a count of 0 leaves nobody, so the
    // result is null.
    if (count >= 0 && near.size() > static_cast<size_t>(count)) {
        near.resize(static_cast<size_t>(count));
    }
    if (near.empty()) {
        return nullptr;
    }
    // Must follow the cut: shuffling first would lose the nearness that the sort established.
    Engine::Random::OrderByFreshIds(near);
    return near.front().second;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
