#pragma once

#include "players/PlayerBase.h"

#include <cstdint>

namespace Halvex::MatchEngine::Balls {
class Ball;
}

namespace Halvex::MatchEngine::Players::Referee {

/// A referee or linesman: a player of no side, run by the match driver after both sides.
class AbstractReferee : public PlayerBase {
public:
    virtual void RefereeBehave(int fieldEndX, int fieldEndY, std::uint32_t matchFlags, float deltaTime,
                               float homeTeamOffSideLine, float awayTeamOffSideLine, Balls::Ball* ball) = 0;
};

} // namespace Halvex::MatchEngine::Players::Referee
