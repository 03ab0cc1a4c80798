/*
 * Pins the arithmetic that turns a team's tactical settings into player positions and decisions.
 * The tests start with the choice of a preset from the two nested tables, go on to the formal spot
 * spread by position, and then to the full target, where slider, halfway, ball, width and marking
 * pulls are switched on separately or in small groups. The last two parts read the same settings
 * through a GameTeam and through JSON files. Most expected values are worked out by hand on a
 * pitch of 100 by 60 metres. The loading tests redirect the global resource root and must put it
 * back.
 */
#include "match/tactics/TeamTactics.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/KeyframeCurve.h"
#include "framework/fieldpositions/FieldPositionTables.h"
#include "match/GameTeam.h"
#include "match/MatchTeam.h"
#include "match/tactics/BehaviourPreset.h"
#include "match/tactics/ManagerTactics.h"
#include "match/tactics/SideTactics.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace Halvex::Tests {
namespace {

using Data::Positions;
using Engine::KeyframeCurve;
using Engine::Vector3;
using MatchEngine::FieldPositions::FieldPosition;
using MatchEngine::FieldPositions::FormalPositioning;
using MatchEngine::Tactics::BehaviourPreset;
using MatchEngine::Tactics::ManagerTactics;
using MatchEngine::Tactics::TacticalGoal;
using MatchEngine::Tactics::TacticalMarkingTarget;
using MatchEngine::Tactics::TacticPreset;
using MatchEngine::Tactics::TacticPresetTypes;
using MatchEngine::Tactics::TeamBehaviour;
using MatchEngine::Tactics::TeamTactics;

// The curve has a single key at 0, and the tests rely on it giving the same value wherever it is
// read. This takes the read position out of the sum when only the value matters.
KeyframeCurve Constant(float value) {
    return KeyframeCurve::FromPoints({{0.0f, value}});
}

FieldPosition Row(Positions position, float horizontal, float vertical) {
    FieldPosition row(position);
    row.HorizontalPlacement = horizontal;
    row.VerticalPlacement = vertical;
    return row;
}

// The slider serves as a tag here: the lookup test gives each preset a different value and can
// tell from it which entry came back.
BehaviourPreset Marked(float slider) {
    BehaviourPreset preset;
    preset.DefenceAttackSlider = slider;
    return preset;
}

// Entries keep the order of the list. That order matters to callers, because a lookup that misses
// falls back to the first entry.
TacticPreset PresetOf(std::initializer_list<std::pair<TeamBehaviour, BehaviourPreset>> behaviours) {
    TacticPreset preset;
    for (const auto& [behaviour, values] : behaviours) {
        preset.behaviours.Entries.push_back({behaviour, values});
    }
    return preset;
}

// ---- preset lookup -------------------------------------------------------------------------

TEST(TacticSettings, LookupByPresetTypeAndTeamBehaviourFallsBackToEachTablesFirstEntry) {
    TeamTactics tactics;
    tactics.managerTactics = std::make_shared<ManagerTactics>();
    // Both presets have an Attacking entry with different sliders, so a lookup that mixed up the
    // outer keys would show. Offensive has no Defending entry and Defensive has no BallChasing
    // entry, which leaves room for the misses below.
    tactics.managerTactics->Presets.Entries = {
        {TacticPresetTypes::Defensive,
         PresetOf({{TeamBehaviour::Defending, Marked(0.1f)}, {TeamBehaviour::Attacking, Marked(0.2f)}})},
        {TacticPresetTypes::Offensive,
         PresetOf({{TeamBehaviour::Attacking, Marked(0.8f)}, {TeamBehaviour::BallChasing, Marked(0.9f)}})},
    };
    struct Case {
        const char* what;
        TacticPresetTypes preset;
        TeamBehaviour behaviour;
        float slider;
    };
    // The two fallbacks are independent. With ParameterCount the outer lookup misses and takes
    // Defensive, but Attacking is still searched for inside it and gives 0.2, not the 0.1 of its
    // first entry. OpponentThrowIn misses only in the inner table, so Offensive stays chosen and
    // its first entry gives 0.8.
    const Case cases[] = {
        {"both keys found", TacticPresetTypes::Offensive, TeamBehaviour::BallChasing, 0.9f},
        {"the other preset", TacticPresetTypes::Defensive, TeamBehaviour::Attacking, 0.2f},
        {"a behaviour the preset lacks plays its first", TacticPresetTypes::Offensive,
         TeamBehaviour::OpponentThrowIn, 0.8f},
        {"no preset chosen yet plays the first preset", TacticPresetTypes::ParameterCount,
         TeamBehaviour::Attacking, 0.2f},
        {"a preset the table lacks plays the first", TacticPresetTypes::Balanced, TeamBehaviour::Defending,
         0.1f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.slider, tactics.GetTacticSettings(c.preset, c.behaviour).DefenceAttackSlider)
            << c.what;
    }

    TeamTactics withoutPresets;
    // Falling back needs at least a first entry. With no ManagerTactics attached there is nothing
    // to return a reference to, so the lookup throws instead of making up a preset.
    EXPECT_THROW(static_cast<void>(
                     withoutPresets.GetTacticSettings(TacticPresetTypes::Balanced, TeamBehaviour::Defending)),
                 std::logic_error);
}

TEST(TacticSettings, TheChaserCountRoundsTheCurveHalfToEven) {
    struct Case {
        float curveValue;
        int expected;
    };
    // The ties tell the rounding modes apart: rounding halves upwards would give 1 for 0.5 and 3
    // for 2.5, while half to even gives 0 and 2. The value -0.6 becomes -1, so the count is not
    // held at zero.
    const Case cases[] = {{0.5f, 0}, {1.4f, 1}, {1.5f, 2}, {2.5f, 2}, {2.6f, 3}, {-0.6f, -1}};
    for (const Case& c : cases) {
        BehaviourPreset preset;
        preset.howManyPlayersWillChaseTheBall = Constant(c.curveValue);
        EXPECT_EQ(c.expected, preset.HowManyPlayersWillChaseTheBall(0.3f)) << c.curveValue;
    }
    BehaviourPreset byProgress;
    // The argument is the place where the curve is read: 0.2 gives 1.4, which rounds to 1, and 0.9
    // gives 2.8, which rounds to 3.
    byProgress.howManyPlayersWillChaseTheBall = KeyframeCurve::Linear({{0.0f, 1.0f}, {1.0f, 3.0f}});
    EXPECT_EQ(1, byProgress.HowManyPlayersWillChaseTheBall(0.2f));
    EXPECT_EQ(3, byProgress.HowManyPlayersWillChaseTheBall(0.9f));
}

TEST(TacticSettings, PassAndRunAt20WithModifier1IsTrueExactlyForRolls21To99) {
    // passAndRunChance is left at its default, from which the threshold of 20 comes. The roll is
    // passed in, so no random source is involved and all hundred values can be tried.
    TeamTactics tactics;
    tactics.passAndRunChanceModifierByBallProgress = Constant(1.0f);
    int trueRolls = 0;
    for (int roll = 0; roll < 100; ++roll) {
        trueRolls += tactics.RollPassAndRunChance(0.5f, roll) ? 1 : 0;
    }
    // A roll must be strictly greater than chance times modifier. With a threshold of 20, the
    // rolls 21 to 99 pass, which makes 79 and not 80; a larger chance therefore makes success
    // rarer.
    EXPECT_EQ(79, trueRolls);
    EXPECT_FALSE(tactics.RollPassAndRunChance(0.5f, 20));
    EXPECT_TRUE(tactics.RollPassAndRunChance(0.5f, 21));

    // The modifier is read at the ball progress: 0 x 20 at the own line, 4 x 20 at the far one.
    tactics.passAndRunChanceModifierByBallProgress = KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 4.0f}});
    // Even a threshold of 0 rejects one roll, the 0 itself, because equality does not pass.
    EXPECT_FALSE(tactics.RollPassAndRunChance(0.0f, 0));
    EXPECT_TRUE(tactics.RollPassAndRunChance(0.0f, 1));
    EXPECT_FALSE(tactics.RollPassAndRunChance(1.0f, 80));
    EXPECT_TRUE(tactics.RollPassAndRunChance(1.0f, 81));
}

// ---- the spread formal spot --------------------------------------------------------------

TEST(FormalSpot, DispersionFollowsTheBasePositionAndTheAdditionsUseTheUnchangedDepth) {
    FormalPositioning table;
    // Starting from an empty list makes sure that each lookup finds a row of this test and that
    // the missing position at the end really is missing.
    table.FieldPositions.clear();
    // These rows share one placement, so differences between their results can only come from the
    // treatment of the position.
    for (Positions p : {Positions::GK, Positions::RB, Positions::CB_L, Positions::DMF, Positions::CM_R,
                        Positions::LMF, Positions::AMF_L, Positions::LW, Positions::ST_R}) {
        table.FieldPositions.push_back(Row(p, 0.2f, 0.4f));
    }
    table.FieldPositions.push_back(Row(Positions::RW, 0.9f, 0.4f));

    TeamTactics tactics;
    tactics.verticalDispersion = 0.5f;
    // The three widths differ so that the expected values show which one a position uses. DMF
    // moves by 0.3, the mean of defence and midfield, and AMF_L by 0.6, the mean of midfield and
    // attack.
    tactics.defenseHorizontalDispersion = 0.2f;
    tactics.midfieldHorizontalDispersion = 0.4f;
    tactics.attackHorizontalDispersion = 0.8f;
    // The additions scale the 0.6 of depth left before dispersion. RB gains 0.6 x 0.1 = 0.06;
    // taking the 0.3 left after dispersion would give only 0.03.
    tactics.fullBacksPositioningAddition = 0.1f;
    tactics.wingPositioningAddition = 0.2f;

    // V' = 0.4 + 0.6 x 0.5 = 0.7, plus 0.6 x the addition; H' = 0.2 + (0.2 - 0.5) x d.
    struct Case {
        Positions position;
        float horizontal;
        float vertical;
    };
    const Case cases[] = {
        {Positions::GK, 0.2f - 0.3f * 0.5f, 0.7f},
        {Positions::RB, 0.2f - 0.3f * 0.2f, 0.7f + 0.06f},
        {Positions::CB_L, 0.2f - 0.3f * 0.2f, 0.7f},
        {Positions::DMF, 0.2f - 0.3f * 0.3f, 0.7f},
        {Positions::CM_R, 0.2f - 0.3f * 0.4f, 0.7f},
        {Positions::LMF, 0.2f - 0.3f * 0.4f, 0.7f + 0.12f},
        {Positions::AMF_L, 0.2f - 0.3f * 0.6f, 0.7f},
        {Positions::LW, 0.0f, 0.7f + 0.12f}, // 0.2 - 0.24 clamps to the touchline
        {Positions::ST_R, 0.0f, 0.7f},
        {Positions::RW, 1.0f, 0.7f + 0.12f}, // 0.9 + 0.32 clamps to the far touchline
    };
    // The returned row must still carry the position asked for, since only its placements are
    // recalculated.
    for (const Case& c : cases) {
        const FieldPosition spot = tactics.GetPosition(table, c.position);
        EXPECT_EQ(c.position, spot.Position);
        EXPECT_NEAR(c.horizontal, spot.HorizontalPlacement, 1e-5f) << Engine::FlagsToString(c.position);
        EXPECT_NEAR(c.vertical, spot.VerticalPlacement, 1e-5f) << Engine::FlagsToString(c.position);
    }
    // The position has to match a row exactly: the CB_L row does not stand in for CB. Unlike the
    // preset lookup, this one has no first-entry fallback and throws.
    EXPECT_THROW(static_cast<void>(tactics.GetPosition(table, Positions::CB)), std::out_of_range);
}

// ---- the tactical target -------------------------------------------------------------------

class TacticalTarget : public ::testing::Test {
protected:
    // Builds a setting in which the target equals the formal spot, so that a test can turn on one
    // pull and read its effect directly. CM then stands at (40, 0, 30) and RMF at (40, 0, 6).
    TacticalTarget() {
        table.FieldPositions = {Row(Positions::CM, 0.5f, 0.4f), Row(Positions::RMF, 0.1f, 0.4f)};
        // With no dispersion, the placements of the table reach the target unchanged and the sums
        // below can start from round numbers.
        tactics.verticalDispersion = 0.0f;
        tactics.midfieldHorizontalDispersion = 0.0f;
        // A power of 1 leaves the slider's shift unscaled until a test replaces this curve.
        tactics.sliderPowerCurveByDistanceToTarget = Constant(1.0f);
        tactics.managerTactics = std::make_shared<ManagerTactics>();
        // One preset with one behaviour is enough, because Target asks for exactly this pair.
        // preset() relies on both entries existing, so they have to be made before its first use.
        tactics.managerTactics->Presets.Entries = {{TacticPresetTypes::Balanced, TacticPreset{}}};
        tactics.managerTactics->Presets.Entries[0].Val.behaviours.Entries = {{TeamBehaviour::Defending, {}}};
        // A neutral preset: every pull switched off.
        preset().DefenceAttackSlider = 0.5f;
        preset().VerticalSuppress = 0.0f;
        preset().HorizontalSuppress = 0.0f;
        preset().StayCloseToBallVertically = 0.0f;
    }
    // Returns a reference into the table that GetFieldPosition reads, so a change made through it
    // counts from the next Target call. Settings stay changed within a test, and later steps build
    // on earlier ones unless they set them back.
    BehaviourPreset& preset() {
        return tactics.managerTactics->Presets.Entries[0].Val.behaviours.Entries[0].Val;
    }
    // Fixes the inputs that these tests do not vary: ball progress 0.5, width 60 and no debug
    // logging. X is the pitch length as an integer, which matters for the halfway pull.
    Vector3 Target(Positions position = Positions::CM, int X = 100,
                   const Vector3& ball = {50.0f, 0.0f, 30.0f}, const TacticalMarkingTarget* marking = nullptr,
                   const TacticalGoal& goal = HOME_GOAL) {
        return tactics.GetFieldPosition(table, position, TacticPresetTypes::Balanced,
                                        TeamBehaviour::Defending, 0.5f, X, 60, ball, marking, goal, false);
    }

    // Each goal is its middle point followed by a direction into the pitch. The direction tells
    // which way is forward, so the away goal at x = 100 points towards smaller x.
    static constexpr TacticalGoal HOME_GOAL{{0.0f, 0.0f, 30.0f}, {1.0f, 0.0f, 0.0f}};
    static constexpr TacticalGoal AWAY_GOAL{{100.0f, 0.0f, 30.0f}, {-1.0f, 0.0f, 0.0f}};
    FormalPositioning table;
    TeamTactics tactics;
};

// Compares each axis separately, so a failure shows which coordinate is off as well as the step
// named by the label.
void ExpectNear(const Vector3& expected, const Vector3& actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
}

TEST_F(TacticalTarget, TheSliderMovesUpByTheWayToTheFarEndAndBackByTheWayFromTheOwnLine) {
    ExpectNear({40.0f, 0.0f, 30.0f}, Target(), "neutral slider: the formal spot");

    // Up: (0.4 x 0.5 + 0.5) x (1 - 0.5) x 60 m to go = 21.
    preset().DefenceAttackSlider = 1.0f;
    // The formal spot at 40 plus the 21 metres gives 61. The shift up scales with the 60 metres
    // still ahead, so it is smaller than the shift back below.
    ExpectNear({61.0f, 0.0f, 30.0f}, Target(), "slider 1");
    // Back: ((1 - 0.4) x 0.5 + 0.5) x (0.5 - 0) x 2 x 40 m from the own line = 32.
    preset().DefenceAttackSlider = 0.0f;
    ExpectNear({8.0f, 0.0f, 30.0f}, Target(), "slider 0");
    // The addition by ball progress is clamped with the slider: 0 + 2 counts as 1.
    preset().DefenceAttackSliderAddByBallProgress = Constant(2.0f);
    ExpectNear({61.0f, 0.0f, 30.0f}, Target(), "slider clamped to 1");

    // The side defending the goal at x = 100 mirrors all of it.
    preset().DefenceAttackSliderAddByBallProgress = Constant(0.0f);
    preset().DefenceAttackSlider = 1.0f;
    // Mirroring turns x into 100 - x: 61 becomes 39 here, and the 8 of slider 0 becomes 92 below.
    // The formal spot itself moves from 40 to 60.
    ExpectNear({39.0f, 0.0f, 30.0f}, Target(Positions::CM, 100, {50.0f, 0.0f, 30.0f}, nullptr, AWAY_GOAL),
               "mirrored slider 1");
    // This step needs the addition to be back at 0. With the earlier value of 2 the slider would
    // be clamped to 1 again and the result would stay at 39.
    preset().DefenceAttackSlider = 0.0f;
    ExpectNear({92.0f, 0.0f, 30.0f}, Target(Positions::CM, 100, {50.0f, 0.0f, 30.0f}, nullptr, AWAY_GOAL),
               "mirrored slider 0");
}

TEST_F(TacticalTarget, TheSliderPowerIsReadAtTheShareOfThePitchAlreadyCovered) {
    // A straight line from 0 to 1 returns the place where it is read, so the size of the shift
    // reveals the argument that was passed to the curve.
    tactics.sliderPowerCurveByDistanceToTarget = KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    preset().DefenceAttackSlider = 1.0f;
    // 60 m to go: power(1 - 0.6) = 0.4, so 0.7 x 0.5 x 60 x 0.4 = 8.4.
    ExpectNear({48.4f, 0.0f, 30.0f}, Target(), "power at 0.4");
}

TEST_F(TacticalTarget, TheHalfwayPullUsesWholeMetres) {
    // Full suppression puts the player on the halfway line itself, so the result shows the line's
    // x directly. Floating-point division would place it at 50.5 for a length of 101.
    preset().VerticalSuppress = 1.0f;
    EXPECT_NEAR(50.0f, Target(Positions::CM, 101).x, 1e-4f) << "101 / 2 is 50 on the integer grid";
    preset().VerticalSuppress = 0.5f;
    // Half suppression covers half of the way from 40 to 50.
    EXPECT_NEAR(45.0f, Target(Positions::CM, 100).x, 1e-4f);
}

TEST_F(TacticalTarget, TheBallDrawsDepthHeightAndWidth) {
    // This pull acts on depth alone, while the second one acts on all three axes. That is why x
    // makes two half steps while y and z make one each.
    preset().StayCloseToBallVertically = 0.5f;
    preset().PlayCloseToBallByBallProgressCurve = Constant(0.5f);
    // x: 40 → 60 (half way to 80) → 70; y: half the ball's 2 m; z: half way to 50.
    ExpectNear({70.0f, 1.0f, 40.0f}, Target(Positions::CM, 100, {80.0f, 2.0f, 50.0f}), "drawn by the ball");

    // Without the clamp, a share of 3 would overshoot the ball: 40 + 40 x 3 = 160. The other pull
    // is set to 0 so that only this one is measured.
    preset().StayCloseToBallVertically = 3.0f;
    preset().PlayCloseToBallByBallProgressCurve = Constant(0.0f);
    EXPECT_NEAR(80.0f, Target(Positions::CM, 100, {80.0f, 2.0f, 50.0f}).x, 1e-4f) << "stay close clamps to 1";
}

TEST_F(TacticalTarget, WidthIsPulledToTheMiddleAndByTheForwardAndDefenceCurves) {
    // RMF at 0.1 of the width: z = 6, 24 m from the middle.
    ExpectNear({40.0f, 0.0f, 6.0f}, Target(Positions::RMF), "formal width");
    // Half of the 24 metres to the middle is 12, so z goes from 6 to 18.
    preset().HorizontalSuppress = 0.5f;
    ExpectNear({40.0f, 0.0f, 18.0f}, Target(Positions::RMF), "half way to the middle");

    // The spot at x = 40 is 0.6 of the pitch from the far end: forward(0.4), defence(0.6).
    preset().HorizontalSupressGoingForwardCurve = KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    preset().HorizontalSupressGoingDefenseCurve = KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    preset().HorizontalSupressWhenGoingDefense = 0.5f;
    // 18 + 24 x 0.4 x 1 + 24 x 0.6 x 0.5 = 34.8
    ExpectNear({40.0f, 0.0f, 34.8f}, Target(Positions::RMF), "forward and defence curves");
}

TEST_F(TacticalTarget, AMarkerMovesOntoHisMansGoalSideByTheMarkingShare) {
    tactics.MarkingDistanceByPlayerFieldProgress = Constant(2.0f);
    // The second value is how far the man has come towards our goal. The marking point lies on the
    // line from him to the goal's middle, two metres along it, so his x of 20 gives 18.
    const TacticalMarkingTarget man{{20.0f, 0.0f, 30.0f}, 0.8f};

    preset().MarkOpponentByBallProgress = Constant(0.0f);
    ExpectNear({40.0f, 0.0f, 30.0f}, Target(Positions::CM, 100, {50.0f, 0.0f, 30.0f}, &man), "share 0");
    preset().MarkOpponentByBallProgress = Constant(1.0f);
    ExpectNear({18.0f, 0.0f, 30.0f}, Target(Positions::CM, 100, {50.0f, 0.0f, 30.0f}, &man), "share 1");
    // Unclamped, a share of 4 would carry the marker to 40 + (18 - 40) x 4 = -48, behind the goal.
    preset().MarkOpponentByBallProgress = Constant(4.0f);
    ExpectNear({18.0f, 0.0f, 30.0f}, Target(Positions::CM, 100, {50.0f, 0.0f, 30.0f}, &man), "clamped to 1");

    // Both curves read how far the man still is from our goal (1 - 0.8).
    preset().MarkOpponentByBallProgress = KeyframeCurve::Linear({{0.0f, 1.0f}, {1.0f, 0.0f}});
    // Ball progress is 0.5 in these calls, so a read at that place would give a share of 0.5 and a
    // distance of 5, and the target would be 27.5 instead of 22.4.
    tactics.MarkingDistanceByPlayerFieldProgress = KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 10.0f}});
    // k = 2, M = (18, 0, 30), r = 0.8: 40 + (18 - 40) x 0.8 = 22.4.
    ExpectNear({22.4f, 0.0f, 30.0f}, Target(Positions::CM, 100, {50.0f, 0.0f, 30.0f}, &man), "read at 0.2");

    // A man standing on the goal's middle has no direction to it: the marking point is the man.
    preset().MarkOpponentByBallProgress = Constant(1.0f);
    // A share of 1 takes the target the whole way, so the result is the marking point itself.
    const TacticalMarkingTarget onTheLine{{0.0f, 0.0f, 30.0f}, 1.0f};
    ExpectNear({0.0f, 0.0f, 30.0f}, Target(Positions::CM, 100, {50.0f, 0.0f, 30.0f}, &onTheLine),
               "no direction");
}

TEST_F(TacticalTarget, DebugLogsTheSliderSteps) {
    // The capture has to exist before the call whose log lines it counts.
    Engine::LogCapture capture;
    preset().DefenceAttackSlider = 1.0f;
    // Called directly because Target always passes false for the debug flag.
    static_cast<void>(tactics.GetFieldPosition(table, Positions::CM, TacticPresetTypes::Balanced,
                                               TeamBehaviour::Defending, 0.5f, 100, 60, {50.0f, 0.0f, 30.0f},
                                               nullptr, HOME_GOAL, true));
    // The lines follow the sum for slider 1: 0.7 is the weight, 30 is half of the 60 metres ahead,
    // and their product at power 1 is 21. Each text must be logged once at Info level.
    for (const char* line : {"Distance to start : 40", "Distance to end : 60", "Slider value  : 1",
                             "More : 0.7", "Add: 30", "Result: 21"}) {
        EXPECT_EQ(1, capture.CountContaining(line, Engine::LogLevel::Info)) << line << "\n"
                                                                            << JoinLines(capture);
    }
}

// ---- the side's current preset -----------------------------------------------------------------

class SideTacticsTest : public HeadlessWorld {};

TEST_F(SideTacticsTest, PlayersReadTheirSidesCurrentPresetAndNothingWithoutTactics) {
    // The component starts without a Team. The helpers then answer with neutral values instead of
    // throwing as TeamTactics does, so a player can ask before tactics are attached.
    auto& side = Make("Side").AddComponent<MatchEngine::GameTeam>();
    EXPECT_EQ(nullptr, MatchEngine::Tactics::CurrentTacticSettings(side, TeamBehaviour::Defending));
    EXPECT_EQ(0, MatchEngine::Tactics::HowManyPlayersWillChaseTheBall(side, TeamBehaviour::Defending));
    EXPECT_FALSE(MatchEngine::Tactics::RollPassAndRunChance(side));
    EXPECT_EQ(TacticPresetTypes::ParameterCount, MatchEngine::Tactics::CurrentTacticPreset(side));

    // A Team without TeamTactics is a separate gap in the chain and must give the same empty
    // answer.
    side.Team = std::make_shared<MatchEngine::MatchTeam>();
    EXPECT_EQ(nullptr, MatchEngine::Tactics::CurrentTacticSettings(side, TeamBehaviour::Defending));

    auto tactics = std::make_shared<TeamTactics>();
    tactics->managerTactics = std::make_shared<ManagerTactics>();
    BehaviourPreset twoChasers;
    twoChasers.howManyPlayersWillChaseTheBall = KeyframeCurve::Linear({{0.0f, 1.0f}, {1.0f, 3.0f}});
    BehaviourPreset oneChaser;
    oneChaser.howManyPlayersWillChaseTheBall = Constant(1.0f);
    // The order decides the first check below: ParkTheBus stands first, so its single chaser is
    // used while no preset has been chosen.
    tactics->managerTactics->Presets.Entries = {
        {TacticPresetTypes::ParkTheBus, PresetOf({{TeamBehaviour::Defending, oneChaser}})},
        {TacticPresetTypes::HighPressure, PresetOf({{TeamBehaviour::Defending, twoChasers}})},
    };
    side.Team->TeamTactics = tactics;
    side.BallProgress = 0.5f;

    EXPECT_EQ(1, MatchEngine::Tactics::HowManyPlayersWillChaseTheBall(side, TeamBehaviour::Defending))
        << "no preset chosen yet: the first";
    side.Team->TacticPresetType = TacticPresetTypes::HighPressure;
    // Compares addresses: the helper hands out the entry in the shared table and not a copy.
    EXPECT_EQ(&tactics->managerTactics->Presets.Entries[1].Val.behaviours.Entries[0].Val,
              MatchEngine::Tactics::CurrentTacticSettings(side, TeamBehaviour::Defending));
    // The curve is read at the side's BallProgress: 0.5 gives 2. After the change to 0.9 it gives
    // 2.8, which rounds to 3, so the count follows the side's current value at each call.
    EXPECT_EQ(2, MatchEngine::Tactics::HowManyPlayersWillChaseTheBall(side, TeamBehaviour::Defending));
    side.BallProgress = 0.9f;
    EXPECT_EQ(3, MatchEngine::Tactics::HowManyPlayersWillChaseTheBall(side, TeamBehaviour::Defending));
}

// ---- loading -------------------------------------------------------------------------------------

class TacticsLoading : public HeadlessWorld {
protected:
    // The process id keeps test processes running at the same time out of each other's files. All
    // resource names in this fixture start with T/, the folder made here.
    TacticsLoading() {
        root = std::filesystem::temp_directory_path() / ("halvex_tactics_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "T");
        Engine::ResourceStore::SetRoot(root);
    }
    // The root is global, so it goes back to the default before the folder is removed; otherwise
    // later tests would look for their resources in a deleted directory.
    void TearDown() override {
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        std::filesystem::remove_all(root);
        HeadlessWorld::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a load can ask for it.
    void Write(const std::string& name, const std::string& json) {
        std::ofstream(root / "T" / (name + ".json")) << json;
    }
    std::filesystem::path root;
};

TEST_F(TacticsLoading, TablesWithoutEntriesAndTacticsWithoutPresetsFailToLoad) {
    // The first three bad files each miss a different thing the lookups need: a preset, a
    // behaviour within a preset, or the manager tactics as a whole. Refusing them at load time
    // keeps the first-entry fallback from meeting an empty table.
    Write("Empty", R"({"$type": "ManagerTactics", "Presets": []})");
    Write("NoBehaviours",
          R"({"$type": "ManagerTactics", "Presets": [{"Id": "Balanced", "Val": {"behaviours": []}}]})");
    Write("Good", R"({"$type": "ManagerTactics", "Presets": [{"Id": "Balanced", "Val": {"behaviours": [
        {"Id": "Attacking", "Val": {"DefenceAttackSlider": 0.7, "howManyPlayersWillChaseTheBall": [[0, 2]]}}]}}]})");
    Write("NoManager", R"({"$type": "TeamTactics", "verticalDispersion": 0.1})");
    Write("Tactics",
          R"({"$type": "TeamTactics", "managerTactics": {"$ref": "T/Good"}, "passAndRunChance": 70})");

    // A refused file comes back as a null pointer and not as an exception.
    EXPECT_EQ(nullptr, Engine::ResourceStore::Get<ManagerTactics>("T/Empty"));
    EXPECT_EQ(nullptr, Engine::ResourceStore::Get<ManagerTactics>("T/NoBehaviours"));
    EXPECT_EQ(nullptr, Engine::ResourceStore::Get<TeamTactics>("T/NoManager"));

    // Loading this file also follows its reference to T/Good, so the lookup below reads presets
    // from a second file.
    const std::shared_ptr<TeamTactics> tactics = Engine::ResourceStore::Get<TeamTactics>("T/Tactics");
    ASSERT_NE(nullptr, tactics) << JoinLines(LogLines());
    EXPECT_EQ(70, tactics->passAndRunChance);
    EXPECT_FLOAT_EQ(0.5f, tactics->verticalDispersion) << "an absent field keeps its default";
    // Neither key exists in the file, so both fallbacks apply: Offensive gives way to Balanced,
    // and Defending to Attacking.
    const BehaviourPreset& attacking =
        tactics->GetTacticSettings(TacticPresetTypes::Offensive, TeamBehaviour::Defending);
    EXPECT_FLOAT_EQ(0.7f, attacking.DefenceAttackSlider);
    EXPECT_FLOAT_EQ(0.5f, attacking.HorizontalSuppress);
    EXPECT_FLOAT_EQ(0.2f, attacking.StayCloseToBallVertically);
    // The JSON curve [[0, 2]] is one key with time 0 and value 2.
    EXPECT_EQ(2, attacking.HowManyPlayersWillChaseTheBall(0.0f));
}

} // namespace
} // namespace Halvex::Tests
