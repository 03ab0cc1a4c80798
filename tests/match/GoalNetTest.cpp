#include "match/GoalNet.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "framework/engineoptions/EngineSettings.h"
#include "tests/engine/assets/AssetTestFiles.h"
#include "tests/match/MatchFixture.h"

#include <cmath>
#include <deque>
#include <optional>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;

/// A goal at x = 100 facing −x, with aiming points placed by the test; a shooter at (50, 0, 30)
/// and two opponents to stand in the way.
class GoalAiming : public MatchFixture {
protected:
    GoalAiming() {
        auto& root = Make("Goal");
        root.GetTransform().SetPosition({100.0f, 0.0f, 30.0f});
        root.GetTransform().SetRotation(Engine::Euler(0.0f, -90.0f, 0.0f));
        goal = &root.AddComponent<GoalNet>();
        shooter = Players(*home, {50.0f, 10.0f, 10.0f}, false)[0];
        auto others = Players(*away, {90.0f, 90.0f});
        blockers = {others[0], others[1]};
        Park(*blockers[0]);
        Park(*blockers[1]);
    }

    Engine::Object& Point(const Vector3& p) {
        auto& o = Make("Point");
        o.GetTransform().SetPosition(p);
        goal->goalPoints.push_back(&o);
        return o;
    }
    /// Far behind the shooter: 180 degrees off every aim, so capped at 45.
    void Park(Players::PlayerBase& p) { p.SetPosition({0.0f, 0.0f, 30.0f}); }
    /// At `degrees` off the +x aim, seen from the shooter.
    void At(Players::PlayerBase& p, float degrees) {
        const float r = degrees * Engine::DEG_TO_RAD;
        p.SetPosition({50.0f + 10.0f * std::cos(r), 0.0f, 30.0f + 10.0f * std::sin(r)});
    }
    /// Rigs the next draws: each entry is one 32-bit draw.
    void Draws(std::deque<std::uint32_t> bits) {
        draws = std::move(bits);
        rig.emplace([this] {
            std::uint32_t b = draws.empty() ? 0u : draws.front();
            if (!draws.empty()) {
                draws.pop_front();
            }
            return b;
        });
    }

    GoalNet* goal = nullptr;
    Players::PlayerBase* shooter = nullptr;
    std::vector<Players::PlayerBase*> blockers;
    std::deque<std::uint32_t> draws;
    std::optional<Engine::Random::ScopedTestSource> rig;
};

constexpr std::uint32_t LOW = 0u;           // r1 = 0, r2 = −5
constexpr std::uint32_t HIGH = 0xFFFFFFFFu; // r1 = the point's height, r2 = 4

TEST_F(GoalAiming, AGoalWithoutPointsGivesNoPointAndNoClearance) {
    const auto [point, clearance] = goal->GetShootingVector(*shooter, blockers);
    EXPECT_FALSE(point);
    EXPECT_EQ(0.0f, clearance);
    EXPECT_NEAR(-1.0f, goal->Direction().x, 1e-6f) << "the goal at x = 100 faces the pitch";
}

TEST_F(GoalAiming, TheClearanceIsTheNearestOpponentsAngleCappedAt45) {
    Point({60.0f, 0.0f, 30.0f});
    struct Case {
        const char* name;
        float first;
        float second;
        bool withBlockers;
        float clearance;
    };
    const Case cases[] = {
        {"nobody in the way: capped", 180.0f, 180.0f, true, 45.0f},
        {"the nearer of two", 30.0f, 20.0f, true, 20.0f},
        {"beyond the cap", 60.0f, 50.0f, true, 45.0f},
        {"no opponents at all: 0", 10.0f, 10.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        At(*blockers[0], c.first);
        At(*blockers[1], c.second);
        Draws({LOW, LOW});
        const auto [point, clearance] =
            goal->GetShootingVector(*shooter, c.withBlockers ? std::span<Players::PlayerBase* const>(blockers)
                                                             : std::span<Players::PlayerBase* const>());
        EXPECT_TRUE(point);
        EXPECT_NEAR(c.clearance, clearance, 1e-3f);
    }
}

TEST_F(GoalAiming, TheCheapestPointWinsByClearanceCentralityAndTheDraws) {
    auto& centre = Point({60.0f, 0.0f, 30.0f});
    auto& wide = Point({60.0f, 0.0f, 32.0f}); // 11.3 degrees off the centre aim
    auto& high = Point({60.0f, 3.0f, 30.0f});
    struct Case {
        const char* name;
        float blockerAngle; // off the centre aim
        std::deque<std::uint32_t> draws;
        Engine::Object* expected;
    };
    const Case cases[] = {
        // Costs with r1 = 0 and r2 = −5: (45 − clearance) × 0.5 + |z − 30| − 5, so with nobody
        // near the centre and the high point tie at −5 and the wide one costs −3.
        {"a tie: the first in order", 180.0f, {LOW, LOW, LOW, LOW, LOW, LOW}, &centre},
        // Clearances 0, 11.3 and 16.7 degrees: costs 17.5, 13.8 and 9.2.
        {"a blocker on the centre's line: the point most off it",
         0.0f,
         {LOW, LOW, LOW, LOW, LOW, LOW},
         &high},
        // Draws go per point, r1 then r2: the centre's r2 comes out at 4 (cost 4).
        {"the centre's own r2 is high", 180.0f, {LOW, HIGH, LOW, LOW, LOW, LOW}, &high},
        // The high point's r1 is its full height: −5 + 3 loses to the wide point's −3.
        {"a high r1 costs up to the point's height", 180.0f, {LOW, HIGH, LOW, LOW, HIGH, LOW}, &wide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        At(*blockers[0], c.blockerAngle);
        Park(*blockers[1]);
        Draws(c.draws);
        const auto [point, clearance] = goal->GetShootingVector(*shooter, blockers);
        EXPECT_EQ(c.expected, point.Get());
        EXPECT_TRUE(draws.empty()) << "two draws per point";
    }
}

class ShotVelocity : public GoalAiming {
protected:
    ShotVelocity() {
        root.Write("Singletons/EngineSettings",
                   R"({"$type": "EngineSettings", "ShootErrorRemoveByDistance": [[0, 0]],
            "ShootPowerByDistanceCurve": [[0, 1]], "ShootPowerBySkillCurve": [[0, 1]],
            "ShootingForwardAxisMultiplier": 2, "ShootingUpAxisDistanceMultiplier": 4})");
        EngineOptions::EngineSettings::ForgetCurrentForTests();
    }
    ~ShotVelocity() override { EngineOptions::EngineSettings::ForgetCurrentForTests(); }
    TempResourceRoot root;
};

TEST_F(ShotVelocity, TheHorizontalPartIsStretchedAndTheLiftGrowsWithDistance) {
    struct Case {
        const char* name;
        Vector3 point;
        Vector3 expected;
    };
    const Case cases[] = {
        // 30 m along +x: (1, 0, 0) × 3, then 30 × 4 up.
        {"a shot from 30 m", {80.0f, 0.0f, 30.0f}, {3.0f, 120.0f, 0.0f}},
        // 0.1 m along −z and 0.1 down: the lift of 0.56 leaves y below 1, which is the floor.
        {"the upward part is at least 1", {50.0f, -0.1f, 29.9f}, {0.0f, 1.0f, -3.0f * std::sqrt(0.5f)}},
        {"no direction: only the lift, at least 1", {50.0f, 0.0f, 30.0f}, {0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& target = Make("Target");
        target.GetTransform().SetPosition(c.point);
        const Vector3 v = goal->GetShootingVectorFromPoint(*shooter, target);
        EXPECT_NEAR(c.expected.x, v.x, 1e-4f);
        EXPECT_NEAR(c.expected.y, v.y, 1e-4f);
        EXPECT_NEAR(c.expected.z, v.z, 1e-4f);
    }
}

} // namespace
} // namespace Halvex::Tests
