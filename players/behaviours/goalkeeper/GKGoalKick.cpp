/*
 * Draws a receiver afresh on each call while the keeper is the goal kick holder, and answers true
 * even without one, so the wait counts as active.
 */
#include "players/behaviours/goalkeeper/GKGoalKick.h"

#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Behaviours {

bool GKGoalKick::Behave(bool) {
    PlayerBase* keeper = Player();
    if (keeper == nullptr || !keeper->IsGoalKickHolder) {
        return false;
    }
    PlayerBase* receiver = FindAOpponentToPass();
    if (receiver == nullptr) {
        return true;
    }
    keeper->Cross(KickPointBeyond(*receiver));
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
