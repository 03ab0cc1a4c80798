#pragma once
/// The throw-in taker's decision: turn to one of the nearest outfield teammates and throw to
/// him. The match flow has made the player the throw holder and given him the ball.

#include "players/behaviours/BaseBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class ThrowInBehaviour : public BaseBehaviour {
public:
    /// Outfield teammates nearest the thrower among whom the receiver is drawn.
    static constexpr int RECEIVER_CANDIDATES = 5;

    /// False unless this player is the throw holder. Otherwise true: on a fresh scan draws the
    /// receiver (never a keeper), turns to him and, once facing, throws. With nobody to throw
    /// to he waits. The throw's event and the receiver's chase follow only an accepted throw.
    bool Behave(bool isAlreadyActive) override;

    /// The receiver of the current throw; owned by his side.
    PlayerBase* target = nullptr;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
