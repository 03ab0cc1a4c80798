#include "engine/core/Log.h"
#include "match/GameTeam.h"
#include "match/MatchTeam.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players {

Engine::Vector3 PlayerBase::GetFieldPosition(bool teammateHasTheBall, Tactics::TeamBehaviour teamBehaviour,
                                             int fieldEndX, int fieldEndY, const Engine::Vector3& ballPosition,
                                             const PlayerBase* markingTarget, float offsideLine,
                                             const GoalNet& goalNet, const GoalNet& targetGoalNet) {
    (void)teammateHasTheBall;
    (void)teamBehaviour;
    (void)ballPosition;
    (void)markingTarget;
    (void)goalNet;
    // Until the side's tactic answers, a player keeps to where he stands.
    Engine::Log::ErrorOnce("PlayerBase.GetFieldPosition.NoTactic",
                           "[PlayerBase] The side has no tactic to place its players; they keep their place");
    return CorrectFieldPosition(Position(), fieldEndX, fieldEndY, offsideLine, targetGoalNet);
}

} // namespace Halvex::MatchEngine::Players
