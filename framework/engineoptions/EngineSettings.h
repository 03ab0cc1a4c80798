#pragma once
/// The match engine's main tuning asset ("Singletons/EngineSettings"): numbers and curves of
/// the ball, the skill model, passing, shooting, movement and the AI. A new asset holds the
/// defaults below and curves without keys; the authored asset's values apply. Distances are
/// metres, angles degrees, speeds metres per second.

#include "engine/assets/AssetFields.h"
#include "engine/core/KeyframeCurve.h"
#include "framework/engineoptions/ThroughtPassOption.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

#include <vector>

namespace Halvex::MatchEngine::EngineOptions {

class EngineSettings : public Scriptables::SerializedSingletonScriptable<EngineSettings> {
public:
    // Ball control, tackles and pass reception.
    /// First-touch difficulty (0..100 scale) by the ball's capped horizontal speed (m/s).
    Engine::KeyframeCurve BallControlDifficultyCurveByImpactPulseCurve;
    /// Factor of that difficulty by the ball's height (m).
    Engine::KeyframeCurve BallControlHeightMultiplierCurve;
    /// Cap of the ball speed fed to the difficulty curve (m/s).
    float BallControlMaxBallImpulse = 2.0f;
    /// A tackle rolls between tackling / this and tackling.
    float Tackling_Difficulty = 2.0f;
    /// Pass speed factor by the passer's 0.2 × acceleration + 0.8 × top speed.
    Engine::KeyframeCurve PassPowerReceiverSpeedCurve;

    // Match skill model, pass and cross heights, shots.
    /// Launch angle of a pass (degrees) by its distance (m).
    Engine::KeyframeCurve passHeightDistanceCurve;
    /// Launch angle of a cross (degrees) by its distance (m).
    Engine::KeyframeCurve crossHeightDistanceCurve;
    /// Metres; below it a pass uses the passing skill alone.
    float LongBallSkillActivationDistanceMin = 15.0f;
    /// Metres; beyond it the long-ball share is full.
    float LongBallSkillActivationDistanceMax = 25.0f;
    float StrengthModifier = 1.0f;
    float AccerelationModifier = 0.05f;
    float TopSpeedModifier = 0.05f;
    float AgilityModifier = 1.0f;
    float ShootingModifier = 1.0f;
    float PassingModifier = 1.0f;
    float DribbleModifier = 1.0f;
    /// Base of the computer's shot chance (percent).
    float AI_ShootTolerance = 25.0f;
    /// Factor of the shot chance by the distance to goal (m).
    Engine::KeyframeCurve AI_ShootToleranceDistanceCurveMod;
    /// Divisor of the shot chance by the angle to goal (degrees); never 0.
    Engine::KeyframeCurve AI_ShootToleranceDividerAngleCurveMod;
    /// Factor of that angle by the distance (m).
    Engine::KeyframeCurve AI_DistanceToAngleCurveMod;
    /// A shot's horizontal part is stretched by 1 + this.
    float ShootingForwardAxisMultiplier = 2.0f;
    /// Upward speed added per metre of shot distance (m/s per m).
    float ShootingUpAxisDistanceMultiplier = 4.0f;
    /// Shot speed scale by the distance (m).
    Engine::KeyframeCurve ShootPowerByDistanceCurve;
    /// Shot speed factor by the shooting skill / 100.
    Engine::KeyframeCurve ShootPowerBySkillCurve;
    /// Share of the aiming error taken away by the distance (m); 1 removes it.
    Engine::KeyframeCurve ShootErrorRemoveByDistance;

    // Behaviour loop.
    /// Metres of positioning mistake per unit of the mistake roll.
    float PositioningMistakeModifier = 0.1f;
    /// Seconds between two mistake rolls.
    float PositioningMistakeUpdateInPerSeconds = 3.0f;

    // Ball.
    /// Upward speed (m/s) taken off a launch by the ball's height (m).
    Engine::KeyframeCurve ShootHeightByBallHeightCurve;
    /// Slowest launch (m/s).
    float Ball_MinHitVelocity = 5.0f;
    /// Pass speed factor by the distance (m), against the ball's drag.
    Engine::KeyframeCurve PassPowerDistanceCurve;
    /// Skill errors on passes, crosses and shots.
    bool IsDirectionErrorEnabled = false;
    /// Factor of the error by the aimed vector's length (1 for passes, the distance for shots).
    Engine::KeyframeCurve DirectionErrorModByVelocityCurve;
    /// Largest error (degrees) by the skill / 100.
    Engine::KeyframeCurve DirectionErrorSkillModCurve;

    // Crossing and pass power.
    /// Metres added beyond a long pass's target by its distance (m).
    Engine::KeyframeCurve CrossTargetAdditionNormalByDistance;
    /// Pass power by the angle (degrees) between receiver and pass point.
    Engine::KeyframeCurve PassPowerByPassAngleCurve;
    /// Pass power by the distance to the pass point (m).
    Engine::KeyframeCurve PassPowerByAngledPassDistanceCurve;

    // Reach prediction and markers.
    float Angle_Power = 1.25f;
    float Angle_Multi = 0.002f;
    float Angle_Distance_Power = 0.8f;
    /// Factor of the meeting point's lead by the chaser's field progress.
    Engine::KeyframeCurve Angle_PlayerProgress;
    /// Push weight by closeness (0 at the avoidance distance, 1 on top); 0 at 0.
    Engine::KeyframeCurve AvoidanceCurve;
    /// Farthest chaser counted (m) by the ball progress.
    Engine::KeyframeCurve BestOptionToTargetMaxDistanceByBallProgressCurve;
    /// Metres added to a keeper's way to the target.
    float BestOptionToTargetGKAddition = -10.0f;

    // Pass-option search.
    /// How far back a long pass may go (m) by the receiver's field progress.
    Engine::KeyframeCurve CrossingBehindDistanceByFieldProgress;
    /// Lead factor by the receiver's run angle / 180 (0: toward the passer).
    Engine::KeyframeCurve PassingAngleCurve;
    float PassingPlayerVelocityModifier = 0.25f;
    float PassingDistancePlayerVelocityModifier = 0.01f;
    /// Metres.
    float PassingBackwardMaxDistance = 20.0f;
    float PassingOptionPriorityPower = 5.0f;
    float PassingOptionDistanceToPriority = 0.1f;
    float PassingCrossPriority = 10.0f;
    /// Metres.
    float MinimumPassDistance = 3.0f;
    /// Metres kept from the lines.
    float PassingFieldBoundCheck = 5.0f;
    float PassingMiddlePriority = 0.2f;
    float XPowerPow = 1.0f;
    /// The pass-point candidates; at most 14 enabled.
    std::vector<ThroughtPassOption> ThroughtPassOptions;
    /// Factor of the secure angle by the receiver's field progress.
    Engine::KeyframeCurve CanSeeSecureAngleModifierByBallProgressCurve;
    /// Degrees.
    float CanSeeSecureAngleBetweenPasserAndThread = 20.0f;
    /// Seconds of run ahead in the predictions.
    float CanSeePredictPositionVelocityMod = 3.0f;
    /// Metres added to a blocker's distances by the receiver's field progress.
    Engine::KeyframeCurve CanSeeThreadDistanceAdditionByBallProgress;
    /// Factor of the secure angle by a blocker's distance from the passer (m).
    Engine::KeyframeCurve CanSeeAngleModByDistanceCurve;
    /// Metres a blocker must stay from the point, by the pass distance.
    Engine::KeyframeCurve PassingCrossBlockApproveDistanceToTargetByDistance;
    /// Metres a blocker must stay from the passer, by the pass distance.
    Engine::KeyframeCurve PassingCrossBlockApproveDistanceToPasserByDistance;

    // Movement.
    float AgileToDirectionWhenHoldingBallModifier = 2.0f;
    /// Turn hardness by the turn angle (degrees).
    Engine::KeyframeCurve AgileToDirectionAngleDifferencyHardness;
    /// Turn hardness by the running speed (m/s).
    Engine::KeyframeCurve AgileToDirectionMoveSpeedHardness;

    // Running forward.
    /// By ball progress; indexed EarlyToGoal, Wingman, MostlyStraight.
    std::vector<Engine::KeyframeCurve> RunningForwardCurves;
    /// By ball progress; indexed GoalFocused, KeepX.
    std::vector<Engine::KeyframeCurve> JoinTheAttackCurves;

    // Chasing.
    /// Metres added to a chaser's way by his distance to the ball (m).
    Engine::KeyframeCurve BallChasingChaserToBallDistanceAdditionCurve;
    /// Metres added to a keeper's way.
    float BallChasingDistanceGKAddition = 15.0f;

    // Held, read by nothing.
    float PassPowerCrossMod = 1.5f;
    float CurvedBallHitPositionVectorModifier = 0.25f;
    float CurvedBallHitDirectionLerper = 0.25f;
    float ShootingBlockAngle = 10.0f;
    float MinimumDistanceToTeammates = 3.5f;
    float RunForwardLerpSpeed = 1.0f;
    Engine::KeyframeCurve RunForwardLerpCurve;
    float RunForwardAngleLerpMod = 20.0f;
    float BallMagnetRadius = 2.0f;
    float BallMagnetPower = 1.0f;

    /// Launch angle (degrees) of a pass and of a cross of `distance` m.
    float PassHeight(float distance) const { return passHeightDistanceCurve.Evaluate(distance); }
    float CrossHeight(float distance) const { return crossHeightDistanceCurve.Evaluate(distance); }
    /// The long-ball share of a pass of `distance` m: 0 up to the activation minimum, rising
    /// linearly to 1 at the maximum; 0 when the maximum is not above the minimum.
    float LongBallSkillPercentageAtDistance(float distance) const;
    /// The computer's shot roll: true when a uniform draw in [0, 100] (one draw) falls below
    /// distanceCurve(distance) × AI_ShootTolerance × toleranceMod / dividerCurve(angle ×
    /// angleCurve(distance)). `angle` is the shooter's angle to the goal (degrees), `distance`
    /// his distance to it (m). The divider curve must stay above 0.
    bool ShootRoll(float angle, float distance, float toleranceMod) const;

    void Describe(Engine::AssetFields& f) override;
};

} // namespace Halvex::MatchEngine::EngineOptions
