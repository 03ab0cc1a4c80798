#include "players/behaviours/chasing/BallChasingWithoutCondition.h"

#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool BallChasingWithoutCondition::Behave(bool isAlreadyActive) {
    PlayerBase* me = Player();
    const Balls::Ball* theBall = Tick().ball.Get();
    if (!isAlreadyActive || me == nullptr || theBall == nullptr || theBall->HolderPlayer != nullptr ||
        !IsRoughValidated() || me->CaughtInOffside) {
        return false;
    }
    // The election is asked for the lead over the other side's chasers only: this run goes
    // whatever it decides.
    ChaseTheBall({BallChasingResult::ChaserTrue, LeadOverRivals()});
    SetChasingDistance(BallChasingDistance(*me, *theBall));
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
