/*
 * Places one player by asking his side's tactic for a spot and passing it through
 * CorrectFieldPosition; without a tactic, his current position takes that last step instead.
 */
#include "engine/core/Log.h"
#include "match/GameTeam.h"
#include "match/MatchPlayer.h"
#include "match/tactics/SideTactics.h"
#include "match/tactics/TeamTactics.h"
#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players {

// The result doesn't depend on `teammateHasTheBall`. `goalNet` feeds only the tactic's choice,
// while `offsideLine` and `targetGoalNet` feed only the correction.
Engine::Vector3 PlayerBase::GetFieldPosition(bool teammateHasTheBall, Tactics::TeamBehaviour teamBehaviour,
                                             int fieldEndX, int fieldEndY,
                                             const Engine::Vector3& ballPosition,
                                             const PlayerBase* markingTarget, float offsideLine,
                                             const GoalNet& goalNet, const GoalNet& targetGoalNet) {
    (void)teammateHasTheBall;
    const Tactics::TeamTactics* tactics = team != nullptr ? Tactics::TacticsOf(*team) : nullptr;
    // A null `team` leaves `tactics` null, so passing this test also guarantees that `*team` can
    // be dereferenced below. A player without a card takes this exit too, since his `Position` is
    // read from it.
    if (tactics == nullptr || !tactics->managerTactics || !matchPlayer) {
        Engine::Log::ErrorOnce("PlayerBase.GetFieldPosition.NoTactic",
                               "[PlayerBase] A side without its tactic cannot place its players; they keep "
                               "their place");
        return CorrectFieldPosition(Position(), fieldEndX, fieldEndY, offsideLine, targetGoalNet);
    }
    const Engine::Vector3 spot = tactics->GetFieldPosition(
        matchPlayer->Position, Tactics::CurrentTacticPreset(*team), teamBehaviour, team->BallProgress,
        fieldEndX, fieldEndY, ballPosition, markingTarget, goalNet, false);
    return CorrectFieldPosition(spot, fieldEndX, fieldEndY, offsideLine, targetGoalNet);
}

} // namespace Halvex::MatchEngine::Players
