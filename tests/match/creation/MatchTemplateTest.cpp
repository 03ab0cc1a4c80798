// The match object template as the ball meets it: a ball over the goal line inside the mouth is
// a goal and only that, beside, above or behind the goal an out with the index of its corner,
// over a touchline a throw-in; the goal's parts carry the tags the ball's contacts tell apart.

#include "engine/core/Component.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/GoalNet.h"
#include "match/MatchStatus.h"
#include "match/Tags.h"
#include "match/balls/Ball.h"
#include "tests/match/creation/CreationFixture.h"
#include "tests/support/FindObject.h"
#include "tests/support/LogLines.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Halvex::Events::EventManager;

/// What the ball reported, in order: "Goal", "Out0".."Out3", "ThrowIn", "Net", "NetOut", "Wood".
class BallReports : public Engine::Component {
public:
    // Filled by the handlers below and cleared at the start of each Send, so it holds the reports
    // of the latest ball only.
    std::vector<std::string> lines;
    bool Has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    /// The first goal, out or throw-in report; empty when none came.
    std::string FirstZone() const {
        // The prefix test takes "Out0" to "Out3" but not "NetOut", where "Out" starts at index 3
        // instead of 0. "Net" and "Wood" are passed over as well: touching the frame or the net
        // does not settle where the ball went.
        for (const std::string& l : lines) {
            if (l == "Goal" || l.rfind("Out", 0) == 0 || l == "ThrowIn") {
                return l;
            }
        }
        // Empty is the sign Send polls for, so it must stay distinct from every zone name.
        return {};
    }
    // Side carried by the latest goal event. Send does not reset it, so it means something only
    // when "Goal" is among the lines.
    bool homeOrAway = false;

protected:
    // Each handler here has its partner in OnDisable. A new one must be added to both lists, or it
    // would stay registered after the component is switched off.
    void OnEnable() override {
        EventManager::Subscribe(this, &BallReports::OnGoal);
        EventManager::Subscribe(this, &BallReports::OnOut);
        EventManager::Subscribe(this, &BallReports::OnThrowIn);
        EventManager::Subscribe(this, &BallReports::OnNet);
        EventManager::Subscribe(this, &BallReports::OnNetOut);
        EventManager::Subscribe(this, &BallReports::OnWood);
    }
    void OnDisable() override {
        EventManager::UnSubscribe(this, &BallReports::OnGoal);
        EventManager::UnSubscribe(this, &BallReports::OnOut);
        EventManager::UnSubscribe(this, &BallReports::OnThrowIn);
        EventManager::UnSubscribe(this, &BallReports::OnNet);
        EventManager::UnSubscribe(this, &BallReports::OnNetOut);
        EventManager::UnSubscribe(this, &BallReports::OnWood);
    }

private:
    void OnGoal(const MatchEngine::Events::GoalEvent* e) {
        homeOrAway = e->HomeOrAway;
        lines.push_back("Goal");
    }
    // The part index becomes the digit: an event with Part 2 is kept as "Out2", the form the zone
    // table expects.
    void OnOut(const MatchEngine::Events::OutEvent* e) { lines.push_back("Out" + std::to_string(e->Part)); }
    void OnThrowIn(const MatchEngine::Events::ThrowInEvent*) { lines.push_back("ThrowIn"); }
    void OnNet(const MatchEngine::Events::BallHitNetEvent*) { lines.push_back("Net"); }
    void OnNetOut(const MatchEngine::Events::BallOutByNetEvent*) { lines.push_back("NetOut"); }
    void OnWood(const MatchEngine::Events::BallHitTheWoodWorkEvent*) { lines.push_back("Wood"); }
};

class MatchTemplate : public CreationFixture {
protected:
    MatchTemplate() { reports = &Make("BallReports").AddComponent<BallReports>(); }

    /// Sends the ball from `from` at `velocity` in play and runs until a zone reports (or 2 s).
    void Send(const Vector3& from, const Vector3& velocity) {
        // A zone left over from an earlier Send would end the wait below at once and be taken for
        // this ball's result.
        reports->lines.clear();
        // Assigned, not or-ed, so whatever status an earlier ball left behind is replaced before
        // this one flies.
        manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Playing);
        Balls::Ball& ball = *manager->ball;
        ball.SetPosition(from);
        ball.rigidbody->SetVelocity(velocity);
        // Spin kept from an earlier flight could bend this one, so the ball starts with its given
        // velocity alone.
        ball.rigidbody->SetAngularVelocity(Vector3(0.0f));
        // 120 steps for 2 s make a step 1/60 s. The result is not checked here: a ball that
        // reaches no zone leaves FirstZone empty, and the caller's comparison fails on that.
        RunUntil([&] { return !reports->FirstZone().empty(); }, 120);
        // About two thirds of a second more. The net is met after the line is crossed, so "Net"
        // can follow "Goal", and a wrong second zone would also show up here.
        Step(40); // what else the ball meets right after, before any restart moves it
    }

    BallReports* reports = nullptr;
};

TEST_F(MatchTemplate, HoldsTheManagerBothSidesTheBallAndBothGoalsOnAHundredBySixtyPitch) {
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(100, manager->fieldEndX);
    EXPECT_EQ(60, manager->fieldEndY);
    ASSERT_NE(nullptr, manager->GameTeam1.Get());
    ASSERT_NE(nullptr, manager->GameTeam2.Get());
    EXPECT_EQ(0, manager->GameTeam1->TeamId);
    EXPECT_EQ(1, manager->GameTeam2->TeamId);
    EXPECT_EQ(4u, manager->cornerSpots.size());
    EXPECT_EQ(4u, manager->goalKickSpots.size());
    EXPECT_FALSE(manager->celebrationPoints.empty());

    const Balls::Ball& ball = *manager->ball;
    EXPECT_EQ(Engine::Physics::LayerIndex(Tags::BALL_LAYER), ball.GetObject().Layer());
    ASSERT_NE(nullptr, ball.rigidbody.Get());
    ASSERT_NE(nullptr, ball.Collider.Get());
    EXPECT_GT(ball.rigidbody->Mass(), 0.0f);
    // A capsule as high as twice its radius has no straight middle part left, only the two half
    // spheres.
    EXPECT_FLOAT_EQ(ball.Collider->Height(), 2.0f * ball.Collider->Radius()) << "a sphere";
    EXPECT_GE(ball.followSpeedCurve.Evaluate(1.0f), 1.0f) << "a held ball's glide must arrive";

    // Goal 1 defends x = 0 and faces the pitch; goal 2 the far end.
    const GoalNet& net1 = *manager->goalNet1;
    const GoalNet& net2 = *manager->goalNet2;
    EXPECT_NEAR(0.0f, net1.Position().x, 1e-4f);
    EXPECT_NEAR(100.0f, net2.Position().x, 1e-4f);
    // For a unit vector, 0.99 along x allows a turn of about 8 degrees from the pitch's long axis;
    // the sign tells which way the goal looks.
    EXPECT_GT(net1.Direction().x, 0.99f);
    EXPECT_LT(net2.Direction().x, -0.99f);
    EXPECT_FALSE(net1.goalPoints.empty());
    ASSERT_NE(nullptr, net1.GoalColliders.Get());
    ASSERT_NE(nullptr, net1.OutColliders.Get());
    EXPECT_FALSE(net1.GoalColliders->IsActive()) << "the barriers are off until the match switches them on";
    EXPECT_FALSE(net1.OutColliders->IsActive());

    // The goal areas, each at its own goal.
    EXPECT_TRUE(manager->IsInGoalSpot({2.0f, 0.0f, 30.0f}, 0));
    // z = 22 is 8 from the goal's middle at z = 30, well wide of the posts, so the area must be
    // broader than the mouth. With the next check, its depth must end between x = 5 and x = 7.
    EXPECT_TRUE(manager->IsInGoalSpot({5.0f, 0.0f, 22.0f}, 0));
    EXPECT_FALSE(manager->IsInGoalSpot({7.0f, 0.0f, 30.0f}, 0));
    EXPECT_FALSE(manager->IsInGoalSpot({98.0f, 0.0f, 30.0f}, 0));
    EXPECT_TRUE(manager->IsInGoalSpot({98.0f, 0.0f, 30.0f}, 1));
    EXPECT_FALSE(manager->IsInGoalSpot({50.0f, 0.0f, 30.0f}, 1));
    EXPECT_NE(nullptr, manager->PlayerColliderMaterial);
    ASSERT_NE(nullptr, manager->CelebrationCameraObj.Get());
    EXPECT_FALSE(manager->CelebrationCameraObj->IsActive()) << "the celebration camera waits for a scorer";
    EXPECT_NE(nullptr, manager->celebrationFollowCamera.Get());

    // Restart spots by out-zone index: 0/1 at x = 0, 2/3 at the far end, odd ones on the far half.
    for (int i = 0; i < 4; ++i) {
        // Both lists are indexed alike, so one index picks the corner and the goal kick of the
        // same quarter of the pitch.
        for (const auto* spots : {&manager->cornerSpots, &manager->goalKickSpots}) {
            const Vector3 p = (*spots)[static_cast<std::size_t>(i)]->GetTransform().Position();
            // For i = 2 the checks want x beyond 50 and z not beyond 30: far end, near half. Both
            // sides are compared as bools, so a spot on the wrong side fails in either direction.
            EXPECT_EQ(i >= 2, p.x > 50.0f) << "spot " << i;
            EXPECT_EQ(i % 2 == 1, p.z > 30.0f) << "spot " << i;
        }
    }
}

TEST_F(MatchTemplate, TheGroundCarriesTheBallButNeverMeetsThePlayers) {
    Engine::Object* top = &manager->GetObject();
    // Climbs to the root, because the search for the ground goes downwards and the ground need not
    // lie below the manager's own object.
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    const Engine::Object* ground = FindObject(*top, "Ground");
    ASSERT_NE(nullptr, ground);
    EXPECT_FALSE(Engine::Physics::LayersCollide(ground->Layer(), Engine::Physics::LayerIndex(Tags::PLAYER_LAYER)));
    Balls::Ball& ball = *manager->ball;
    ball.SetPosition({50.0f, 1.0f, 30.0f});
    ball.rigidbody->SetVelocity(Vector3(0.0f));
    Step(100);
    // The centre of a resting sphere is one radius above the surface, so this also fixes the top
    // of the ground at y = 0.
    EXPECT_NEAR(ball.Collider->Radius(), ball.GetTransform().Position().y, 0.01f) << "the ball rests on the ground";
}

// One flight and the zone it must report first. `zone` has to be spelled exactly as BallReports
// writes it, and `what` must still be unique once reduced to letters and digits, since it becomes
// the test's name.
struct ZoneCase {
    const char* what;
    Vector3 from;
    Vector3 velocity;
    const char* zone;
};

// The goals' middle is at z = 30. A ball starting 2 from the line at speed 12 gets there in about
// 0.17 s, far inside Send's limit. The ball over the bar flies at z = 29, hence the near half and
// "Out0". The corner ball is equally far from both lines at equal speed, and the goal line's out
// is the one expected first.
const ZoneCase ZONE_CASES[] = {
    {"into the near goal", {2.0f, 0.5f, 30.0f}, {-12.0f, 0.0f, 0.0f}, "Goal"},
    {"into the far goal", {98.0f, 0.5f, 31.0f}, {12.0f, 0.0f, 0.0f}, "Goal"},
    {"wide of the near goal, near half", {2.0f, 0.2f, 20.0f}, {-12.0f, 0.0f, 0.0f}, "Out0"},
    {"wide of the near goal, far half", {2.0f, 0.2f, 40.0f}, {-12.0f, 0.0f, 0.0f}, "Out1"},
    {"wide of the far goal, near half", {98.0f, 0.2f, 20.0f}, {12.0f, 0.0f, 0.0f}, "Out2"},
    {"wide of the far goal, far half", {98.0f, 0.2f, 40.0f}, {12.0f, 0.0f, 0.0f}, "Out3"},
    {"over the near bar", {2.0f, 3.6f, 29.0f}, {-12.0f, 1.0f, 0.0f}, "Out0"},
    {"over the near touchline", {50.0f, 0.2f, 2.0f}, {0.0f, 0.0f, -12.0f}, "ThrowIn"},
    {"over the far touchline", {30.0f, 0.2f, 58.0f}, {0.0f, 0.0f, 12.0f}, "ThrowIn"},
    {"out at a corner", {1.0f, 0.2f, 1.0f}, {-8.0f, 0.0f, -8.0f}, "Out0"},
};

class MatchTemplateZones : public MatchTemplate, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(MatchTemplateZones, TellGoalOutAndThrowInApart) {
    const ZoneCase& c = GetParam();
    Send(c.from, c.velocity);
    EXPECT_EQ(c.zone, reports->FirstZone()) << JoinLines(LogLines());
    // Made a string first: comparing the two char pointers would compare addresses, not text.
    const bool goal = std::string(c.zone) == "Goal";
    // Has looks through all reports, including those of the extra steps, so a goal that comes
    // after an out fails too.
    EXPECT_EQ(goal, reports->Has("Goal")) << "a goal and an out never meet";
    for (int i = 0; i < 4; ++i) {
        // For "Out2" only i = 2 may be present; for a goal or a throw-in all four must be missing.
        EXPECT_EQ(std::string(c.zone) == "Out" + std::to_string(i), reports->Has("Out" + std::to_string(i)));
    }
    if (goal) {
        // The balls are sent straight along x, so the half they start in names the goal: x = 2
        // wants true, x = 98 wants false.
        EXPECT_EQ(c.from.x < 50.0f, reports->homeOrAway) << "true: the goal at x = 0";
        EXPECT_TRUE(reports->Has("Net")) << "the ball ends in the net";
        EXPECT_FALSE(reports->Has("NetOut"));
    }
}

INSTANTIATE_TEST_SUITE_P(AroundThePitch, MatchTemplateZones, ::testing::ValuesIn(ZONE_CASES),
                         [](const ::testing::TestParamInfo<ZoneCase>& info) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "over the near bar" becomes "overthenearbar".
                             for (const char* ch = info.param.what; *ch != 0; ++ch) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can hold; the cast keeps the argument in range.
                                 if (std::isalnum(static_cast<unsigned char>(*ch))) {
                                     name += *ch;
                                 }
                             }
                             return name;
                         });

TEST_F(MatchTemplate, ThePostIsWoodworkAndTheOutsideOfTheNetIsNotTheGoal) {
    // 3.72 from the middle gives z = 26.28, which sends the ball head-on at a post. Only the
    // contact is checked, not the zone it ends in.
    Send({2.0f, 1.0f, 30.0f - 3.72f}, {-12.0f, 0.0f, 0.0f});
    EXPECT_TRUE(reports->Has("Wood")) << JoinLines(LogLines());

    // Dropped onto the roof of the net from above: out, never a goal.
    Send({-1.0f, 4.0f, 30.0f}, {0.0f, -2.0f, 0.0f});
    // Send has cleared the first ball's reports, so these three checks speak of the drop alone. It
    // starts at z = 30, exactly the middle, and the near half's index is expected there.
    EXPECT_TRUE(reports->Has("NetOut"));
    EXPECT_FALSE(reports->Has("Goal"));
    EXPECT_EQ("Out0", reports->FirstZone());
}

} // namespace
} // namespace Halvex::Tests
