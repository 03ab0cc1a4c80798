#include "players/behaviours/setpieces/KickOffBehaviour.h"

#include "match/MatchStatus.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/behaviours/setpieces/SetPieceChoice.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool KickOffBehaviour::Behave(bool isAlreadyActive) {
    PlayerBase* taker = Player();
    const Balls::Ball* theBall = Tick().ball.Get();
    if (taker == nullptr || !IsExactly(Tick().matchStatus, MatchStatus::WaitingForKickOff) || theBall == nullptr ||
        theBall->HolderPlayer != taker) {
        return false;
    }
    if (!isAlreadyActive || teammateToPass == nullptr) {
        teammateToPass = RandomNearPlayer(Tick().teammates, *taker, RECEIVER_CANDIDATES);
    }
    if (teammateToPass == nullptr) {
        return true;
    }
    // Facing is not the same as a pass accepted: a blocked kick clip refuses it, and the
    // receiver must then not be sent after a ball that never left.
    if (taker->PassToTarget(Tick().deltaTime, teammateToPass->Position()) &&
        taker->ballHitAnimationEvent != BallHitAnimationEvent::None) {
        taker->PassingTarget = teammateToPass;
    }
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
