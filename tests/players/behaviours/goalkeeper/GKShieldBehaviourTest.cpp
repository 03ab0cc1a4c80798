#include "players/behaviours/goalkeeper/GKShieldBehaviour.h"

#include "framework/engineoptions/GKSettings.h"
#include "tests/players/behaviours/goalkeeper/KeeperFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::PlayerAnimatorVariable;
using Players::Behaviours::GKShieldBehaviour;
using Players::PlayerController::MovementType;

/// The shield of a keeper defending the goal at x = 0 (false) or the mirrored one at x = 100
/// (true). Positions are given as metres out from the own goal line.
class Shield : public KeeperFixture, public ::testing::WithParamInterface<bool> {
protected:
    Shield() : KeeperFixture(GetParam()) { Settings("[[0, 5]]"); }
    ~Shield() override { EngineOptions::GKSettings::ForgetCurrentForTests(); }

    /// Keeper settings: `forward` as the forward radius curve; 10 × 0.5 m off the middle.
    void Settings(const std::string& forward) {
        WriteAsset("Singletons/GKSettings",
                   std::string(R"({"$type": "GKSettings", "shieldForwardRadiusCurve": )") + forward +
                       R"(, "shieldSideLengthCurve": [[0, 10]], "shieldSideByForwardCurve": [[0, 0.5]]})");
        EngineOptions::GKSettings::ForgetCurrentForTests();
    }
    GKShieldBehaviour& Guard() { return Behaviour<GKShieldBehaviour>(); }
    /// The ball at `out`/`z` running at `speed` m/s straight toward the own goal line.
    void Shot(float out, float z, float speed, float height = 0.0f) {
        Vector3 at = OnPitch(out, z);
        at.y = height;
        ball->SetPosition(at);
        // Exactly along x, so the speed is exactly `speed`.
        ballBody->SetVelocity({ownGoal->Direction().x > 0.0f ? -speed : speed, 0.0f, 0.0f});
    }
    /// The keeper at `out`/`z`, his upkeep run at `time`, with the behaviour given that tick.
    void KeeperAt(float out, float z, float time = 10.0f) {
        keeper->SetPosition(OnPitch(out, z));
        Tick(time);
    }
    bool Dives(int roll) {
        ScriptedDraws draws;
        draws.Roll(roll).High();
        Body().triggers.clear();
        const bool acted = Guard().Behave(false);
        return acted && Guard().IsOnJump;
    }
    PlayerAnimatorVariable JumpTrigger() const {
        for (PlayerAnimatorVariable t : Body().triggers) {
            if (t == PlayerAnimatorVariable::GKJumpLeft || t == PlayerAnimatorVariable::GKJumpRight) {
                return t;
            }
        }
        return PlayerAnimatorVariable::ParameterCount;
    }
};

INSTANTIATE_TEST_SUITE_P(BothGoals, Shield, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("FarGoal") : std::string("NearGoal");
                         });

TEST_P(Shield, ADiveNeedsACrossingNearTheMiddleSoonAndWithinReach) {
    struct Case {
        const char* name;
        float crossingZ; // offset from the middle of the width
        float seconds;   // the ball's way to the crossing / (speed + 1)
        float keeperOut; // keeper's distance from the crossing along x
        bool jump;
    };
    const Case cases[] = {
        {"plain shot", 1.0f, 0.3f, 2.0f, true},
        {"5.9 m off the middle", 5.9f, 0.3f, 2.0f, true},
        {"6.1 m off the middle", 6.1f, 0.3f, 2.0f, false},
        {"6.1 m off on the other side", -6.1f, 0.3f, 2.0f, false},
        {"there in 0.59 s", 1.0f, 0.59f, 2.0f, true},
        {"there in 0.6 s", 1.0f, 0.6f, 2.0f, false},
        {"keeper 0.24 m from the crossing", 1.0f, 0.3f, 0.24f, false},
        {"keeper 0.25 m from it", 1.0f, 0.3f, 0.25f, true},
        {"keeper 4.99 m from it", 1.0f, 0.3f, 4.99f, true},
        {"keeper 5 m from it", 1.0f, 0.3f, 5.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float z = 30.0f + c.crossingZ;
        // Speed 19: the way to the crossing is 20 m per second.
        Shot(2.0f + c.seconds * 20.0f, z, 19.0f);
        KeeperAt(2.0f + c.keeperOut, 30.0f);
        EXPECT_EQ(c.jump, Guard().ShouldIJump(OnPitch(2.0f, z)));
    }
    // The half width is taken in whole metres: 61 m gives a middle at 30, not 30.5.
    Shot(8.0f, 36.4f, 19.0f);
    KeeperAt(4.0f, 30.0f);
    Guard().Player()->SharedTick().fieldEndY = 61;
    EXPECT_FALSE(Guard().ShouldIJump(OnPitch(2.0f, 36.4f)));
    Guard().Player()->SharedTick().fieldEndY = 62;
    EXPECT_TRUE(Guard().ShouldIJump(OnPitch(2.0f, 36.4f)));
}

TEST_P(Shield, TheReactionRollDecidesTheDiveByTheSmoothedSkillCurve) {
    struct Case {
        int reaction;
        int roll;
        bool dives;
    };
    // 65 in 100 at skill 0, 82.5 at 50 (eased between the keys), always at 100.
    const Case cases[] = {{0, 64, true},   {0, 65, false},  {50, 82, true},
                          {50, 83, false}, {100, 99, true}, {100, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reaction " << c.reaction << " roll " << c.roll);
        MakeKeeper(c.reaction);
        Shot(14.0f, 31.0f, 20.0f, 0.5f);
        KeeperAt(4.0f, 30.0f);
        EXPECT_EQ(c.dives, Dives(c.roll));
        EXPECT_EQ(c.dives, Guard().ForceBehaviour);
    }
}

TEST_P(Shield, NoDiveForABallThatIsNotComingAtTheGoalFromInFrontOfHim) {
    // Behind the keeper: he stands a metre off his line and the ball crosses the 2 m line on
    // its way out.
    KeeperAt(1.0f, 30.0f);
    ball->SetPosition(OnPitch(1.5f, 31.0f));
    ballBody->SetVelocity(ownGoal->Direction() * 20.0f);
    EXPECT_FALSE(Dives(0));
    EXPECT_TRUE(Guard().Behave(false)) << "he still guards";
}

TEST_P(Shield, ADiveGoesToTheCrossingSideWithItsOwnTrigger) {
    struct Case {
        float crossingZ;
        bool right;
    };
    // Seen along his attack, a dive to smaller z is to his right on the near goal; the far
    // goal's keeper faces the other way.
    for (const Case c : {Case{31.0f, GetParam()}, Case{29.0f, !GetParam()}, Case{30.0f, GetParam()}}) {
        SCOPED_TRACE(c.crossingZ);
        MakeKeeper(100);
        Shot(14.0f, c.crossingZ, 20.0f, 0.5f);
        KeeperAt(4.0f, 30.0f, 10.0f);
        ASSERT_TRUE(Dives(0));
        EXPECT_EQ(c.right ? PlayerAnimatorVariable::GKJumpRight : PlayerAnimatorVariable::GKJumpLeft,
                  JumpTrigger());
        // Reach drawn at its top (5 m) covers the 2.2 m to the crossing.
        const Vector3 target = Guard().jumpTarget;
        EXPECT_NEAR(OnPitch(2.0f, c.crossingZ).x, target.x, 1e-4f);
        EXPECT_NEAR(c.crossingZ, target.z, 1e-4f);
        EXPECT_FLOAT_EQ(12.0f, Guard().expireJump) << "2 s at jump skill 100";
    }
}

TEST_P(Shield, AShortReachStopsTheDiveShortOfTheCrossing) {
    MakeKeeper(0);
    Shot(14.0f, 34.0f, 20.0f, 0.5f);
    KeeperAt(4.0f, 30.0f);
    ScriptedDraws draws;
    draws.Roll(0).Low();
    ASSERT_TRUE(Guard().Behave(false));
    // The reach drawn at its lowest for jump skill 0: a quarter metre toward the crossing.
    const Vector3 from = OnPitch(4.0f, 30.0f);
    EXPECT_NEAR(0.25f, Engine::Distance(from, Guard().jumpTarget), 1e-4f);
}

TEST_P(Shield, TheDiveCarriesTheKeeperAndHoldsHimUntilItExpires) {
    MakeKeeper(100);
    Shot(14.0f, 31.0f, 20.0f, 0.5f);
    KeeperAt(4.0f, 30.0f, 10.0f);
    ASSERT_TRUE(Dives(0));

    // Jump 100 over a quarter-second tick moves him half the way; positioning 100 adds no error.
    Tick(10.25f);
    EXPECT_TRUE(Guard().Behave(true));
    const Vector3 halfway = OnPitch(3.0f, 30.5f);
    EXPECT_NEAR(halfway.x, keeper->Position().x, 1e-4f);
    EXPECT_NEAR(halfway.z, keeper->Position().z, 1e-4f);
    EXPECT_NEAR(ownGoal->Direction().x, Body().lastLook.x, 1e-5f) << "faces up the pitch";
    EXPECT_TRUE(keeper->IsOnJump());

    Tick(11.75f);
    EXPECT_TRUE(Guard().Behave(true));
    EXPECT_TRUE(Guard().IsOnJump);
    ballBody->SetVelocity({0.0f, 0.0f, 0.0f});
    Tick(12.0f);
    Guard().Behave(true);
    EXPECT_FALSE(Guard().IsOnJump) << "expired after 2 s";
    EXPECT_FALSE(Guard().ForceBehaviour);
}

TEST_P(Shield, ADiveEndsForEveryJumpSkillEvenZero) {
    struct Case {
        int jump;
        float seconds;
    };
    for (const Case c : {Case{100, 2.0f}, Case{50, 4.0f}, Case{1, 200.0f}, Case{0, 200.0f}}) {
        SCOPED_TRACE(c.jump);
        EXPECT_FLOAT_EQ(c.seconds, GKShieldBehaviour::DiveDuration(c.jump));
    }
    // A keeper who cannot jump dives on the spot (his dive never moves him) and is let go.
    MakeKeeper(0);
    Shot(14.0f, 31.0f, 20.0f, 0.5f);
    KeeperAt(4.0f, 30.0f, 10.0f);
    ASSERT_TRUE(Dives(0));
    EXPECT_FLOAT_EQ(210.0f, Guard().expireJump);
    Tick(209.75f);
    EXPECT_TRUE(Guard().Behave(true));
    EXPECT_TRUE(Guard().IsOnJump);
    ballBody->SetVelocity({0.0f, 0.0f, 0.0f});
    Tick(210.25f);
    Guard().Behave(true);
    EXPECT_FALSE(Guard().IsOnJump);
    EXPECT_FALSE(Guard().ForceBehaviour);
}

TEST_P(Shield, WithoutADiveHeGuardsTheCrossingWithHisPositioningMistake) {
    MakeKeeper(0);
    Shot(14.0f, 31.0f, 20.0f, 0.5f);
    KeeperAt(4.0f, 30.0f);
    keeper->PositioningMistake = Vector3(1.0f, 0.0f, -1.0f);
    EXPECT_FALSE(Dives(99)) << "the reaction roll fails";
    // d = √101 from the ball's ground point; 0.1 × 0.2 of it per unit of mistake.
    const float shift = std::sqrt(101.0f) * 0.02f;
    const Vector3 crossing = OnPitch(2.0f, 31.0f);
    EXPECT_NEAR(crossing.x + shift, Body().moveTarget.x, 1e-4f);
    EXPECT_NEAR(31.0f - shift, Body().moveTarget.z, 1e-4f);
    EXPECT_FALSE(Body().moveFacing);
    EXPECT_EQ(MovementType::BestHeCanDo, Body().moveType);
}

TEST_P(Shield, WithNothingCrossingHisLineHeTakesTheSpotOfHisSettings) {
    Teammate(OnPitch(45.0f, 30.0f));
    struct Case {
        const char* name;
        const char* forward;
        float expectedOut;
    };
    // Forward 5 m out, across 10 × 0.5 off the middle; a spot behind the goal line stays on it.
    for (const Case c : {Case{"in front", "[[0, 5]]", 5.0f}, Case{"behind the line", "[[0, -3]]", 0.0f}}) {
        SCOPED_TRACE(c.name);
        Settings(c.forward);
        // Fast and along the pitch: it never reaches his line, and a teammate is nearer it.
        ball->SetPosition(OnPitch(50.0f, 30.0f));
        ballBody->SetVelocity({0.0f, 0.0f, 12.0f});
        KeeperAt(1.0f, 30.0f);
        EXPECT_TRUE(Guard().Behave(false));
        EXPECT_NEAR(OnPitch(c.expectedOut, 35.0f).x, Body().moveTarget.x, 1e-4f);
        EXPECT_NEAR(35.0f, Body().moveTarget.z, 1e-4f);
        EXPECT_FALSE(Body().moveFacing);
    }
}

TEST_P(Shield, ALooseBallHeIsNearestToIsChasedNotGuarded) {
    struct Case {
        const char* name;
        float speed;
    };
    // Slow: the chase comes first. Fast but along the pitch: nothing crosses his line and he is
    // the side's only candidate.
    for (const Case c : {Case{"slow ball", 3.0f}, Case{"fast ball along the pitch", 12.0f}}) {
        SCOPED_TRACE(c.name);
        ball->SetPosition(OnPitch(20.0f, 30.0f));
        ballBody->SetVelocity({0.0f, 0.0f, c.speed});
        KeeperAt(1.0f, 30.0f);
        Body().moveRequests = 0;
        EXPECT_TRUE(Guard().Behave(false));
        EXPECT_EQ(1, Body().moveRequests);
        EXPECT_TRUE(Body().moveFacing) << "a chase runs facing its way";
        EXPECT_GE(Guard().ChasingDistance(), 0.0f);
    }
    // With a teammate nearer the slow ball he stays on guard.
    Teammate(OnPitch(19.0f, 30.0f));
    ballBody->SetVelocity({0.0f, 0.0f, 3.0f});
    KeeperAt(1.0f, 30.0f);
    EXPECT_TRUE(Guard().Behave(false));
    EXPECT_FALSE(Body().moveFacing);
}

TEST_P(Shield, HisGuardMayRestOnlyOutOfADiveWithTheBallFarFromHim) {
    struct Case {
        const char* what;
        float ballOut;
        float ballZ;
        float height;
        bool onJump;
        bool rests;
    };
    // The keeper stands 1 m out, 30 m across; the far line is 35 m from him on the ground.
    const Case cases[] = {
        {"in his box", 10.0f, 30.0f, 0.0f, false, false},
        {"just inside the far line", 35.9f, 30.0f, 0.0f, false, false},
        {"just beyond it", 36.1f, 30.0f, 0.0f, false, true},
        {"high up near him", 5.0f, 30.0f, 40.0f, false, false},
        {"beyond it along the line", 1.0f, 65.1f, 0.0f, false, true},
        {"far, but diving", 60.0f, 30.0f, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shot(c.ballOut, c.ballZ, 0.0f, c.height);
        KeeperAt(1.0f, 30.0f);
        Guard().IsOnJump = c.onJump;
        EXPECT_EQ(c.rests, Guard().MayRest());
    }
    Guard().IsOnJump = false;
}

TEST_P(Shield, TheBallInHisHandsEndsTheGuardAndAnyDive) {
    MakeKeeper(100);
    Shot(14.0f, 31.0f, 20.0f, 0.5f);
    KeeperAt(4.0f, 30.0f);
    ASSERT_TRUE(Dives(0));
    keeper->IsHoldingBall = true;
    EXPECT_FALSE(Guard().Behave(true));
    EXPECT_FALSE(Guard().IsOnJump);
    EXPECT_FALSE(Guard().ForceBehaviour);
    keeper->IsHoldingBall = false;
    keeper->IsGoalKickHolder = true;
    EXPECT_FALSE(Guard().Behave(false));
}

} // namespace
} // namespace Halvex::Tests
