/*
 * Checks engine option records at three levels: the arithmetic of cross aiming, the defaults of a
 * newly made option, and loading a singleton from a JSON resource. The cross tests build their
 * settings in memory and compare points on the pitch. The animation test writes a resource, drops
 * the cached settings so that `Current()` has to load again, and drops them once more at its end
 * because that cache outlives the test.
 */
#include "framework/engineoptions/EngineOptions_BallHitAnimations.h"
#include "framework/engineoptions/EngineOptions_CrossBallSettings.h"
#include "framework/engineoptions/EngineSettings.h"
#include "tests/engine/assets/AssetTestFiles.h"
#include "tests/support/LogLines.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace Halvex::MatchEngine::EngineOptions;
using Engine::Vector3;
using Halvex::MatchEngine::Players::PassType;
using Halvex::MatchEngine::Players::PlayerAnimatorVariable;

TEST(CrossBallSettings, CrossPointPullsTheAimBackTowardTheCrosser) {
    EngineOptions_CrossBallSettings settings;
    // The curve runs from 0 at 0 m to 4 at 40 m, so the 20 m between start and end give 2, and x
    // becomes 30 - 2 = 28.
    settings.distanceSubtractor = Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {40.0f, 4.0f}});
    settings.dragMinusPerDistance = 0.1f;

    const Vector3 start(10, 0, 10);
    const Vector3 end(30, 0, 10); // 20 m: pulled back 2 m
    const Vector3 aim = settings.CrossPoint(start, end);
    EXPECT_NEAR(28.0f, aim.x, 1e-4f);
    EXPECT_NEAR(10.0f, aim.z, 1e-4f);
    const Vector3 landing = settings.TargetPointForDrag(start, end); // 10 % of 20 m short
    EXPECT_NEAR(28.0f, landing.x, 1e-4f);

    // The same point twice has no direction: the aim stays put and nothing turns NaN.
    settings.distanceSubtractor = Engine::KeyframeCurve::Linear({{0.0f, 3.0f}, {40.0f, 4.0f}});
    // The curve now gives 3 at distance 0, so there is a real amount to pull back but no direction
    // to pull it in.
    for (const Vector3& p : {settings.CrossPoint(end, end), settings.TargetPointForDrag(end, end)}) {
        EXPECT_EQ(end, p);
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    }
}

TEST(EngineSettings, ANewPassOptionOffersShortAndLongPasses) {
    const ThroughtPassOption option;
    EXPECT_EQ((std::vector<PassType>{PassType::ShortPass, PassType::LongPass}), option.PassTypes);
}

TEST(BallHitAnimations, TheFlagTableAnswersItsFirstEntryAndFalseOnAMiss) {
    Halvex::Tests::TempResourceRoot root;
    // `Pass_R` is listed twice with opposite values. A lookup that let the last entry win would
    // answer false.
    root.Write("Singletons/EngineOptions_BallHitAnimations", R"({"$type": "EngineOptions_BallHitAnimations",
        "AnimSettings": [{"Id": "Pass_R", "Val": true}, {"Id": "Volley_R", "Val": false},
                         {"Id": "Pass_R", "Val": false}],
        "BallHitActionBlockers": ["Struggle"]})");
    EngineOptions_BallHitAnimations::ForgetCurrentForTests();
    Engine::LogCapture log;
    const EngineOptions_BallHitAnimations* settings = EngineOptions_BallHitAnimations::Current();
    ASSERT_NE(nullptr, settings) << Halvex::Tests::JoinLines(log);
    EXPECT_TRUE(settings->AnimSettings.Find(PlayerAnimatorVariable::Pass_R));
    EXPECT_FALSE(settings->AnimSettings.Find(PlayerAnimatorVariable::Volley_R));
    // `Header_R` has no entry, and its answer looks the same as that of `Volley_R`, which is
    // listed as false.
    EXPECT_FALSE(settings->AnimSettings.Find(PlayerAnimatorVariable::Header_R));
    EXPECT_EQ(std::vector<std::string>{"Struggle"}, settings->BallHitActionBlockers);
    EXPECT_EQ(1.75f, settings->BALL_HEIGHT_VOLLEY_END) << "unwritten fields keep their defaults";
    EngineOptions_BallHitAnimations::ForgetCurrentForTests();
}

} // namespace
