#pragma once
/// A run from deeper in the side up to the attack once the side has the ball in the other
/// half: the player's formation spot, pushed toward a point between the ball and the
/// opponents' offside line and then toward the attacked goal, by the strengths of his role's
/// list entry and the side's tactic.

#include "engine/core/MathTypes.h"
#include "players/behaviours/chasing/AbstractTeammatesShouldBeware.h"
#include "players/roles/BehaviourEntry.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class JoinTheAttackBehaviour : public AbstractTeammatesShouldBeware {
public:
    bool MayRest() const override { return true; }

    /// Which of the settings' `JoinTheAttackCurves` pulls the run toward the goal.
    using ForwardCurve = JoinTheAttackCurve;

    /// The side's ball progress from which the run is considered.
    static constexpr float MIN_BALL_PROGRESS = 0.5f;
    /// Field progress beyond which a player who is one of the side's markers stays back.
    static constexpr float MAX_FIELD_PROGRESS_WHILE_MARKING = 0.35f;
    /// Ball progress below which the run walks, and below which it jogs.
    static constexpr float RELAX_BELOW_BALL_PROGRESS = 0.35f;
    static constexpr float NORMAL_BELOW_BALL_PROGRESS = 0.55f;
    /// Metres from either goal line within which the run is given up.
    static constexpr float GOAL_LINE_MARGIN = 1.0f;
    /// Metres within which the run bends around other players.
    static constexpr float AVOIDANCE_DISTANCE = 5.0f;

    explicit JoinTheAttackBehaviour(const JoinTheAttackArguments& arguments);
    JoinTheAttackBehaviour(ForwardCurve curve, float ballToOffsideLinePercentage, float joinPower);

    /// Refuses unless the side attacks, the player is not caught offside and the side's ball
    /// progress is at least 0.5. Fresh scan: refuses when a step forward would be offside;
    /// otherwise plans the target (see `TacticalPosition`). Every tick, while `CanIJoinAttack`
    /// and the ball is not running out beyond reach, and the player is more than 1 m from
    /// both goal lines: runs there facing the run (walking, jogging or flat out by the side's
    /// ball progress, bent around players within 5 m, in place) and answers true until he
    /// arrives.
    bool Behave(bool isAlreadyActive) override;

    /// False when the player is elected to chase the ball, or when he is one of the side's
    /// markers (`ShouldIBeware`) and beyond 0.35 of field progress.
    bool CanIJoinAttack();

    /// The run's target: the formation spot (marking nobody) with its x moved toward
    /// lerp(ball x − f, offside line − f, ball progress × `ballToOffsideLinePercentage`) by
    /// `joinPower` × the tactic's `JoinAttackPowerByFieldProgressCurve`(ball progress), then
    /// moved toward the attacked goal by the forward curve at the ball progress (f is the own
    /// goal's facing x; every share clamped to 0..1).
    const Engine::Vector3& TacticalPosition() const { return tacticalPosition; }

    ForwardCurve Curve() const { return curve; }
    float BallToOffsideLinePercentage() const { return ballToOffsideLinePercentage; }
    float JoinPower() const { return joinPower; }

private:
    bool PlanTheRun();

    Engine::Vector3 tacticalPosition{0.0f};
    float joinPower = 0.0f;
    float ballToOffsideLinePercentage = 0.0f;
    ForwardCurve curve = ForwardCurve::KeepX;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
