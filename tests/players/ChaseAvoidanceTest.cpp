/*
 * Checks how players choose who chases a target, how a carrier judges his markers and how a runner
 * bends his path round opponents. Predicter gives the point where a chaser meets a moving target;
 * Chasers and BestOptionsToTargetPlayer rank candidates by the time to that point. CanChaseMe
 * times one marker, and CanMyMarkersChaseMe applies such times to the carrier's list. AvoidMarkers
 * rewrites a target in place. Positions, directions and speeds are written straight into the
 * players, and the settings use simple lines, so expected values can be worked out by hand.
 */
#include "engine/core/Math.h"
#include "framework/engineoptions/EngineSettings.h"
#include "match/GameTeam.h"
#include "match/MatchTeam.h"
#include "tests/players/PlayerTestKit.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::PlayerBase;

/// Players of one side with bodies that have physics on, and settings with the least content
/// these routines read: a linear progress scale for the lead, a 30 m cut-off for the fastest
/// players and a linear avoidance curve that is 0 at the edge of the range.
class ChaseFixture : public HeadlessWorld {
protected:
    static constexpr float MAX_DISTANCE = 30.0f;

    // The cut-off curve is flat at 30, so it gives the same limit at any progress. The keeper's
    // addition is not written here, so its default applies, which the tests below count as −10 m.
    ChaseFixture() {
        assets.root.Write("Singletons/EngineSettings", R"({"$type": "EngineSettings",
            "Angle_PlayerProgress": {"linear": [[0, 0], [1, 1]]},
            "BestOptionToTargetMaxDistanceByBallProgressCurve": {"linear": [[0, 30], [1, 30]]},
            "AvoidanceCurve": {"linear": [[0, 0], [1, 1]]}})");
        PlayerAssets::Forget();
        side = &Make("Side").AddComponent<GameTeam>();
        side->Team = std::make_shared<MatchTeam>();
    }

    // References stay valid as players are added, because the vector holds pointers and only those
    // move. Physics is turned on since the routines under test leave out bodies without it. The
    // default skills are the same for everyone, so pace is equal unless a test asks otherwise.
    ListedPlayer& Player(const Vector3& at, Data::Positions position = Data::Positions::CB, int skills = 50) {
        players.push_back(std::make_unique<ListedPlayer>(
            *side, PlayerAssets::Card(position, static_cast<int>(players.size()) + 1, skills),
            std::vector<std::unique_ptr<Players::Behaviours::BaseBehaviour>>{}));
        ListedPlayer& p = *players.back();
        p.Body().physics = true;
        p.SetPosition(at);
        return p;
    }
    static void Runs(ListedPlayer& p, const Vector3& direction, float speed) {
        p.Body().direction = direction;
        p.Body().moveSpeed = speed;
    }

    PlayerAssets assets;
    GameTeam* side = nullptr;
    // Declared last and so destroyed first, while the assets and the side the players were built
    // with still exist.
    std::vector<std::unique_ptr<ListedPlayer>> players;
};

void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Meeting point ------------------------------------------------------------------------------------

struct LeadCase {
    const char* name;
    Vector3 target;
    Vector3 velocity;
    // Scales the finished lead: 0.5 halves 5.544 to 2.772. Halving before the power of 1.25 would
    // give about 2.331 instead.
    float sourceProgress;
    Vector3 expected;
};

// The 90 in the sum is the angle in degrees between the run and the line to the source. A runner
// coming straight at the source has an angle of 0, so he gets no lead even at 5 m/s.
TEST_F(ChaseFixture, TheMeetingPointLeadsASidewaysRunnerAndNotAStillOrHeadOnOne) {
    // Sideways at 1 m/s from 10 m: 10^0.8 × 1 × 90 = 567.86; 567.86^1.25 × 0.002 = 5.544 m.
    const LeadCase cases[] = {
        {"standing", {10, 0, 0}, {0, 0, 0}, 1.0f, {10, 0, 0}},
        {"below the still threshold", {10, 0, 0}, {0, 0, 1e-6f}, 1.0f, {10, 0, 0}},
        {"running straight at the source", {10, 0, 0}, {-5, 0, 0}, 1.0f, {10, 0, 0}},
        {"sideways", {10, 0, 0}, {0, 0, 1}, 1.0f, {10, 0, 5.544f}},
        {"sideways, source half way up the pitch", {10, 0, 0}, {0, 0, 1}, 0.5f, {10, 0, 2.772f}},
        {"sideways, source at his own goal line", {10, 0, 0}, {0, 0, 1}, 0.0f, {10, 0, 0}},
    };
    ListedPlayer& source = Player({0, 0, 0});
    for (const LeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        source.PlayerFieldProgress = c.sourceProgress;
        ExpectNear(c.expected, PlayerBase::Predicter(source, c.target, c.velocity), 5e-3f);
    }
}

// The velocity is the direction times moveSpeed, so this gives the table's 5.544 again, and a
// direction at speed 0 adds no lead.
TEST_F(ChaseFixture, TheTwoPlayerMeetingPointReadsTheTargetsDirectionAndSpeed) {
    ListedPlayer& source = Player({0, 0, 0});
    source.PlayerFieldProgress = 1.0f;
    ListedPlayer& runner = Player({10, 0, 0});
    Runs(runner, {0, 0, 1}, 1.0f);
    ExpectNear({10, 0, 5.544f}, PlayerBase::Predicter(source, runner), 5e-3f);
    Runs(runner, {0, 0, 1}, 0.0f);
    ExpectNear({10, 0, 0}, PlayerBase::Predicter(source, runner), 1e-6f);
}

// Fastest players to a target ----------------------------------------------------------------------

TEST_F(ChaseFixture, AKeeperCountsTenMetresCloserAndTheCutOffDropsFarPlayers) {
    // The target stands still, so the meeting point is his own position. With equal pace, the
    // order by time is the order by distance.
    ListedPlayer& target = Player({0, 0, 0}, Data::Positions::ST);
    ListedPlayer& defender = Player({9, 0, 0});
    ListedPlayer& keeper = Player({18, 0, 0}, Data::Positions::GK);
    ListedPlayer& far = Player({MAX_DISTANCE + 1.0f, 0, 0});
    std::vector<PlayerBase*> candidates{&defender, &keeper, &far};

    // The keeper counts as 18 − 10 = 8 m against the defender's 9. The player at 31 m is past the
    // cut-off, so two are picked although four are allowed.
    const auto picked = PlayerBase::BestOptionsToTargetPlayer(target, candidates, 0.5f, 4, true);
    EXPECT_EQ((std::vector<PlayerBase*>{&keeper, &defender}), picked) << "the keeper competes from 8 m";

    // A keeper 35 m out is within the 30 m cut-off at 25 m.
    keeper.SetPosition({MAX_DISTANCE + 5.0f, 0, 0});
    EXPECT_EQ((std::vector<PlayerBase*>{&defender, &keeper}),
              PlayerBase::BestOptionsToTargetPlayer(target, candidates, 0.5f, 4, true));
    // The count cuts the sorted list: 1 keeps the defender at 9 m ahead of the keeper at 25. A
    // count of 0 means nobody, not everybody.
    EXPECT_EQ((std::vector<PlayerBase*>{&defender}),
              PlayerBase::BestOptionsToTargetPlayer(target, candidates, 0.5f, 1, true));
    EXPECT_TRUE(PlayerBase::BestOptionsToTargetPlayer(target, candidates, 0.5f, 0, true).empty());
}

// Both candidates are 5 m away with the same pace, so swapping the input must swap the result.
TEST_F(ChaseFixture, OffsideAndPhysicsOffPlayersAreLeftOutAndTiesKeepTheInputOrder) {
    ListedPlayer& target = Player({0, 0, 0}, Data::Positions::ST);
    ListedPlayer& left = Player({0, 0, -5});
    ListedPlayer& right = Player({0, 0, 5});
    EXPECT_EQ((std::vector<PlayerBase*>{&left, &right}),
              PlayerBase::BestOptionsToTargetPlayer(target, std::vector<PlayerBase*>{&left, &right}, 0.5f, 4,
                                                    true));
    EXPECT_EQ((std::vector<PlayerBase*>{&right, &left}),
              PlayerBase::BestOptionsToTargetPlayer(target, std::vector<PlayerBase*>{&right, &left}, 0.5f, 4,
                                                    true));

    // The null entry must be skipped. The last argument decides only about offside: true leaves
    // such players out and false lets them in, while a body with physics off stays out even with
    // false.
    std::vector<PlayerBase*> candidates{&left, nullptr, &right};
    left.CaughtInOffside = true;
    EXPECT_EQ((std::vector<PlayerBase*>{&right}),
              PlayerBase::BestOptionsToTargetPlayer(target, candidates, 0.5f, 4, true));
    EXPECT_EQ((std::vector<PlayerBase*>{&left, &right}),
              PlayerBase::BestOptionsToTargetPlayer(target, candidates, 0.5f, 4, false));
    right.Body().physics = false;
    EXPECT_EQ((std::vector<PlayerBase*>{&left}),
              PlayerBase::BestOptionsToTargetPlayer(target, candidates, 0.5f, 4, false));
}

TEST_F(ChaseFixture, TheElectionMeasuresEachCandidateToWhereHeMeetsTheRunningTarget) {
    // Two candidates as far from the target, one where he runs to and one behind him: the lead
    // toward the one behind is longer, so the one ahead reaches him first (both within the
    // cut-off). A target read as standing would tie them, and the tie would keep the input
    // order (behind first).
    struct RunCase {
        const char* name;
        Vector3 direction;
        float speed;
    };
    const RunCase cases[] = {
        {"up the touchline", {0, 0, 1}, 1.0f},
        {"slowly", {0, 0, 1}, 0.5f},
        {"down the touchline", {0, 0, -1}, 0.8f},
        {"across", {1, 0, 0}, 0.6f},
    };
    ListedPlayer& target = Player({0, 0, 0}, Data::Positions::ST);
    ListedPlayer& first = Player({0, 0, 0});
    ListedPlayer& second = Player({0, 0, 0});
    first.PlayerFieldProgress = 1.0f; // the lead is scaled by the chaser's progress
    second.PlayerFieldProgress = 1.0f;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        Runs(target, c.direction, c.speed);
        // The cross product gives the sideways direction, so both candidates start 11.3 m from the
        // target, 8 m to the same side. Up the touchline at 1 m/s, the one behind has an angle of
        // 135 degrees and a lead of about 10.4 m, the one ahead 45 degrees and about 2.6 m. That
        // makes distances of about 20.1 and 9.6 m, both under 30.
        const Vector3 side = Engine::Cross(c.direction, Vector3(0, 1, 0)) * 8.0f;
        first.SetPosition(side - c.direction * 8.0f);  // behind him
        second.SetPosition(side + c.direction * 8.0f); // where he runs to
        const std::vector<PlayerBase*> candidates{&first, &second};
        const auto picked = PlayerBase::BestOptionsToTargetPlayer(target, candidates, 0.5f, 2, true);
        EXPECT_EQ((std::vector<PlayerBase*>{&second, &first}), picked);
        // Each candidate is measured to the meeting point the pairwise prediction gives him.
        const float behind = Engine::Distance(first.Position(), PlayerBase::Predicter(first, target));
        const float ahead = Engine::Distance(second.Position(), PlayerBase::Predicter(second, target));
        EXPECT_LT(ahead, behind);
    }
}

TEST_F(ChaseFixture, CandidatesReadOnceChooseForEveryTargetAsEachPairMeasuredAfresh) {
    // The marking update reads its candidates once and weighs them against every target: each
    // pick must be the order of the reach times of each pair measured on its own (the meeting
    // point, the keeper's addition, the cut-off and the pace).
    ListedPlayer& keeper = Player({6, 0, 14}, Data::Positions::GK, 40);
    ListedPlayer& slow = Player({-4, 0, 9}, Data::Positions::CB, 20);
    ListedPlayer& quick = Player({12, 0, -3}, Data::Positions::CB, 90);
    ListedPlayer& far = Player({3, 0, -24}, Data::Positions::CM, 60);
    ListedPlayer& near = Player({-2, 0, -5}, Data::Positions::CM, 50);
    // Different progress gives each chaser his own lead on the same target, so one meeting point
    // shared by all would be wrong.
    keeper.PlayerFieldProgress = 0.1f;
    slow.PlayerFieldProgress = 0.9f;
    quick.PlayerFieldProgress = 0.4f;
    far.PlayerFieldProgress = 0.7f;
    near.PlayerFieldProgress = 0.25f;
    const std::vector<PlayerBase*> candidates{&keeper, &slow, &quick, &far, &near};
    // Built once, before any target exists. It stays valid for the whole loop because the loop
    // adds targets but changes no candidate.
    const PlayerBase::Chasers chasers(candidates, true);

    struct TargetCase {
        const char* name;
        Vector3 at;
        Vector3 direction;
        float speed;
    };
    const TargetCase cases[] = {
        {"standing", {0, 0, 0}, {0, 0, 1}, 0.0f},       {"running up", {1, 0, 2}, {0, 0, 1}, 1.2f},
        {"running across", {-3, 0, 4}, {1, 0, 0}, 0.7f}, {"running back", {5, 0, -8}, {0, 0, -1}, 0.9f},
        {"diagonal", {2, 0, 6}, {0.6f, 0, 0.8f}, 1.5f},
    };
    const float gkAddition = EngineOptions::EngineSettings::Current()->BestOptionToTargetGKAddition;
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        ListedPlayer& target = Player(c.at, Data::Positions::ST);
        Runs(target, c.direction, c.speed);
        std::vector<std::pair<float, PlayerBase*>> byHand;
        for (PlayerBase* p : candidates) {
            float d = Engine::Distance(p->Position(), PlayerBase::Predicter(*p, target));
            // The addition comes before the cut-off, so a keeper still counts at any distance
            // below 40 m.
            d += p->IsGK ? gkAddition : 0.0f;
            // Time is distance over acceleration times top speed, so a quick player farther off
            // can beat a slow one nearby. Skills start at 20 here; players without pace have their
            // own test below.
            const float pace = p->matchPlayer->GetAcceleration() * p->matchPlayer->GetTopSpeed();
            if (d < MAX_DISTANCE) {
                byHand.emplace_back(d / pace, p);
            }
        }
        std::stable_sort(byHand.begin(), byHand.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<PlayerBase*> expected;
        for (const auto& [time, p] : byHand) {
            expected.push_back(p);
        }
        std::vector<PlayerBase*> picked;
        // Five is the number of candidates, so only the cut-off can shorten the list.
        chasers.BestTo(target, 0.5f, 5, picked);
        EXPECT_EQ(expected, picked);
        EXPECT_EQ(expected, PlayerBase::BestOptionsToTargetPlayer(target, candidates, 0.5f, 5, true));
    }
}

// Players without pace go behind those who have some, but they are still listed. The defender at
// 20 m therefore comes before two players at 5 and 3 m.
TEST_F(ChaseFixture, APlayerWithoutSpeedSortsLastEvenAsAKeeperInsideTheAddition) {
    ListedPlayer& target = Player({0, 0, 0}, Data::Positions::ST);
    // 5 m with the −10 addition is −5: divided by a zero pace it would be −∞ and come first.
    ListedPlayer& frozenKeeper = Player({5, 0, 0}, Data::Positions::GK, 0);
    ListedPlayer& frozen = Player({3, 0, 0}, Data::Positions::CB, 0);
    ListedPlayer& defender = Player({20, 0, 0});
    const auto picked = PlayerBase::BestOptionsToTargetPlayer(
        target, std::vector<PlayerBase*>{&frozenKeeper, &frozen, &defender}, 0.5f, 4, true);
    EXPECT_EQ((std::vector<PlayerBase*>{&defender, &frozenKeeper, &frozen}), picked);
}

// Can a marker catch me --------------------------------------------------------------------------

struct ReachCase {
    const char* name;
    Vector3 marker;
    Vector3 myDirection;
    // Divides the time by 1 + 0.04 × share: full speed makes 3.75 / 1.04 = 3.6058, and half speed
    // divides by 1.02.
    float markerSpeedShare;
    float expected;
};

// The times fit the distance × 0.3 × a factor. Ten metres make 3, times 1.25 ahead, 2.5 to the
// side and 3.75 behind; four metres make 1.2, times 2.25 when the carrier has no direction. The
// last row has no direction to the marker either and must still give 0.
TEST_F(ChaseFixture, ReachTimeOfAMarker) {
    // The carrier stands at the origin and attacks the goal at x = 50.
    const ReachCase cases[] = {
        {"ahead, guarding the goal, run at, standing", {10, 0, 0}, {1, 0, 0}, 0.0f, 3.75f},
        {"ahead, guarding the goal, run at, full speed", {10, 0, 0}, {1, 0, 0}, 1.0f, 3.6058f},
        {"behind, run away from", {-10, 0, 0}, {1, 0, 0}, 0.0f, 11.25f},
        {"to the side", {0, 0, 10}, {1, 0, 0}, 0.0f, 7.5f},
        {"ahead of a carrier standing still", {4, 0, 0}, {0, 0, 0}, 0.5f, 1.2f * 2.25f / 1.02f},
        {"on top of the carrier", {0, 0, 0}, {1, 0, 0}, 0.0f, 0.0f},
    };
    ListedPlayer& carrier = Player({0, 0, 0}, Data::Positions::ST);
    carrier.TargetGoalNet = Vector3(50, 0, 0);
    ListedPlayer& marker = Player({0, 0, 0});
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        marker.SetPosition(c.marker);
        marker.Body().targetMoveSpeed = c.markerSpeedShare;
        carrier.Body().direction = c.myDirection;
        const auto [catches, t] = carrier.CanChaseMe(marker, 4.0f);
        EXPECT_NEAR(c.expected, t, 1e-4f);
        EXPECT_EQ(c.expected < 4.0f, catches);
    }
}

class MarkersFixture : public ChaseFixture {
protected:
    // The base class is complete before the reference is set, so Player can already add to the
    // list. Running at the goal makes a marker at x = 10 match the 3.75 s row above.
    MarkersFixture() : carrier(Player({0, 0, 0}, Data::Positions::ST)) {
        carrier.TargetGoalNet = Vector3(50, 0, 0);
        Runs(carrier, {1, 0, 0}, 5.0f);
    }
    ListedPlayer& carrier;
};

// The argument is a time limit: 3.75 s is within 4, while the 7.5 s marker alone would not catch
// him.
TEST_F(MarkersFixture, TheSoonestMarkerIsTheChaserAndCatchesWithinTheCarefulness) {
    ListedPlayer& near = Player({10, 0, 0});  // 3.75 s
    ListedPlayer& aside = Player({0, 0, 10}); // 7.5 s
    carrier.Markers.Add(&near);
    carrier.Markers.Add(&aside);
    EXPECT_TRUE(carrier.CanMyMarkersChaseMe(4.0f));
    EXPECT_EQ(&near, carrier.chaserTarget);
}

// The slower marker is added first, so the choice cannot come from list order. With a limit of 3
// nobody catches, yet chaserTarget is set: it names the soonest marker, whatever the answer.
TEST_F(MarkersFixture, MarkersTooFarForTheCarefulnessDoNotCatchButTheSoonestIsStillTheChaser) {
    ListedPlayer& near = Player({10, 0, 0});
    ListedPlayer& aside = Player({0, 0, 10});
    ListedPlayer& switchedOff = Player({1, 0, 0});
    switchedOff.Body().physics = false;
    carrier.Markers.Add(&aside);
    carrier.Markers.Add(&near);
    carrier.Markers.Add(&switchedOff);
    EXPECT_FALSE(carrier.CanMyMarkersChaseMe(3.0f));
    EXPECT_EQ(&near, carrier.chaserTarget) << "a body with physics off never chases";
}

// A limit of 100 rules out time as the reason for the answer. The old chaser must be cleared for
// an empty list and also for a list in which no marker counts, so he is set again before the
// second call.
TEST_F(MarkersFixture, WithoutMarkersNobodyCatchesAndTheChaserIsCleared) {
    ListedPlayer& old = Player({10, 0, 0});
    carrier.chaserTarget = &old;
    EXPECT_FALSE(carrier.CanMyMarkersChaseMe(100.0f));
    EXPECT_EQ(nullptr, carrier.chaserTarget);

    carrier.Markers.Add(&old);
    old.Body().physics = false;
    carrier.chaserTarget = &old;
    EXPECT_FALSE(carrier.CanMyMarkersChaseMe(100.0f));
    EXPECT_EQ(nullptr, carrier.chaserTarget);
}

// Path bending -----------------------------------------------------------------------------------

class AvoidanceFixture : public ChaseFixture {
protected:
    static constexpr float RANGE = 5.0f;
    AvoidanceFixture() : runner(Player({0, 0, 0}, Data::Positions::ST)) {}

    // The runner stands at the origin, so the returned point can be read as his step, with its
    // length and its angle from +z.
    Vector3 Avoided(std::vector<PlayerBase*> targets, const Vector3& target = GOAL_WARD) {
        Vector3 t = target;
        runner.AvoidMarkers(targets, t, RANGE);
        return t;
    }
    inline static const Vector3 GOAL_WARD{0.0f, 0.0f, 10.0f};
    ListedPlayer& runner;
};

// Without any push the 10 m target must come back unchanged, not shortened to a 2 m step. The
// keeper and the body with physics off stand only 1 m ahead, so it is not distance that leaves
// them out.
TEST_F(AvoidanceFixture, NobodyInRangeLeavesTheTarget) {
    EXPECT_EQ(GOAL_WARD, Avoided({}));
    ListedPlayer& edge = Player({RANGE, 0, 0});
    ListedPlayer& beyond = Player({0, 0, RANGE + 1.0f});
    EXPECT_EQ(GOAL_WARD, Avoided({&edge, &beyond, nullptr})) << "the curve is 0 at the edge";
    ListedPlayer& keeper = Player({0, 0, 1}, Data::Positions::GK);
    ListedPlayer& switchedOff = Player({0, 0, 1});
    switchedOff.Body().physics = false;
    EXPECT_EQ(GOAL_WARD, Avoided({&keeper, &switchedOff}));
}

TEST_F(AvoidanceFixture, APullStraightBackTurnsTheRunnerByTheMaximumAngle) {
    // An opponent straight ahead pushes 180 degrees away from the target, and the turn is cut to
    // the maximum. The expected step is 2 m long, turned by that angle from +z toward +x.
    ListedPlayer& ahead = Player({0, 0, 1});
    const float max = PlayerBase::AVOIDANCE_MAX_ANGLE * std::numbers::pi_v<float> / 180.0f;
    // Exactly opposite pull has no side; it counts as clockwise.
    ExpectNear({2.0f * std::sin(max), 0, 2.0f * std::cos(max)}, Avoided({&ahead}), 1e-4f);
}

TEST_F(AvoidanceFixture, AnOpponentToOneSideBendsTheStepAwayFromHim) {
    // The push points 45° anticlockwise of the way ahead: within the limits, so taken whole.
    ListedPlayer& rightBehind = Player({1, 0, -1});
    // Two metres along (−1, 0, 1) / √2 are −√2 in x and √2 in z.
    ExpectNear({-std::sqrt(2.0f), 0, std::sqrt(2.0f)}, Avoided({&rightBehind}), 1e-4f);
}

TEST_F(AvoidanceFixture, TheStepIsAlwaysTwoMetresAndWithinTheLimitsWhereverTheOpponentStands) {
    // The circle takes in both extremes: at 0 the push is opposite to the way ahead, at 180 it
    // agrees with it.
    for (int degrees = 0; degrees < 360; degrees += 15) {
        SCOPED_TRACE(degrees);
        const float a = static_cast<float>(degrees) * std::numbers::pi_v<float> / 180.0f;
        ListedPlayer& opponent = Player({1.5f * std::sin(a), 0, 1.5f * std::cos(a)});
        const Vector3 step = Avoided({&opponent});
        opponent.Body().physics = false;
        ASSERT_TRUE(std::isfinite(step.x) && std::isfinite(step.z));
        EXPECT_NEAR(PlayerBase::AVOIDANCE_STEP, Engine::Magnitude(step), 1e-4f);
        EXPECT_LE(Engine::Angle(GOAL_WARD, step), PlayerBase::AVOIDANCE_MAX_ANGLE + 1e-3f);
    }
}

/// The avoidance curve weighs the range's edge too: players beyond the range push as well.
class EdgeWeighingFixture : public AvoidanceFixture {
protected:
    // Runs after the base constructors, so this text replaces the settings they wrote, and Forget
    // follows the write here too. The cut-off curve is left out because this fixture's test ranks
    // nobody.
    EdgeWeighingFixture() {
        assets.root.Write("Singletons/EngineSettings", R"({"$type": "EngineSettings",
            "Angle_PlayerProgress": {"linear": [[0, 0], [1, 1]]},
            "AvoidanceCurve": {"linear": [[0, 0.5], [1, 1]]}})");
        PlayerAssets::Forget();
    }
};

TEST_F(EdgeWeighingFixture, AWeightAtTheEdgeMakesPlayersBeyondTheRangePushButNotKeepersOrBodiesOff) {
    const float max = PlayerBase::AVOIDANCE_MAX_ANGLE * std::numbers::pi_v<float> / 180.0f;
    const Vector3 turned{2.0f * std::sin(max), 0, 2.0f * std::cos(max)};
    // This is 8 m away, past the range of 5, where the curve's starting weight of 0.5 still
    // applies. Straight ahead, he pushes straight back and causes the full turn.
    ListedPlayer& farAhead = Player({0, 0, RANGE + 3.0f});
    ExpectNear(turned, Avoided({&farAhead}), 1e-4f);
    ListedPlayer& keeper = Player({0, 0, RANGE + 3.0f}, Data::Positions::GK);
    ListedPlayer& switchedOff = Player({0, 0, RANGE + 3.0f});
    switchedOff.Body().physics = false;
    EXPECT_EQ(GOAL_WARD, Avoided({&keeper, &switchedOff}));
    // Beyond and within the range alike, in either order.
    ListedPlayer& nearAhead = Player({0, 0, 1});
    // Both pushes lie on one line, so their sum still points straight back and the turn stays the
    // same.
    ExpectNear(turned, Avoided({&farAhead, &nearAhead}), 1e-4f);
    ExpectNear(turned, Avoided({&nearAhead, &farAhead}), 1e-4f);
}

// Each input makes some length zero: the range, the way to the target or the push. In the last
// case the runner is at distance 0 from himself and so within range, which is why a 2 m step comes
// back and not the 10 m target.
TEST_F(AvoidanceFixture, DegenerateInputsGiveNoNaN) {
    ListedPlayer& ahead = Player({0, 0, 1});
    // No range: nobody weighs anything, instead of 0/0.
    Vector3 t = GOAL_WARD;
    runner.AvoidMarkers(std::vector<PlayerBase*>{&ahead}, t, 0.0f);
    EXPECT_EQ(GOAL_WARD, t);
    // Already at the target: no way to bend, so the runner stays.
    ExpectNear({0, 0, 0}, Avoided({&ahead}, {0, 0, 0}), 1e-6f);
    // The runner in his own list pushes nowhere: a straight 2 m step.
    ExpectNear({0, 0, 2}, Avoided({&runner}), 1e-6f);
}

} // namespace
} // namespace Halvex::Tests
