/*
 * Hands the match engine's tuning values to the asset system by name and works out two results
 * from them: how much of a pass counts as a long ball, and whether a computer player shoots.
 * `Describe` connects the members to the asset's fields; until authored values have arrived
 * through it, both calculations run on the header's defaults. Neither calculation changes a
 * member, so they can be called in either order. The share depends on its input and two limits
 * alone, while the shot decision also takes a random draw.
 */
#include "framework/engineoptions/EngineSettings.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace Halvex::MatchEngine::EngineOptions {

// Each string is the name the field goes by in the asset, separate from the C++ identifier beside
// it. Renaming a member therefore leaves the string as it is, odd spelling included; changing the
// string changes the name asked for.
void EngineSettings::Describe(Engine::AssetFields& f) {
    f.Field("BallControlDifficultyCurveByImpactPulseCurve", BallControlDifficultyCurveByImpactPulseCurve);
    f.Field("BallControlHeightMultiplierCurve", BallControlHeightMultiplierCurve);
    f.Field("BallControlMaxBallImpulse", BallControlMaxBallImpulse);
    f.Field("Tackling_Difficulty", Tackling_Difficulty);
    f.Field("PassPowerReceiverSpeedCurve", PassPowerReceiverSpeedCurve);
    f.Field("passHeightDistanceCurve", passHeightDistanceCurve);
    f.Field("crossHeightDistanceCurve", crossHeightDistanceCurve);
    // This limit and the next work as a pair in `LongBallSkillPercentageAtDistance`, which uses
    // their difference as a divisor. Raising the minimum to the maximum or above turns the
    // long-ball share off at every distance.
    f.Field("LongBallSkillActivationDistanceMin", LongBallSkillActivationDistanceMin);
    f.Field("LongBallSkillActivationDistanceMax", LongBallSkillActivationDistanceMax);
    f.Field("StrengthModifier", StrengthModifier);
    f.Field("AccerelationModifier", AccerelationModifier);
    f.Field("TopSpeedModifier", TopSpeedModifier);
    f.Field("AgilityModifier", AgilityModifier);
    f.Field("ShootingModifier", ShootingModifier);
    f.Field("PassingModifier", PassingModifier);
    f.Field("DribbleModifier", DribbleModifier);
    // This number and the next three curves are combined in `ShootRoll`. The base scales the
    // chance directly, so doubling it doubles the threshold, whereas larger values in the divider
    // curve lower it.
    f.Field("AI_ShootTolerance", AI_ShootTolerance);
    f.Field("AI_ShootToleranceDistanceCurveMod", AI_ShootToleranceDistanceCurveMod);
    f.Field("AI_ShootToleranceDividerAngleCurveMod", AI_ShootToleranceDividerAngleCurveMod);
    f.Field("AI_DistanceToAngleCurveMod", AI_DistanceToAngleCurveMod);
    f.Field("ShootingForwardAxisMultiplier", ShootingForwardAxisMultiplier);
    f.Field("ShootingUpAxisDistanceMultiplier", ShootingUpAxisDistanceMultiplier);
    f.Field("ShootPowerByDistanceCurve", ShootPowerByDistanceCurve);
    f.Field("ShootPowerBySkillCurve", ShootPowerBySkillCurve);
    f.Field("ShootErrorRemoveByDistance", ShootErrorRemoveByDistance);
    f.Field("PositioningMistakeModifier", PositioningMistakeModifier);
    f.Field("PositioningMistakeUpdateInPerSeconds", PositioningMistakeUpdateInPerSeconds);
    f.Field("ShootHeightByBallHeightCurve", ShootHeightByBallHeightCurve);
    f.Field("Ball_MinHitVelocity", Ball_MinHitVelocity);
    f.Field("PassPowerDistanceCurve", PassPowerDistanceCurve);
    f.Field("IsDirectionErrorEnabled", IsDirectionErrorEnabled);
    f.Field("DirectionErrorModByVelocityCurve", DirectionErrorModByVelocityCurve);
    f.Field("DirectionErrorSkillModCurve", DirectionErrorSkillModCurve);
    f.Field("CrossTargetAdditionNormalByDistance", CrossTargetAdditionNormalByDistance);
    f.Field("PassPowerByPassAngleCurve", PassPowerByPassAngleCurve);
    f.Field("PassPowerByAngledPassDistanceCurve", PassPowerByAngledPassDistanceCurve);
    f.Field("Angle_Power", Angle_Power);
    f.Field("Angle_Multi", Angle_Multi);
    f.Field("Angle_Distance_Power", Angle_Distance_Power);
    f.Field("Angle_PlayerProgress", Angle_PlayerProgress);
    f.Field("AvoidanceCurve", AvoidanceCurve);
    f.Field("BestOptionToTargetMaxDistanceByBallProgressCurve",
            BestOptionToTargetMaxDistanceByBallProgressCurve);
    f.Field("BestOptionToTargetGKAddition", BestOptionToTargetGKAddition);
    f.Field("CrossingBehindDistanceByFieldProgress", CrossingBehindDistanceByFieldProgress);
    f.Field("PassingAngleCurve", PassingAngleCurve);
    f.Field("PassingPlayerVelocityModifier", PassingPlayerVelocityModifier);
    f.Field("PassingDistancePlayerVelocityModifier", PassingDistancePlayerVelocityModifier);
    f.Field("PassingBackwardMaxDistance", PassingBackwardMaxDistance);
    f.Field("PassingOptionPriorityPower", PassingOptionPriorityPower);
    f.Field("PassingOptionDistanceToPriority", PassingOptionDistanceToPriority);
    f.Field("PassingCrossPriority", PassingCrossPriority);
    f.Field("MinimumPassDistance", MinimumPassDistance);
    f.Field("PassingFieldBoundCheck", PassingFieldBoundCheck);
    f.Field("PassingMiddlePriority", PassingMiddlePriority);
    f.Field("XPowerPow", XPowerPow);
    f.Field("ThroughtPassOptions", ThroughtPassOptions);
    f.Field("CanSeeSecureAngleModifierByBallProgressCurve", CanSeeSecureAngleModifierByBallProgressCurve);
    f.Field("CanSeeSecureAngleBetweenPasserAndThread", CanSeeSecureAngleBetweenPasserAndThread);
    f.Field("CanSeePredictPositionVelocityMod", CanSeePredictPositionVelocityMod);
    f.Field("CanSeeThreadDistanceAdditionByBallProgress", CanSeeThreadDistanceAdditionByBallProgress);
    f.Field("CanSeeAngleModByDistanceCurve", CanSeeAngleModByDistanceCurve);
    f.Field("PassingCrossBlockApproveDistanceToTargetByDistance",
            PassingCrossBlockApproveDistanceToTargetByDistance);
    f.Field("PassingCrossBlockApproveDistanceToPasserByDistance",
            PassingCrossBlockApproveDistanceToPasserByDistance);
    f.Field("AgileToDirectionWhenHoldingBallModifier", AgileToDirectionWhenHoldingBallModifier);
    f.Field("AgileToDirectionAngleDifferencyHardness", AgileToDirectionAngleDifferencyHardness);
    f.Field("AgileToDirectionMoveSpeedHardness", AgileToDirectionMoveSpeedHardness);
    // Entries of this list and the next are told apart by position alone, so reordering them in
    // the asset swaps their meaning.
    f.Field("RunningForwardCurves", RunningForwardCurves);
    f.Field("JoinTheAttackCurves", JoinTheAttackCurves);
    f.Field("BallChasingChaserToBallDistanceAdditionCurve", BallChasingChaserToBallDistanceAdditionCurve);
    f.Field("BallChasingDistanceGKAddition", BallChasingDistanceGKAddition);
    f.Field("PassPowerCrossMod", PassPowerCrossMod);
    f.Field("CurvedBallHitPositionVectorModifier", CurvedBallHitPositionVectorModifier);
    f.Field("CurvedBallHitDirectionLerper", CurvedBallHitDirectionLerper);
    f.Field("ShootingBlockAngle", ShootingBlockAngle);
    f.Field("MinimumDistanceToTeammates", MinimumDistanceToTeammates);
    f.Field("RunForwardLerpSpeed", RunForwardLerpSpeed);
    f.Field("RunForwardLerpCurve", RunForwardLerpCurve);
    f.Field("RunForwardAngleLerpMod", RunForwardAngleLerpMod);
    f.Field("BallMagnetRadius", BallMagnetRadius);
    f.Field("BallMagnetPower", BallMagnetPower);
}

float EngineSettings::LongBallSkillPercentageAtDistance(float distance) const {
    const float span = LongBallSkillActivationDistanceMax - LongBallSkillActivationDistanceMin;
    // The negated test also catches a NaN span, which `span <= 0.0f` would let through. Equal
    // limits would otherwise lead to a division by zero below.
    if (!(span > 0.0f)) {
        return 0.0f;
    }
    // Clamping before dividing keeps the result within 0 and 1. With the default limits of 15 and
    // 25 the span is 10: 12 m gives 0, 18 m gives 3 / 10 = 0.3, and 40 m gives 1.
    return Engine::Clamp(distance - LongBallSkillActivationDistanceMin, 0.0f, span) / span;
}

bool EngineSettings::ShootRoll(float angle, float distance, float toleranceMod) const {
    // Distance acts twice: as a direct factor, and by scaling the angle before the divider curve
    // is read. If the distance factor is 1.2, the base 25, `toleranceMod` 1 and the divider 1.5,
    // the threshold is 1.2 × 25 / 1.5 = 20, about a 20 percent chance.
    const float tolerance =
        AI_ShootToleranceDistanceCurveMod.Evaluate(distance) * (AI_ShootTolerance * toleranceMod) /
        AI_ShootToleranceDividerAngleCurveMod.Evaluate(angle * AI_DistanceToAngleCurveMod.Evaluate(distance));
    // The threshold isn't clamped: above 100 the roll succeeds whatever is drawn, and at 0 or
    // below it fails, because the comparison is strict. The draw is made even then, so each call
    // advances the random sequence.
    return Engine::Random::Range(0.0f, 100.0f) < tolerance;
}

} // namespace Halvex::MatchEngine::EngineOptions
