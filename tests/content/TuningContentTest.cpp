/*
 * Checks the shipped tuning assets as data: that they load, that their curves have keys, and that
 * the values keep the limits the match code relies on. Each test fetches what it needs through
 * Load, which turns a missing asset into an exception, and then samples curves or walks lists.
 * What the tests share is the current instance kept behind each asset type, and Load drops it
 * before asking for it again. Many checks sit in loops over tables, with a name or trace text
 * attached so that a failure tells which entry broke.
 */
#include "engine/core/EnumNames.h"
#include "engine/core/KeyframeCurve.h"
#include "framework/data/Positions.h"
#include "framework/engineoptions/EngineOptions_BallDropPrediction.h"
#include "framework/engineoptions/EngineOptions_BallDropPredictionForCrosses.h"
#include "framework/engineoptions/EngineOptions_BallHitAnimations.h"
#include "framework/engineoptions/EngineOptions_CrossBallSettings.h"
#include "framework/engineoptions/EngineOptions_ShootingSettings.h"
#include "framework/engineoptions/EngineSettings.h"
#include "framework/engineoptions/GKSettings.h"
#include "framework/engineoptions/PlayerSkillCurves.h"
#include "tests/content/ContentFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Halvex::MatchEngine::EngineOptions;
using Halvex::MatchEngine::Players::PlayerAnimatorVariable;

// Fetches the asset of type T afresh. T must offer static ForgetCurrentForTests, Current and
// ObjectName. The caller gets a reference to an object it does not own.
template <class T> const T& Load() {
    // Comes before Current, so that the lookup does not start from what an earlier test left
    // behind.
    T::ForgetCurrentForTests();
    const T* asset = T::Current();
    if (asset == nullptr) {
        // Throws rather than using ASSERT, because a fatal gtest assertion may only stand in a
        // function returning void. In the first test EXPECT_NO_THROW catches this; elsewhere it
        // ends the test as a failure that names the asset.
        throw std::runtime_error("Singletons/" + T::ObjectName() + " did not load");
    }
    return *asset;
}

// Adds nothing to the base. gtest builds a new fixture object for each test, so nothing passes
// between tests through its members.
class TuningContent : public Halvex::Tests::ContentFixture {};

// Loads the eight asset types one after the other. EXPECT does not stop the test, so one broken
// asset does not hide the result for the rest.
TEST_F(TuningContent, EveryTuningAssetLoadsWithoutAWord) {
    EXPECT_NO_THROW(Load<EngineSettings>());
    EXPECT_NO_THROW(Load<GKSettings>());
    EXPECT_NO_THROW(Load<PlayerSkillCurves>());
    EXPECT_NO_THROW(Load<EngineOptions_BallDropPrediction>());
    EXPECT_NO_THROW(Load<EngineOptions_BallDropPredictionForCrosses>());
    EXPECT_NO_THROW(Load<EngineOptions_BallHitAnimations>());
    EXPECT_NO_THROW(Load<EngineOptions_CrossBallSettings>());
    EXPECT_NO_THROW(Load<EngineOptions_ShootingSettings>());
    // Stands last, because a check made before the loads could not cover what they log.
    ExpectQuietLog();
}

// Gathers the single curves into one table, then handles the two lists of curves apart, since
// those also need a minimum length.
TEST_F(TuningContent, EveryCurveHasKeys) {
    const EngineSettings& s = Load<EngineSettings>();
    const GKSettings& gk = Load<GKSettings>();
    const PlayerSkillCurves& skills = Load<PlayerSkillCurves>();
    // Pairs a printable name with a pointer to each curve, so the curves must outlive the table. A
    // curve left out of this table is not checked by the loop below.
    const std::vector<std::pair<const char*, const Engine::KeyframeCurve*>> curves = {
        {"BallControlDifficultyCurveByImpactPulseCurve", &s.BallControlDifficultyCurveByImpactPulseCurve},
        {"BallControlHeightMultiplierCurve", &s.BallControlHeightMultiplierCurve},
        {"PassPowerReceiverSpeedCurve", &s.PassPowerReceiverSpeedCurve},
        {"passHeightDistanceCurve", &s.passHeightDistanceCurve},
        {"crossHeightDistanceCurve", &s.crossHeightDistanceCurve},
        {"AI_ShootToleranceDistanceCurveMod", &s.AI_ShootToleranceDistanceCurveMod},
        {"AI_ShootToleranceDividerAngleCurveMod", &s.AI_ShootToleranceDividerAngleCurveMod},
        {"AI_DistanceToAngleCurveMod", &s.AI_DistanceToAngleCurveMod},
        {"ShootPowerByDistanceCurve", &s.ShootPowerByDistanceCurve},
        {"ShootPowerBySkillCurve", &s.ShootPowerBySkillCurve},
        {"ShootErrorRemoveByDistance", &s.ShootErrorRemoveByDistance},
        {"ShootHeightByBallHeightCurve", &s.ShootHeightByBallHeightCurve},
        {"PassPowerDistanceCurve", &s.PassPowerDistanceCurve},
        {"DirectionErrorModByVelocityCurve", &s.DirectionErrorModByVelocityCurve},
        {"DirectionErrorSkillModCurve", &s.DirectionErrorSkillModCurve},
        {"CrossTargetAdditionNormalByDistance", &s.CrossTargetAdditionNormalByDistance},
        {"PassPowerByPassAngleCurve", &s.PassPowerByPassAngleCurve},
        {"PassPowerByAngledPassDistanceCurve", &s.PassPowerByAngledPassDistanceCurve},
        {"Angle_PlayerProgress", &s.Angle_PlayerProgress},
        {"AvoidanceCurve", &s.AvoidanceCurve},
        {"BestOptionToTargetMaxDistanceByBallProgressCurve",
         &s.BestOptionToTargetMaxDistanceByBallProgressCurve},
        {"CrossingBehindDistanceByFieldProgress", &s.CrossingBehindDistanceByFieldProgress},
        {"PassingAngleCurve", &s.PassingAngleCurve},
        {"CanSeeSecureAngleModifierByBallProgressCurve", &s.CanSeeSecureAngleModifierByBallProgressCurve},
        {"CanSeeThreadDistanceAdditionByBallProgress", &s.CanSeeThreadDistanceAdditionByBallProgress},
        {"CanSeeAngleModByDistanceCurve", &s.CanSeeAngleModByDistanceCurve},
        {"PassingCrossBlockApproveDistanceToTargetByDistance",
         &s.PassingCrossBlockApproveDistanceToTargetByDistance},
        {"PassingCrossBlockApproveDistanceToPasserByDistance",
         &s.PassingCrossBlockApproveDistanceToPasserByDistance},
        {"AgileToDirectionAngleDifferencyHardness", &s.AgileToDirectionAngleDifferencyHardness},
        {"AgileToDirectionMoveSpeedHardness", &s.AgileToDirectionMoveSpeedHardness},
        {"BallChasingChaserToBallDistanceAdditionCurve", &s.BallChasingChaserToBallDistanceAdditionCurve},
        {"RunForwardLerpCurve", &s.RunForwardLerpCurve},
        {"shieldSideLengthCurve", &gk.shieldSideLengthCurve},
        {"shieldForwardRadiusCurve", &gk.shieldForwardRadiusCurve},
        {"shieldSideByForwardCurve", &gk.shieldSideByForwardCurve},
        {"SpeedCurve", &skills.SpeedCurve},
        {"PassingCurve", &skills.PassingCurve},
        {"ShootingCurve", &skills.ShootingCurve},
        {"DribbleSpeedCurve", &skills.DribbleSpeedCurve},
        {"AgilityCurve", &skills.AgilityCurve},
        {"StrengthCurve", &skills.StrengthCurve},
        {"TacklingCurve", &skills.TacklingCurve},
        {"PositioningCurve", &skills.PositioningCurve},
        {"ReactionCurve", &skills.ReactionCurve},
        {"BallControlCurve", &skills.BallControlCurve},
        {"JumpingCurve", &skills.JumpingCurve},
        {"BallPrediction_Angle_Effect_DistanceCurve",
         &Load<EngineOptions_BallDropPrediction>().BallPrediction_Angle_Effect_DistanceCurve},
        {"RelaxationToVelocityCurve", &Load<EngineOptions_BallDropPrediction>().RelaxationToVelocityCurve},
        {"distanceSubtractor", &Load<EngineOptions_CrossBallSettings>().distanceSubtractor},
        {"shootPowerModByAngleFree", &Load<EngineOptions_ShootingSettings>().shootPowerModByAngleFree},
    };
    for (const auto& [name, curve] : curves) {
        EXPECT_FALSE(curve->Empty()) << name;
    }
    // The sizes are asserted before the loops: an empty list would otherwise pass them with
    // nothing checked. Longer lists are allowed.
    ASSERT_GE(s.RunningForwardCurves.size(), 3u) << "EarlyToGoal, Wingman, MostlyStraight";
    ASSERT_GE(s.JoinTheAttackCurves.size(), 2u) << "GoalFocused, KeepX";
    for (const auto& curve : s.RunningForwardCurves) {
        EXPECT_FALSE(curve.Empty());
    }
    for (const auto& curve : s.JoinTheAttackCurves) {
        EXPECT_FALSE(curve.Empty());
    }
}

// The direction a curve must keep. Level stretches are allowed in both, as long as the two ends
// differ.
enum class Trend { Rises, Falls };

// One expectation on one curve. The curve is borrowed from a loaded asset, and `what` becomes the
// trace text of a failure.
struct TrendCase {
    const char* what;
    const Engine::KeyframeCurve* curve;
    // The range to walk, in the curve's own input units, with both ends included. `from` must be
    // below `to`, or the walk runs backwards and the trend is read the wrong way round.
    float from;
    float to;
    Trend trend;
};

// Walks each curve in small steps and compares neighbouring samples, so a dip in the middle fails
// even when the ends are in the right order. Stricter limits on single curves follow after the
// table.
TEST_F(TuningContent, CurvesRiseAndFallTheWayTheirReadersNeed) {
    const EngineSettings& s = Load<EngineSettings>();
    const GKSettings& gk = Load<GKSettings>();
    const PlayerSkillCurves& skills = Load<PlayerSkillCurves>();
    const TrendCase cases[] = {
        {"a faster ball is harder to control", &s.BallControlDifficultyCurveByImpactPulseCurve, 0, 30,
         Trend::Rises},
        {"a higher ball is harder to control", &s.BallControlHeightMultiplierCurve, 0, 3, Trend::Rises},
        {"long crosses fly higher", &s.crossHeightDistanceCurve, 15, 70, Trend::Rises},
        {"the computer shoots less from far", &s.AI_ShootToleranceDistanceCurveMod, 0, 40, Trend::Falls},
        {"a wide angle divides the shot chance more", &s.AI_ShootToleranceDividerAngleCurveMod, 0, 180,
         Trend::Rises},
        {"far shots are hit harder", &s.ShootPowerByDistanceCurve, 0, 40, Trend::Rises},
        {"better shooters hit harder", &s.ShootPowerBySkillCurve, 0, 1, Trend::Rises},
        {"the aim error stays on far shots", &s.ShootErrorRemoveByDistance, 0, 30, Trend::Falls},
        {"better players err less", &s.DirectionErrorSkillModCurve, 0, 1, Trend::Falls},
        {"long balls aim further beyond the target", &s.CrossTargetAdditionNormalByDistance, 0, 60,
         Trend::Rises},
        {"closer players push harder", &s.AvoidanceCurve, 0, 1, Trend::Rises},
        {"runs away from the passer get more lead", &s.PassingAngleCurve, 0, 1, Trend::Rises},
        {"passes risk more near the opponent's goal", &s.CanSeeSecureAngleModifierByBallProgressCurve, 0, 1,
         Trend::Falls},
        {"sharper turns are harder", &s.AgileToDirectionAngleDifferencyHardness, 0, 180, Trend::Rises},
        {"faster runners turn slower", &s.AgileToDirectionMoveSpeedHardness, 0, 6, Trend::Rises},
        {"far players count as further from the ball", &s.BallChasingChaserToBallDistanceAdditionCurve, 0, 60,
         Trend::Rises},
        {"the keeper steps out as his side attacks", &gk.shieldForwardRadiusCurve, 0, 1, Trend::Rises},
        {"the keeper follows the ball across", &gk.shieldSideLengthCurve, 0, 1, Trend::Rises},
        {"the keeper's sideways step shrinks as he stands out", &gk.shieldSideByForwardCurve, 0, 1,
         Trend::Falls},
        {"a relaxed chase reads less of the ball's speed",
         &Load<EngineOptions_BallDropPrediction>().RelaxationToVelocityCurve, 0, 30, Trend::Falls},
        {"longer crosses are aimed further beyond their target, against drag",
         &Load<EngineOptions_CrossBallSettings>().distanceSubtractor, 0, 60, Trend::Falls},
        {"a clear shot is hit fully", &Load<EngineOptions_ShootingSettings>().shootPowerModByAngleFree, 0, 45,
         Trend::Rises},
    };
    for (const TrendCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The value at the start is the first one to compare with, which is why the loop begins at
        // 1.
        float previous = c.curve->Evaluate(c.from);
        for (int i = 1; i <= 50; ++i) {
            // Fifty equal steps. For the crosses, from 15 to 70, a step is 1.1: i = 1 gives 16.1,
            // i = 10 gives 26 and i = 50 gives 70.
            const float x = c.from + (c.to - c.from) * static_cast<float>(i) / 50.0f;
            const float y = c.curve->Evaluate(x);
            if (c.trend == Trend::Rises) {
                EXPECT_GE(y, previous) << "at " << x;
            } else {
                EXPECT_LE(y, previous) << "at " << x;
            }
            // Moves the comparison on, so each sample is held against its neighbour and not
            // against the start.
            previous = y;
        }
        // The comparisons above accept equal values, so a constant curve would pass them all; this
        // is what rejects it.
        EXPECT_NE(c.curve->Evaluate(c.from), c.curve->Evaluate(c.to)) << "flat";
    }

    // The shot chance is divided by this curve: it must never reach 0.
    for (float angle = 0; angle <= 180; angle += 1) {
        // Strictly above 0 at each whole degree from 0 to 180, both included.
        EXPECT_GT(s.AI_ShootToleranceDividerAngleCurveMod.Evaluate(angle), 0.0f) << angle;
    }
    // An exact comparison: a tiny push left at 0 fails too. As the curve was also found to rise
    // from 0 to 1, none of the values sampled there is negative.
    EXPECT_EQ(0.0f, s.AvoidanceCurve.Evaluate(0.0f)) << "a player at the avoidance distance pushes nothing";
    // Passes and crosses leave at an angle where the ballistic launch is defined.
    for (float d = 0; d <= 100; d += 1) {
        // Both limits are exclusive: a launch at 90 degrees goes straight up and gains no ground.
        for (const auto* curve : {&s.passHeightDistanceCurve, &s.crossHeightDistanceCurve}) {
            EXPECT_GT(curve->Evaluate(d), 0.0f) << d;
            EXPECT_LT(curve->Evaluate(d), 90.0f) << d;
        }
    }
    // Every skill curve rises from above 0 (a keeper's dive time divides by his jump) to at most 1.
    for (const Engine::KeyframeCurve* curve :
         {&skills.SpeedCurve, &skills.PassingCurve, &skills.ShootingCurve, &skills.DribbleSpeedCurve,
          &skills.AgilityCurve, &skills.StrengthCurve, &skills.TacklingCurve, &skills.PositioningCurve,
          &skills.ReactionCurve, &skills.BallControlCurve, &skills.JumpingCurve}) {
        EXPECT_GT(curve->Evaluate(0.0f), 0.0f);
        EXPECT_LE(curve->Evaluate(1.0f), 1.0f);
        // Compares neighbours 0.01 apart, the last pair being 0.99 and 1. Together with the two
        // end checks this keeps each sampled value above 0 and at most 1.
        for (int i = 1; i <= 100; ++i) {
            EXPECT_GE(curve->Evaluate(i / 100.0f), curve->Evaluate((i - 1) / 100.0f));
        }
    }
}

// Checks each option, switched off or not, but counts only the enabled ones against the room in
// the search.
TEST_F(TuningContent, PassOptionsFitTheSearchSlots) {
    const EngineSettings& s = Load<EngineSettings>();
    int enabled = 0;
    for (const ThroughtPassOption& option : s.ThroughtPassOptions) {
        SCOPED_TRACE(option.Name);
        EXPECT_FALSE(option.Name.empty());
        EXPECT_FALSE(option.PassTypes.empty());
        for (float share :
             {option.ToTargetGoalNetOnXAxis, option.ToTargetGoalNetOnZAxis, option.ToAttackMultiplier}) {
            EXPECT_GE(share, 0.0f);
            EXPECT_LE(share, 1.0f);
        }
        // Disabled options take no slot: 16 options with 3 disabled count as 13 and fit, while 15
        // enabled ones fail.
        enabled += option.IsEnabled ? 1 : 0;
    }
    // Also catches an empty option list, for which the loop above checks nothing.
    EXPECT_GE(enabled, 1);
    EXPECT_LE(enabled, 14) << "the search has room for 14 points per receiver";
    EXPECT_TRUE(s.IsDirectionErrorEnabled);
}

// The lists hold variable names as plain strings, so a misspelt one still compiles; parsing each
// name here brings it to light.
TEST_F(TuningContent, AnimationListsNameAnimatorVariablesAndEveryKickMayPlay) {
    const EngineOptions_BallHitAnimations& a = Load<EngineOptions_BallHitAnimations>();
    for (const auto* list : {&a.BlockBehavioursWhenThisClipsAreaPlaying, &a.BallHitActionBlockers}) {
        for (const std::string& name : *list) {
            // Only receives the parsed value. The test asks whether the name parses, not which
            // variable it gives.
            PlayerAnimatorVariable variable{};
            EXPECT_TRUE(Engine::TryParseEnum(name, variable)) << name;
        }
    }
    using enum PlayerAnimatorVariable;
    // Eight kinds of kick, each in a right and a left form, sixteen in all. A new kick variable
    // has to be added here by hand to be covered.
    for (PlayerAnimatorVariable kick :
         {Pass_R, LongBall_R, Shoot_R, Shoot_L, Header_R, Volley_R, GroundHeader_R, Throw_R, GKDegage_R,
          Pass_L, LongBall_L, Header_L, GroundHeader_L, Volley_L, Throw_L, GKDegage_L}) {
        EXPECT_TRUE(a.AnimSettings.Find(kick)) << Engine::EnumName(kick);
    }
    // Together these two lines demand a strict order: ground header limit, volley start, volley
    // end. The volley range is therefore not empty and begins above the ground header limit.
    EXPECT_LT(a.BALL_HEIGHT_GROUND_HEADER_UNTIL, a.BALL_HEIGHT_VOLLEY_START);
    EXPECT_LT(a.BALL_HEIGHT_VOLLEY_START, a.BALL_HEIGHT_VOLLEY_END);
}

} // namespace
