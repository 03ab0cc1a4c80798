/*
 * Takes a player from his formation spot up into the attack. A fresh scan lets PlanTheRun work out
 * tacticalPosition once; later ticks only repeat the checks and move toward the stored point, so
 * the target does not follow the ball during a run. Behave verifies player, ball and both goals
 * first, and the helpers use them unchecked.
 */
#include "players/behaviours/positioning/JoinTheAttackBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "framework/engineoptions/EngineSettings.h"
#include "match/GoalNet.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "match/tactics/SideTactics.h"
#include "match/tactics/TeamTactics.h"
#include "players/PlayerBase.h"
#include "players/behaviours/positioning/PositioningQueries.h"

namespace Halvex::MatchEngine::Players::Behaviours {

using PlayerController::MovementType;

JoinTheAttackBehaviour::JoinTheAttackBehaviour(const JoinTheAttackArguments& arguments)
    : JoinTheAttackBehaviour(arguments.curve, arguments.ballToOffsideLinePercentage, arguments.joinPower) {}

JoinTheAttackBehaviour::JoinTheAttackBehaviour(ForwardCurve curve, float ballToOffsideLinePercentage,
                                               float joinPower)
    : joinPower(joinPower), ballToOffsideLinePercentage(ballToOffsideLinePercentage), curve(curve) {}

// Asked again on each tick of a run, so a runner who is elected chaser in the middle of it gives
// up. The marker pairing is looked up only beyond 0.35 of field progress, as it cannot change the
// answer before that.
bool JoinTheAttackBehaviour::CanIJoinAttack() {
    if (AmITheChaser().first != BallChasingResult::None) {
        return false;
    }
    return !(Player()->PlayerFieldProgress > MAX_FIELD_PROGRESS_WHILE_MARKING && ShouldIBeware(false).first);
}

bool JoinTheAttackBehaviour::PlanTheRun() {
    PlayerBase& player = *Player();
    const GoalNet& ownGoal = *Tick().goalNet.Get();
    const GoalNet& target = *Tick().targetGoalNet.Get();
    // Tests the position plus the goal direction, not the position itself, so a player level with
    // the line who would cross it by going forward does not start.
    if (PlayerBase::IsPositionOffside(player.Position() + player.GoalDirection(), target, Tick().offsideLine)
            .first) {
        return false;
    }
    const auto& forwardCurves =
        Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>().JoinTheAttackCurves;
    const auto curveIndex = static_cast<std::size_t>(curve);
    // The curve list comes from the settings and may be shorter than the enum; without this test
    // the lookup further down would read past its end.
    if (curveIndex >= forwardCurves.size()) {
        Engine::Log::ErrorOnce(
            "JoinTheAttackBehaviour.JoinTheAttackCurves",
            "[JoinTheAttackBehaviour] Singletons/EngineSettings: JoinTheAttackCurves needs "
            "two entries (GoalFocused, KeepX); nobody joins the attack");
        return false;
    }
    const auto spot = FormationSpot(*this, TeammateHasTheBall(*this), Tick().teamBehaviour, nullptr);
    if (!spot) {
        return false;
    }
    tacticalPosition = *spot;

    const float progress = SideBallProgress(*this);
    const float facing = ownGoal.Direction().x;
    // With facing 1, the ball at x 60, the line at 80, progress 0.6 and a percentage of 0.5, the
    // share is 0.3 and joinX is 59 + 0.3 * 20 = 65.
    const float joinX = Engine::Lerp(Tick().ball->Position().x - facing, Tick().offsideLine - facing,
                                     Engine::Clamp01(progress * ballToOffsideLinePercentage));
    // Without a tactic the power is 0 and x stays at the formation spot; the pull toward the goal
    // below still applies.
    const Tactics::TeamTactics* tactics = player.team != nullptr ? Tactics::TacticsOf(*player.team) : nullptr;
    const float tacticPower =
        tactics != nullptr ? tactics->JoinAttackPowerByFieldProgressCurve.Evaluate(progress) : 0.0f;
    // A joinPower of 0.8 and a tactic power of 0.5 give 0.4, which moves a spot at x 50 toward a
    // joinX of 65 as far as 56.
    tacticalPosition.x = Engine::Lerp(tacticalPosition.x, joinX, Engine::Clamp01(joinPower * tacticPower));

    // Works on all three coordinates and starts from the x already shifted, so swapping the two
    // blends would give another target.
    const float towardGoal = Engine::Clamp01(forwardCurves[curveIndex].Evaluate(progress));
    tacticalPosition = Engine::Lerp(tacticalPosition, target.Position(), towardGoal);
    return true;
}

bool JoinTheAttackBehaviour::Behave(bool isAlreadyActive) {
    PlayerBase* player = Player();
    if (player == nullptr || Tick().ball.Get() == nullptr || Tick().goalNet.Get() == nullptr ||
        Tick().targetGoalNet.Get() == nullptr) {
        return false;
    }
    const float progress = SideBallProgress(*this);
    if (!ShouldIAttackWhenNotHoldingTheBall() || player->CaughtInOffside || progress < MIN_BALL_PROGRESS) {
        return false;
    }
    if (!isAlreadyActive && !PlanTheRun()) {
        return false;
    }
    if (!CanIJoinAttack() || IsTheBallGoingOutside()) {
        return false;
    }
    const float x = player->Position().x;
    if (x < GOAL_LINE_MARGIN || x > static_cast<float>(Tick().fieldEndX) - GOAL_LINE_MARGIN) {
        return false;
    }
    // A ball progress of 0.52 gives a jog, 0.55 and above a flat-out run.
    const MovementType movement = progress < RELAX_BELOW_BALL_PROGRESS    ? MovementType::Relax
                                  : progress < NORMAL_BELOW_BALL_PROGRESS ? MovementType::Normal
                                                                          : MovementType::BestHeCanDo;
    // Changes the stored target, so the bends of successive ticks add up until the next plan.
    player->AvoidMarkers(Tick().teammates, tacticalPosition, AVOIDANCE_DISTANCE);
    player->CurrentAct = Enums::Acts::JoinTheAttack;
    return !player->MoveTo(Tick().deltaTime, tacticalPosition, true, movement);
}

} // namespace Halvex::MatchEngine::Players::Behaviours
