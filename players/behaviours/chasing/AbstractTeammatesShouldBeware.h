#pragma once
/// The rule that pairs a side's deepest outfield players with the other side's most advanced
/// ones: the base of the marking behaviours, which are chasers too (they derive from the ball
/// chase, so the other side's elections see them).

#include "players/behaviours/chasing/BallChasingBehaviour.h"

#include <utility>

namespace Halvex::MatchEngine::Players::Behaviours {

class AbstractTeammatesShouldBeware : public BallChasingBehaviour {
public:
    /// At most this many pairs.
    static constexpr int MAX_MARKING = 3;

    /// Whether this player is one of the side's markers, and the opponent he pairs with (none
    /// when he is not): the i-th deepest outfield player of the side takes the i-th most
    /// advanced outfield opponent, for as many opponents as there are (at most three).
    /// Opponents standing offside are left out unless `ignoreOffside`. Needs the tick's
    /// context (`SetBehaviour`).
    std::pair<bool, PlayerBase*> ShouldIBeware(bool ignoreOffside) const;

protected:
    AbstractTeammatesShouldBeware() = default;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
