/*
 * Checks the arithmetic of match data: raw skills turned into match skills, settings read at a
 * distance or angle, the keeper's shield position and the target points of through passes. Most
 * tests build simple curves, straight or constant, so that the expected number can be worked out
 * by hand. Skill tests go through one index table, which ties each raw field to its match skill.
 * Tests that read the current settings write them to a temporary resource root first.
 */
#include "match/MatchPlayer.h"

#include "engine/core/KeyframeCurve.h"
#include "engine/core/Random.h"
#include "framework/database/PlayerEntry.h"
#include "framework/engineoptions/EngineSettings.h"
#include "framework/engineoptions/GKSettings.h"
#include "framework/engineoptions/PlayerSkillCurves.h"
#include "framework/engineoptions/ThroughtPassOption.h"
#include "match/MatchTeam.h"
#include "match/ThroughtPassPoint.h"
#include "tests/engine/assets/AssetTestFiles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::KeyframeCurve;
using EngineOptions::EngineSettings;
using EngineOptions::PlayerSkillCurves;

// Returns its input over 0 to 1, so a raw skill of 80 is read at 0.8 and comes out as 80 again.
KeyframeCurve Identity() {
    return KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
}

// One key gives the same value at every input, so the result depends on which curve was read and
// not on the raw skill.
KeyframeCurve Constant(float value) {
    return KeyframeCurve::FromPoints({{0.0f, value}});
}

PlayerSkillCurves IdentityCurves() {
    PlayerSkillCurves c;
    for (KeyframeCurve* curve : {&c.SpeedCurve, &c.PassingCurve, &c.ShootingCurve, &c.DribbleSpeedCurve,
                                 &c.AgilityCurve, &c.StrengthCurve, &c.TacklingCurve, &c.PositioningCurve,
                                 &c.ReactionCurve, &c.BallControlCurve, &c.JumpingCurve}) {
        *curve = Identity();
    }
    return c;
}

/// The fifteen raw skills and the fifteen match skills, in the card's order.
struct Skills {
    static constexpr int COUNT = 15;
    // Pointers to members let the tests loop over the fields. Position i here and in Of must mean
    // the same skill, or the comparisons would mix skills up; i must be from 0 to 14, as nothing
    // checks it.
    static int Database::PlayerEntry::*Raw(int i) {
        static constexpr int Database::PlayerEntry::*FIELDS[COUNT] = {
            &Database::PlayerEntry::strength,   &Database::PlayerEntry::acceleration,
            &Database::PlayerEntry::topSpeed,   &Database::PlayerEntry::dribbleSpeed,
            &Database::PlayerEntry::passing,    &Database::PlayerEntry::longBall,
            &Database::PlayerEntry::agility,    &Database::PlayerEntry::shooting,
            &Database::PlayerEntry::shootPower, &Database::PlayerEntry::positioning,
            &Database::PlayerEntry::reaction,   &Database::PlayerEntry::ballControl,
            &Database::PlayerEntry::tackling,   &Database::PlayerEntry::ballKeeping,
            &Database::PlayerEntry::jump};
        return FIELDS[i];
    }
    static std::array<int, COUNT> Of(const MatchPlayer& m) {
        return {m.ActualStrength(),   m.ActualAcceleration(), m.ActualTopSpeed(), m.ActualDribbleSpeed(),
                m.ActualPassing(),    m.ActualLongBall(),     m.ActualAgility(),  m.ActualShooting(),
                m.ActualShootPower(), m.ActualPositioning(),  m.ActualReaction(), m.ActualBallControl(),
                m.ActualTackling(),   m.ActualBallKeeping(),  m.ActualJump()};
    }
};

// Gives all fifteen skills one value, so that a single field changed afterwards stands out.
std::shared_ptr<Database::PlayerEntry> RawPlayer(int every) {
    auto p = std::make_shared<Database::PlayerEntry>();
    for (int i = 0; i < Skills::COUNT; ++i) {
        (*p).*Skills::Raw(i) = every;
    }
    return p;
}

// The raw skill is divided by 100, looked up in the curve, multiplied by 100 and rounded to the
// nearest whole number, with halves going to the even one. For example, 50 is read at 0.5, the
// half-height curve gives 0.25, and the result is 25.
TEST(SkillModel, CurvesMapRawSkillsRoundingHalvesToEven) {
    struct Case {
        const char* name;
        int raw;
        KeyframeCurve curve;
        int expected;
    };
    // The shares 0.125, 0.375 and 0.625 are exact in binary, so they give true halves. A share
    // such as 0.285 could land slightly off the half and would not test the tie.
    const Case cases[] = {
        {"identity keeps 100", 100, Identity(), 100},
        {"identity keeps 0", 0, Identity(), 0},
        {"identity rounds 28.99.. to 29, not down", 29, Identity(), 29},
        {"12.5 goes down to even", 70, Constant(0.125f), 12},
        {"37.5 goes up to even", 70, Constant(0.375f), 38},
        {"62.5 goes down to even", 70, Constant(0.625f), 62},
        {"a curve over the skill's share", 50, KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 0.5f}}), 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, MatchPlayer::ModifySkill(c.raw, c.curve));
    }
}

TEST(SkillModel, EachRawSkillFeedsOnlyItsOwnMatchSkill) {
    const PlayerSkillCurves curves = IdentityCurves();
    for (int i = 0; i < Skills::COUNT; ++i) {
        SCOPED_TRACE(i);
        auto raw = RawPlayer(20);
        (*raw).*Skills::Raw(i) = 80;
        const MatchPlayer card(7, raw, Data::Positions::ST, curves);
        const auto actual = Skills::Of(card);
        for (int j = 0; j < Skills::COUNT; ++j) {
            EXPECT_EQ(j == i ? 80 : 20, actual[static_cast<std::size_t>(j)]) << "match skill " << j;
        }
    }
}

TEST(SkillModel, EachMatchSkillReadsItsCurve) {
    PlayerSkillCurves c;
    c.StrengthCurve = Constant(0.01f);
    c.SpeedCurve = Constant(0.02f);
    c.DribbleSpeedCurve = Constant(0.03f);
    c.PassingCurve = Constant(0.04f);
    c.AgilityCurve = Constant(0.05f);
    c.ShootingCurve = Constant(0.06f);
    c.PositioningCurve = Constant(0.07f);
    c.ReactionCurve = Constant(0.08f);
    c.BallControlCurve = Constant(0.09f);
    c.TacklingCurve = Constant(0.10f);
    c.JumpingCurve = Constant(0.11f);
    const MatchPlayer card(1, RawPlayer(50), Data::Positions::GK, c);
    // Equal neighbours mark shared curves: acceleration and top speed give 2, passing and long
    // ball 4, shooting and shot power 6, tackling and ball keeping 10. The order is that of
    // Skills::Of.
    const std::array<int, Skills::COUNT> expected{1, 2, 2, 3, 4, 4, 5, 6, 6, 7, 8, 9, 10, 10, 11};
    EXPECT_EQ(expected, Skills::Of(card));
    EXPECT_TRUE(card.IsGK());
    EXPECT_EQ(1, card.Number);
}

// A null player is allowed: even with working curves, every match skill is then 0.
TEST(SkillModel, ACardWithoutAPlayerHasNoSkills) {
    const MatchPlayer card(3, nullptr, Data::Positions::CB, IdentityCurves());
    for (int s : Skills::Of(card)) {
        EXPECT_EQ(0, s);
    }
}

class SkillReadings : public ::testing::Test {
protected:
    SkillReadings() {
        root.Write("Singletons/EngineSettings",
                   R"({"$type": "EngineSettings", "PassingModifier": 2, "DribbleModifier": 1,
            "ShootingModifier": 0.5, "TopSpeedModifier": 0.05})");
        // Cached settings are dropped after the file is written, so the next read finds these
        // values. The destructor drops them again before the temporary root goes, and later tests
        // do not see them.
        EngineSettings::ForgetCurrentForTests();
    }
    ~SkillReadings() override { EngineSettings::ForgetCurrentForTests(); }
    TempResourceRoot root;
};

TEST_F(SkillReadings, ScaledReadingsUseTheSettingsModifiers) {
    auto raw = RawPlayer(0);
    raw->longBall = 30;
    raw->shooting = 80;
    raw->topSpeed = 60;
    const MatchPlayer slow(2, raw, Data::Positions::CB, IdentityCurves());
    EXPECT_FLOAT_EQ(60.0f, slow.GetLongBall()) << "the long ball goes by the passing modifier";
    EXPECT_FLOAT_EQ(40.0f, slow.GetShooting());
    EXPECT_FLOAT_EQ(3.0f, slow.GetTopSpeed());
    // A dribble skill of 0 still leaves three quarters of the speed, and 100 below gives the full
    // 1.
    EXPECT_FLOAT_EQ(0.75f, slow.GetDribbleSpeedModifier());
    raw->dribbleSpeed = 100;
    const MatchPlayer quick(2, raw, Data::Positions::CB, IdentityCurves());
    EXPECT_FLOAT_EQ(1.0f, quick.GetDribbleSpeedModifier());
}

TEST(MatchTeamRecord, ANewRecordHasNoPresetChosen) {
    const MatchTeam team;
    // The count value of the enumeration stands for no choice, so code that indexes by preset must
    // check for it first.
    EXPECT_EQ(Tactics::TacticPresetTypes::ParameterCount, team.TacticPresetType);
    EXPECT_FALSE(team.Kit);
}

TEST(EngineSettingsReadings, LongBallShareRisesBetweenTheActivationDistances) {
    EngineSettings s;
    EXPECT_FLOAT_EQ(0.0f, s.LongBallSkillPercentageAtDistance(10.0f));
    EXPECT_FLOAT_EQ(0.5f, s.LongBallSkillPercentageAtDistance(20.0f));
    EXPECT_FLOAT_EQ(1.0f, s.LongBallSkillPercentageAtDistance(30.0f));
    // With equal distances the span is 0 and a plain division would fail, so the share must be 0
    // even far out.
    s.LongBallSkillActivationDistanceMax = s.LongBallSkillActivationDistanceMin;
    EXPECT_FLOAT_EQ(0.0f, s.LongBallSkillPercentageAtDistance(30.0f)) << "no span: no share, no NaN";
}

TEST(EngineSettingsReadings, PassAndCrossHeightsFollowTheirCurves) {
    EngineSettings s;
    s.passHeightDistanceCurve = KeyframeCurve::Linear({{0.0f, 10.0f}, {40.0f, 30.0f}});
    s.crossHeightDistanceCurve = Constant(35.0f);
    EXPECT_NEAR(20.0f, s.PassHeight(20.0f), 1e-4f);
    EXPECT_FLOAT_EQ(35.0f, s.CrossHeight(20.0f));
}

/// 32 bits that make the next uniform [0, 1] draw come out at `u`.
std::uint32_t BitsFor(float u) {
    // The value goes into the upper 24 bits, where 1 becomes 16777215, and the low 8 bits stay 0.
    // An input outside 0 to 1 would not fit.
    return static_cast<std::uint32_t>(std::lround(u * 16777215.0)) << 8u;
}

TEST(EngineSettingsReadings, ShotRollSucceedsBelowTheTolerance) {
    EngineSettings s;
    s.AI_ShootToleranceDistanceCurveMod = KeyframeCurve::Linear({{0.0f, 2.0f}, {40.0f, 0.0f}});
    s.AI_DistanceToAngleCurveMod = Constant(0.5f);
    // The divider is read at angle × 0.5: 2 at 40 degrees.
    s.AI_ShootToleranceDividerAngleCurveMod = KeyframeCurve::Linear({{0.0f, 1.0f}, {20.0f, 2.0f}});
    // At 20 m: 1 × (25 × 2) / 2 = 25 percent.
    struct Case {
        float draw;
        bool shoots;
    };
    // The draws 0.2499 and 0.2501 sit on either side of the 25 percent chance, and 0 and 1 cover
    // the ends of the range.
    for (const Case c : {Case{0.0f, true}, Case{0.2499f, true}, Case{0.2501f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.draw);
        // The rigged source lasts for one pass of the loop, so every case starts with its own
        // draw.
        Engine::Random::ScopedTestSource rig([&] { return BitsFor(c.draw); });
        EXPECT_EQ(c.shoots, s.ShootRoll(40.0f, 20.0f, 2.0f));
    }
}

TEST(KeeperShield, SpotComesFromTheThreeCurves) {
    EngineOptions::GKSettings s;
    s.shieldForwardRadiusCurve = KeyframeCurve::Linear({{0.0f, 2.0f}, {1.0f, 12.0f}});
    s.shieldSideLengthCurve = KeyframeCurve::Linear({{0.0f, -10.0f}, {1.0f, 10.0f}});
    s.shieldSideByForwardCurve = Constant(0.5f);
    // The side curve is read at 45 / 60 = 0.75, which gives 5. The forward curve at 0.5 gives 7.
    // Half the pitch width, 30, is then added to the scaled side value.
    const auto [forward, across] = s.GKPosition({20.0f, 0.0f, 45.0f}, 0.5f, 60.0f);
    EXPECT_NEAR(7.0f, forward, 1e-4f);
    EXPECT_NEAR(5.0f * 0.5f + 30.0f, across, 1e-4f);
    const auto [f0, a0] = s.GKPosition({20.0f, 0.0f, 45.0f}, 0.5f, 0.0f);
    EXPECT_TRUE(std::isfinite(a0)) << "a pitch without width gives no NaN";
    EXPECT_NEAR(7.0f, f0, 1e-4f);
}

TEST(PassPoints, APointMovesTowardTheGoalLeadsTheRunAndCopiesTheOption) {
    EngineOptions::ThroughtPassOption option;
    option.Name = "Lead";
    option.Priority = 3;
    option.EnableUserInput = true;
    option.OnlyWhenRunningForward = true;
    option.DisableCrossing = true;
    option.TakerVelocityMultiplier = 2.0f;
    option.ToTargetGoalNetOnXAxis = 0.5f;
    option.ToTargetGoalNetOnZAxis = 1.5f; // beyond 1: the whole way across
    option.ToAttackMultiplier = 0.0f;
    const ThroughtPassPoint p(option, {40.0f, 0.0f, 10.0f}, {1.0f, 0.5f, -1.0f}, {100.0f, 0.0f, 30.0f});
    // x: 40 + 60 × 0.5 + 2 = 72; y: 0 + 1; z: 10 + 20 × 1 − 2 = 28.
    EXPECT_EQ(Engine::Vector3(72.0f, 1.0f, 28.0f), p.Position);
    EXPECT_EQ(3, p.Priority);
    EXPECT_TRUE(p.EnableUserInput);
    EXPECT_TRUE(p.OnlyWhenRunningForward);
    EXPECT_TRUE(p.DisableCrossing);
    EXPECT_EQ("Lead", p.OptionName);
    // The point keeps a pointer into the option, so the option must outlive every point made from
    // it.
    EXPECT_EQ(&option.PassTypes, p.PassTypes) << "the option's list is shared, not copied";

    // The factor was 0 above, which left this last pull toward the goal out. It applies after the
    // axis moves and the run, and also to height, so y falls from 1 to 0.75.
    option.ToAttackMultiplier = 0.25f;
    const ThroughtPassPoint attack(option, {40.0f, 0.0f, 10.0f}, {1.0f, 0.5f, -1.0f}, {100.0f, 0.0f, 30.0f});
    // A quarter of the rest of the way from (72, 1, 28) to the goal.
    EXPECT_EQ(Engine::Vector3(79.0f, 0.75f, 28.5f), attack.Position);
}

} // namespace
} // namespace Halvex::Tests
