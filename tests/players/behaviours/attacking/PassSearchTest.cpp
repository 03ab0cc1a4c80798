/*
 * Checks how a passer chooses a pass, in stages: the points offered for a receiver, whether
 * opponents leave the ground and the lofted ball open, how the remaining entries are scored and
 * sorted, and which one is finally picked. The tests share one passer and the fixture's
 * hand-computable tuning, and most walk a table of cases, placing fresh players for each. Tuning
 * has to be written before the search that should use it. `Seat` has to run after the last player
 * is made and before a search that should meet opponents, and it can run only once per test.
 */
#include "tests/players/behaviours/attacking/AttackFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::PassType;
using Players::PlayerBase;

// The expected points are rounded to three decimals, so the default tolerance of 1 mm absorbs the
// rounding: 26.908 stands for 26.90792.
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

/// The passer stands at (40, 0, 30) attacking toward x = 100.
class PassSearch : public AttackFixture {
protected:
    // The base constructor has already built both sides and goals, so the passer can be made in
    // the initialiser list. He is the first player made and joins the home side's list once a test
    // calls `Seat`.
    PassSearch() : passer(&Player(*home, {40.0f, 0.0f, 30.0f})) {}

    /// Option name and point of every candidate, in order.
    static std::vector<std::pair<std::string, Vector3>>
    Points(const std::optional<std::vector<PlayerBase::PassPosition>>& positions) {
        // `value()` throws when the search gave no list at all, so a refused search fails the test
        // instead of passing for an empty list of points.
        std::vector<std::pair<std::string, Vector3>> out;
        for (const auto& p : positions.value()) {
            out.emplace_back(p.optionName, p.position);
        }
        return out;
    }
    /// "S AtFeet R1"-style labels of the scored entries, best first.
    std::vector<std::string> Labels(const std::vector<PlayerBase::ScoredPassTarget>& entries) const {
        // Keeps the order of the entries, so comparing labels checks the ranking as well as the
        // contents. `names.at` throws for a receiver without a name, which means a test must fill
        // `names` first and an unexpected receiver cannot slip through.
        std::vector<std::string> out;
        for (const auto& e : entries) {
            out.push_back(std::string(e.passType == PassType::LongPass ? "L " : "S ") + e.optionName + " " +
                          names.at(e.receiver));
        }
        return out;
    }

    // Not owned here: the fixture holds the player until `Seat` moves the owning pointer to the
    // side. The object itself keeps its address, so this pointer and the references returned by
    // `Player` remain usable afterwards.
    AttackPlayer* passer;
    // Short names for the labels, keyed by address. Tests that make new receivers for each case
    // assign the whole map again.
    std::map<const PlayerBase*, std::string> names;
};

// Candidate points --------------------------------------------------------------------------------

struct PointsCase {
    const char* name;
    Vector3 receiver;
    // Direction only; the pace is in `speed`. A standing receiver has zero for both, which makes
    // his "AtFeet" and "Lead" points coincide.
    Vector3 run;
    float speed;
    // Swaps the flat lead curve for a straight one from 0 to 1, so that the angle of the run
    // scales the lead.
    bool angleShapesTheLead;
    // In the order of the options in the settings, not of their priority: "Lead" has priority 2
    // yet follows "AtFeet" with 1. Points outside the margin are missing, not moved inside.
    std::vector<std::pair<std::string, Vector3>> expected;
};

TEST_F(PassSearch, CandidatePointsFollowTheReceiversRunAndStayInsideThePitch) {
    // Running across at 2 m/s the receiver is at (60, 0, 26) in 3 s; he is 20.396 m from the
    // passer, so the lead is 2 × (0.25 + 0.204) = 0.908 m/s; with the lead curve by angle / 180
    // (78.69° between his run and the way to the passer) it is 0.397 m/s.
    const PointsCase cases[] = {
        {"standing",
         {60, 0, 20},
         {0, 0, 0},
         0.0f,
         false,
         {{"AtFeet", {60, 0, 20}}, {"Lead", {60, 0, 20}}, {"ToGoal", {68, 0, 22}}}},
        {"running across",
         {60, 0, 20},
         {0, 0, 1},
         2.0f,
         false,
         {{"AtFeet", {60, 0, 26}}, {"Lead", {60, 0, 26.908f}}, {"ToGoal", {68, 0, 26.8f}}}},
        {"running across, lead by the run's angle",
         {60, 0, 20},
         {0, 0, 1},
         2.0f,
         true,
         {{"AtFeet", {60, 0, 26}}, {"Lead", {60, 0, 26.397f}}, {"ToGoal", {68, 0, 26.8f}}}},
        {"turning back toward his own goal: no forward-only option",
         {60, 0, 20},
         {-1, 0, 0},
         2.0f,
         false,
         {{"AtFeet", {54, 0, 20}}, {"Lead", {53.156f, 0, 20}}}},
        {"beside the touchline: only the point pulled toward the goal is inside the margin",
         {60, 0, 4},
         {0, 0, 0},
         0.0f,
         false,
         {{"ToGoal", {68, 0, 9.2f}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.angleShapesTheLead) {
            WriteSettings(R"({"PassingAngleCurve": {"linear": [[0, 0], [1, 1]]}})");
        } else {
            // Tuning stays in force until it is written again, so the flat curve has to be
            // restored. With the straight one left on, the man turning back, at 35.5° to the
            // passer, would lead by about 0.17 m instead of 0.844 m.
            WriteSettings();
        }
        AttackPlayer& receiver = Player(*home, c.receiver);
        Runs(receiver, c.run, c.speed);
        const auto got = Points(passer->FindPassPositions(receiver));
        // Stops here on a wrong count, because the loop below runs over `got` and would read past
        // the end of `expected` if there were extra points.
        ASSERT_EQ(c.expected.size(), got.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(c.expected[i].first, got[i].first);
            ExpectNear(c.expected[i].second, got[i].second);
        }
    }
}

// Pins the limit from both sides: 14 enabled options are the most that work, and one more refuses
// the whole search instead of dropping the surplus option.
TEST_F(PassSearch, FourteenEnabledOptionsAllWorkAndFifteenGiveNothingWithTheErrorLine) {
    for (int count : {14, 15}) {
        SCOPED_TRACE(count);
        std::string options;
        for (int i = 0; i < count; ++i) {
            options += std::string(i == 0 ? "" : ",") + R"({"Name": "O)" + std::to_string(i) +
                       R"(", "IsEnabled": true})";
        }
        // A merge patch replaces an array as a whole, so only the generated options remain and the
        // fixture's own four do not add to the count.
        WriteSettings(R"({"ThroughtPassOptions": [)" + options + "]}");
        AttackPlayer& receiver = Player(*home, {60, 0, 20});
        // Drops lines logged by the setup or the previous round, so the counts below belong to
        // this one search.
        LogLines().Clear();
        const auto positions = passer->FindPassPositions(receiver);
        const std::string error =
            "Pass points has 15 on engine settings, but constantly has 15 length on PlayerBase script.";
        if (count == 14) {
            ASSERT_TRUE(positions.has_value());
            EXPECT_EQ(14u, positions->size());
            EXPECT_EQ("O13", positions->back().optionName);
            EXPECT_EQ(0, LogLines().Count(error));
        } else {
            // No list at all, as distinct from a list with no points in it.
            EXPECT_FALSE(positions.has_value());
            EXPECT_EQ(1, LogLines().Count(error));
            // Seating is allowed once per test, so it happens only in this last round. The full
            // search must then turn the refused points into an empty result for the whole side.
            Seat();
            EXPECT_TRUE(passer->AvailablePassTargets(home->GamePlayers(), targetGoal->Position()).empty());
        }
    }
}

// Line of pass -------------------------------------------------------------------------------------

struct SightCase {
    const char* name;
    Vector3 receiver;
    // Where the ball is sent. When it differs from the receiver's place, the angle between the
    // two, seen from the passer, becomes a zone in which an opponent closes the ground ball.
    Vector3 target;
    std::vector<Vector3> opponents;
    // The kinds the option allows; a kind left out is closed even with nobody in the way.
    std::vector<PassType> passTypes;
    bool shortOpen;
    bool longOpen;
};

// A lofted ball passes over an opponent more than 5 m from both passer and point: at x = 50 he is
// 10 m from each, at x = 58 only 2 m from the point. Being nearer the point than the receiver
// closes both kinds: (75, 0, 38) is 9.43 m from (70, 0, 30), the receiver 10 m.
TEST_F(PassSearch, OpponentsCloseTheShortAndTheLongPassByTheirOwnRules) {
    const std::vector<PassType> both{PassType::ShortPass, PassType::LongPass};
    const SightCase cases[] = {
        {"nobody in the way", {60, 0, 30}, {60, 0, 30}, {}, both, true, true},
        {"no opponent, but the option only allows lofted balls",
         {60, 0, 30},
         {60, 0, 30},
         {},
         {PassType::LongPass},
         false,
         true},
        {"no opponent, ground balls only", {60, 0, 30}, {60, 0, 30}, {}, {PassType::ShortPass}, true, false},
        {"no opponent, lofted 10 m backward beyond the 5 m limit",
         {30, 0, 30},
         {30, 0, 30},
         {},
         both,
         true,
         false},
        {"no opponent, lofted 4 m backward", {36, 0, 30}, {36, 0, 30}, {}, both, true, true},
        {"on the line half way: over him only", {60, 0, 30}, {60, 0, 30}, {{50, 0, 30}}, both, false, true},
        {"on the line by the point: neither", {60, 0, 30}, {60, 0, 30}, {{58, 0, 30}}, both, false, false},
        {"far off to the side", {60, 0, 30}, {60, 0, 30}, {{50, 0, 50}}, both, true, true},
        {"behind the passer", {60, 0, 30}, {60, 0, 30}, {{30, 0, 30}}, both, true, true},
        {"inside the angle between receiver and lead point",
         {60, 0, 30},
         {60, 0, 40},
         {{50, 0, 32}},
         both,
         false,
         true},
        // 30° off the pass line against the receiver's 45°: outside the 20° secure angle and
        // farther from the point than the receiver, so only the angle rule closes the ground ball.
        {"inside the angle only", {60, 0, 30}, {60, 0, 50}, {{47.7f, 0, 32.1f}}, both, false, true},
        {"nearer the lead point than the receiver",
         {60, 0, 30},
         {70, 0, 30},
         {{75, 0, 38}},
         both,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttackPlayer& receiver = Player(*home, c.receiver);
        // Only this case's opponents are handed over, so players left from earlier cases play no
        // part and no seating is needed.
        std::vector<PlayerBase*> colliders;
        for (const Vector3& at : c.opponents) {
            colliders.push_back(&Player(*away, at));
        }
        // A gap in the list must be skipped, also when it is the only entry.
        colliders.push_back(nullptr);
        const auto [shortOpen, longOpen] = passer->CanSeeTarget(c.passTypes, receiver, c.target, colliders);
        EXPECT_EQ(c.shortOpen, shortOpen);
        EXPECT_EQ(c.longOpen, longOpen);
    }
}

// Scoring ---------------------------------------------------------------------------------------------

TEST_F(PassSearch, LongEntriesOutrankTheSamePointShortAndTheTermsOrderTheRest) {
    // Both stand still, so each one's "Lead" point is at his feet and differs from "AtFeet" only
    // by the option's priority. R2's "ToGoal" point is (56, 0, 46).
    AttackPlayer& r1 = Player(*home, {60, 0, 20});
    AttackPlayer& r2 = Player(*home, {45, 0, 50});
    names = {{&r1, "R1"}, {&r2, "R2"}};
    Seat();
    home->BallProgress = 0.5f;

    // R1's "ToGoal" point (68, 0, 22): 10 + 68 + 8 × 0.5 × 0.2 + 29.12 × 0.1 = 81.712.
    const auto entries =
        passer->AvailablePassTargets(std::vector<PlayerBase*>{&r1, &r2}, targetGoal->Position());
    EXPECT_EQ((std::vector<std::string>{"L ToGoal R1", "L AtFeet R1", "S Lead R1", "L ToGoal R2",
                                        "S AtFeet R1", "L AtFeet R2", "S Lead R2", "S AtFeet R2"}),
              Labels(entries));
    // Four entries for each receiver: "AtFeet" short and long, "Lead" short only, "ToGoal" long
    // only. The check also guards the fixed indexes below.
    ASSERT_EQ(8u, entries.size());
    EXPECT_NEAR(81.712f, entries[0].score, 1e-3f);
    EXPECT_NEAR(78.236f, entries[1].score, 1e-3f);
    EXPECT_NEAR(54.062f, entries[7].score, 1e-3f);
    ExpectNear({68, 0, 22}, entries[0].position);

    // The best is that first entry; 10.62° between receiver and point: (1 − 10.62 / 180) × 29.12 m.
    const PlayerBase::PassTarget best = passer->BestPassTarget(std::vector<PlayerBase*>{&r1, &r2}, {});
    EXPECT_TRUE(best.IsValid());
    EXPECT_EQ(PassType::LongPass, best.passType);
    EXPECT_EQ("ToGoal", best.optionName);
    EXPECT_EQ(&r1, best.actualTarget);
    // The divisor 180 comes from the fixture's power curve, which loses 0.5 over 90°. The distance
    // is measured to the point, not to the receiver.
    EXPECT_NEAR(27.402f, best.passPower, 1e-3f);
}

TEST_F(PassSearch, EqualScoresKeepShortBeforeLongAndTheOptionOrder) {
    // Removes what lofted balls and option priorities add to a score. The standing receiver's
    // three entries at his feet then tie, while "ToGoal" still leads because its point lies
    // farther forward.
    WriteSettings(R"({"PassingCrossPriority": 0, "PassingOptionPriorityPower": 0})");
    AttackPlayer& r1 = Player(*home, {60, 0, 20});
    names = {{&r1, "R1"}};
    Seat();
    const auto entries = passer->AvailablePassTargets(std::vector<PlayerBase*>{&r1}, {});
    // The tied entries must keep the order in which they were collected; a sort that is free to
    // swap equal scores could break this.
    EXPECT_EQ((std::vector<std::string>{"L ToGoal R1", "S AtFeet R1", "S Lead R1", "L AtFeet R1"}),
              Labels(entries));
}

TEST_F(PassSearch, OnlyOpponentsBlockAndOnlyEligibleTeammatesReceive) {
    struct Case {
        const char* name;
        std::function<void(AttackPlayer& receiver)> set;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> all{"L ToGoal R", "L AtFeet R", "S Lead R", "S AtFeet R"};
    const Case cases[] = {
        {"free", [](AttackPlayer&) {}, all},
        {"standing offside", [](AttackPlayer& r) { r.IsInOffside = true; }, {}},
        {"physics off (tackled)", [](AttackPlayer& r) { r.Body().physics = false; }, {}},
        {"a keeper: ground balls only", [](AttackPlayer& r) { r.IsGK = true; }, {"S Lead R", "S AtFeet R"}},
        {"a keeper in a dive", [](AttackPlayer& r) { r.IsGK = r.diving = true; }, {}},
        {"a diving field player is no keeper", [](AttackPlayer& r) { r.diving = true; }, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new receiver for each case, so a flag set by one case cannot leak into the next.
        // Nobody is seated yet, so no opponent interferes.
        AttackPlayer& receiver = Player(*home, {60, 0, 20});
        names = {{&receiver, "R"}};
        c.set(receiver);
        // The null teammate must be passed over without adding an entry.
        EXPECT_EQ(c.expected,
                  Labels(passer->AvailablePassTargets(std::vector<PlayerBase*>{&receiver, nullptr}, {})));
    }

    // An away player just short of a receiver's feet closes every point there but the one
    // ahead; a home player there is no blocker.
    AttackPlayer& blocked = Player(*home, {60, 0, 20});
    // Mirrors the other receiver about the passer's line z = 30, and both are labelled "R", so the
    // two results differ only through the side of the man in front.
    AttackPlayer& free = Player(*home, {60, 0, 40});
    names = {{&blocked, "R"}, {&free, "R"}};
    // Half a metre from the feet, which closes both kinds there. The point (68, 0, 22) stays open
    // to a lofted ball: he is 8.73 m from it, beyond the 5 m limit and farther than the receiver's
    // 8.25 m.
    Player(*away, {59.5f, 0, 20});
    Player(*home, {59.5f, 0, 40});
    // From here the away player counts as an opponent. The receivers of the loop are seated too,
    // but as home players they do not block, and the lists below do not name them.
    Seat();
    EXPECT_EQ((std::vector<std::string>{"L ToGoal R"}),
              Labels(passer->AvailablePassTargets(std::vector<PlayerBase*>{&blocked}, {})));
    EXPECT_EQ(all, Labels(passer->AvailablePassTargets(std::vector<PlayerBase*>{&free}, {})));
}

TEST_F(PassSearch, PointsTooCloseToThePasserOrNearerHimThanTheReceiverAreDropped) {
    // 2.9 m ahead: the points at his feet are too close; the one toward the goal is not.
    AttackPlayer& near = Player(*home, {42.9f, 0, 30});
    names = {{&near, "N"}};
    // The surviving point is a fifth of the way to the goal, at x = 42.9 + 0.2 × 57.1 = 54.32,
    // well clear of the passer.
    EXPECT_EQ((std::vector<std::string>{"L ToGoal N"}),
              Labels(passer->AvailablePassTargets(std::vector<PlayerBase*>{&near}, {})));

    // Running at the passer from 20 m: in 3 s he is at (45, 0, 30); every point lies nearer the
    // passer than where the receiver is now, and "ToGoal" is left out for the run back.
    AttackPlayer& coming = Player(*home, {60, 0, 30});
    // "AtFeet" falls 5 m from the passer and "Lead", 1.5 m further along the run, 3.5 m from him,
    // against the receiver's present 20 m.
    Runs(coming, {-1, 0, 0}, 5.0f);
    names = {{&coming, "C"}};
    EXPECT_TRUE(passer->AvailablePassTargets(std::vector<PlayerBase*>{&coming}, {}).empty());
    // With no entries the pick is an invalid target, so callers have to test `IsValid` before
    // using it.
    EXPECT_FALSE(passer->BestPassTarget(std::vector<PlayerBase*>{&coming}, {}).IsValid());
}

TEST_F(PassSearch, FindPassTargetLeavesOutThePasserAndTeammatesFarBehindUnlessTold) {
    AttackPlayer& farBehind = Player(*home, {15, 0, 30});
    AttackPlayer& behind = Player(*home, {25, 0, 30});
    names = {{&farBehind, "F"}, {&behind, "B"}};
    Seat();
    // One man is 15 m behind the passer, the other 25 m; the limit lies between the two.
    EXPECT_TRUE(passer->DoesItMakeSenseToFindThisTeammate(behind));
    EXPECT_FALSE(passer->DoesItMakeSenseToFindThisTeammate(farBehind));

    // The passer is in the list himself, as he would be in his side's full list, and must not
    // become his own target.
    const std::vector<PlayerBase*> both{passer, &farBehind};
    EXPECT_FALSE(passer->FindPassTarget(both, {}, false).IsValid());
    // The flag lifts only the limit on teammates far behind. The pass found is a ground ball to
    // his feet, since 25 m backward is beyond the 5 m allowed for lofted balls.
    const PlayerBase::PassTarget told = passer->FindPassTarget(both, {}, true);
    ASSERT_TRUE(told.IsValid());
    EXPECT_EQ(&farBehind, told.actualTarget);
    // A teammate who is left out does not end the search; the next one is still considered.
    EXPECT_EQ(&behind,
              passer->FindPassTarget(std::vector<PlayerBase*>{passer, &farBehind, &behind}, {}, false)
                  .actualTarget);
}

TEST_F(PassSearch, FrontAndFieldMeasuresFollowTheAttackDirection) {
    // Same spot as the passer but attacking x = 0, so the signs of the x measures turn round.
    AttackPlayer& awayPlayer = Player(*away, {40, 0, 30});
    // The distance ahead counts along x alone and the limit itself is included: 45 − 40 = 5 passes
    // although z is 30 m off. A negative limit allows points behind, so 38, 2 m back, passes −5.
    EXPECT_TRUE(passer->IsFrontOfMe({45, 0, 0}, 5.0f));
    EXPECT_FALSE(passer->IsFrontOfMe({44.9f, 0, 0}, 5.0f));
    EXPECT_TRUE(passer->IsFrontOfMe({38, 0, 0}, -5.0f));
    EXPECT_TRUE(awayPlayer.IsFrontOfMe({35, 0, 0}, 5.0f));
    EXPECT_FALSE(awayPlayer.IsFrontOfMe({45, 0, 0}, 5.0f));
    // Progress toward the attacked goal: x itself for the home side, 100 − 70 = 30 for the away
    // side.
    EXPECT_FLOAT_EQ(70.0f, passer->XPower(100.0f, {70, 0, 0}));
    EXPECT_FLOAT_EQ(30.0f, awayPlayer.XPower(100.0f, {70, 0, 0}));
    // The margin's edge is still inside: x = 5 and z = 60 − 5 = 55 both pass, while 95.1 and 4.9
    // miss by 0.1 m.
    EXPECT_TRUE(passer->BoundCheck(5.0f, {5, 0, 55}, {100, 60}));
    EXPECT_FALSE(passer->BoundCheck(5.0f, {95.1f, 0, 30}, {100, 60}));
    EXPECT_FALSE(passer->BoundCheck(5.0f, {50, 0, 4.9f}, {100, 60}));
}

} // namespace
} // namespace Halvex::Tests
