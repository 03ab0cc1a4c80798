#pragma once
/// The kick-off taker's decision: a short pass to one of the nearest teammates, once the match
/// waits for the kick-off and he holds the ball. The match flow has placed him and given him
/// the ball; goal kicks by outfield players come through here as well, since they too wait in
/// that state with the taker holding the ball.

#include "players/behaviours/BaseBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class KickOffBehaviour : public BaseBehaviour {
public:
    /// Teammates nearest the taker among whom the receiver is drawn.
    static constexpr int RECEIVER_CANDIDATES = 4;

    /// False unless the match state is exactly WaitingForKickOff and this player holds the
    /// ball. Otherwise true: on a fresh scan draws the receiver, turns to him and, once
    /// facing, orders the pass; a receiver is told to chase only when the pass was accepted.
    bool Behave(bool isAlreadyActive) override;

    /// The receiver of the current kick-off; owned by his side, none before the first scan or
    /// without teammates.
    PlayerBase* teammateToPass = nullptr;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
