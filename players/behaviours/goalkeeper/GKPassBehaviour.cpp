/*
 * Picks a receiver for the keeper's kicks and works out an aim point beyond him. Both methods only
 * read the tick and the player, so the caller has to store a receiver it wants to keep: a second
 * call may draw somebody else.
 */
#include "players/behaviours/goalkeeper/GKPassBehaviour.h"

#include "engine/core/InlineVector.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/StableSort.h"
#include "match/GoalNet.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <vector>

namespace Halvex::MatchEngine::Players::Behaviours {

PlayerBase* GKPassBehaviour::FindAOpponentToPass() const {
    const PlayerBase* keeper = Player();
    Engine::InlineVector<PlayerBase*, Data::TeamFormation::PLAYER_COUNT> candidates;
    for (PlayerBase* p : Tick().teammates) {
        if (p != nullptr && p != keeper) {
            candidates.push_back(p);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    const GoalNet* ownGoal = Tick().goalNet.Get();
    const float attack =
        ownGoal != nullptr ? ownGoal->Direction().x : (keeper != nullptr ? keeper->toGoalXDirection : 1.0f);
    const bool towardPositiveX = attack >= 0.0f;
    // Furthest up the pitch means the largest x when the own goal faces positive x, and the
    // smallest otherwise.
    Engine::StableSort(candidates.begin(), candidates.end(), [&](const PlayerBase* a, const PlayerBase* b) {
        return towardPositiveX ? a->Position().x > b->Position().x : a->Position().x < b->Position().x;
    });
    // The cut must come before the shuffle; the other way round, any teammate could be drawn, even
    // the rearmost.
    if (candidates.size() > static_cast<std::size_t>(RECEIVER_CANDIDATES)) {
        candidates.resize(RECEIVER_CANDIDATES);
    }
    Engine::Random::OrderByFreshIds(candidates);
    return candidates.front();
}

// With the keeper at x 5 and the receiver at x 45 on the same z, the aim is x 60.
Engine::Vector3 GKPassBehaviour::KickPointBeyond(const PlayerBase& receiver) const {
    const Engine::Vector3 target = receiver.Position();
    const Engine::Vector3 from = Player() != nullptr ? Player()->Position() : target;
    return target + Engine::Normalized(target - from) * DEGAGE_SPEED_MOD;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
