#include "players/behaviours/chasing/BallChasingBehaviour.h"

#include "engine/physics/RigidBody.h"
#include "framework/engineoptions/EngineSettings.h"
#include "players/behaviours/chasing/BallChasingWithoutCondition.h"
#include "tests/players/behaviours/chasing/PitchFixture.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::Behaviours::BallChasingBehaviour;
using Players::Behaviours::BallChasingWithoutCondition;
using Result = BallChasingBehaviour::BallChasingResult;
using Move = Players::PlayerController::MovementType;
using Data::Positions;

/// The home side's candidates, one chase behaviour each, and the other side's rivals.
class Chasing : public PitchFixture {
public:
    struct Candidate {
        float distance;
        bool keeper = false;
        bool physics = true;
        bool caughtOffside = false;
    };

protected:
    /// Home players at `distance` m in front of the still ball at (50, 0, 30), spread along z.
    void Line(const std::vector<Candidate>& candidates) {
        for (const Candidate& c : candidates) {
            ListedPlayer& p =
                Player(*home, {50.0f - c.distance, 0.0f, 30.0f}, c.keeper ? Positions::GK : Positions::CB);
            p.Body().physics = c.physics;
            p.CaughtInOffside = c.caughtOffside;
            chases.push_back(std::make_unique<BallChasingBehaviour>());
        }
    }
    BallChasingBehaviour& ChaseOf(std::size_t i) { return Ready(*chases[i], *homePlayers[i]); }
    /// A fresh home line of `candidates` whose side sends `chasers` after the ball.
    void Elect(float chasers, const std::vector<Candidate>& candidates) {
        homePlayers.clear();
        chases.clear();
        SetChasers(*home, chasers);
        Line(candidates);
    }

    /// An opponent acting on a chase whose last election gave `chasingDistance`.
    void Rival(float chasingDistance) {
        ListedPlayer& p = Player(*away, {60.0f, 0.0f, 10.0f + static_cast<float>(awayPlayers.size())});
        rivals.push_back(std::make_unique<BallChasingBehaviour>());
        rivals.back()->SetChasingDistance(chasingDistance);
        p.ActiveBehaviour = rivals.back().get();
    }

    /// Candidate `i`'s election untraced (those ahead of him decide) and traced (the whole
    /// election) give the same verdict; hands back the whole election's result.
    Result QuickVerdictIsTheWholeElections(std::size_t i) {
        BallChasingBehaviour& chase = ChaseOf(i);
        Body(*homePlayers[i]).debugger = false;
        const auto quick = chase.AmITheChaser();
        const float quickDistance = chase.ChasingDistance();
        Body(*homePlayers[i]).debugger = true;
        const auto whole = chase.AmITheChaser();
        Body(*homePlayers[i]).debugger = false;
        EXPECT_EQ(whole.first, quick.first) << "candidate " << i;
        EXPECT_EQ(whole.second, quick.second) << "candidate " << i;
        EXPECT_EQ(chase.ChasingDistance(), quickDistance) << "candidate " << i;
        return whole.first;
    }

    std::vector<std::unique_ptr<BallChasingBehaviour>> chases;
    std::vector<std::unique_ptr<BallChasingBehaviour>> rivals;
};

struct ElectionCase {
    const char* name;
    float chasers;
    std::vector<Chasing::Candidate> candidates;
    std::set<std::size_t> elected;
};

TEST_F(Chasing, TheElectionAdmitsTheNearestByTheCountAndTheDistanceLimit) {
    const std::vector<ElectionCase> cases = {
        {"one chaser: the nearest", 1, {{5}, {8}, {12}}, {0}},
        {"the second within 20 m of a count of 2", 2, {{5}, {15}, {28}}, {0, 1}},
        {"5, 25 and 28 with a count of 2: 25 / 10 > 2 ends the list", 2, {{5}, {25}, {28}}, {0}},
        {"the third within 30 m of a count of 3", 3, {{5}, {15}, {29}}, {0, 1, 2}},
        {"a count of 0 lets no outfield player chase", 0, {{5}, {8}}, {}},
        {"a count of 0 lets the nearest keeper chase", 0, {{1, true}, {20}}, {0}},
        {"a keeper who is not the nearest stays", 0, {{10}, {1, true}}, {}},
        {"a keeper counts 15 m farther: 4 m is 19", 1, {{4, true}, {12}}, {1}},
        {"a nearest keeper does not take an outfield chaser's place", 1, {{1, true}, {20}}, {0, 1}},
        {"physics off and caught offside are no candidates",
         1,
         {{2, false, false}, {3, false, true, true}, {9}},
         {2}},
        {"a negative count elects nobody", -1, {{5}, {8}}, {}},
        {"no candidate at all elects nobody", 2, {{5, false, false}, {8, false, true, true}}, {}},
    };
    for (const ElectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Elect(c.chasers, c.candidates);
        for (std::size_t i = 0; i < c.candidates.size(); ++i) {
            BallChasingBehaviour& chase = ChaseOf(i);
            const auto [result, relaxation] = chase.AmITheChaser();
            const bool elected = c.elected.count(i) == 1;
            EXPECT_EQ(elected ? Result::ChaserTrue : Result::None, result) << "candidate " << i;
            EXPECT_EQ(0.0f, relaxation);
            const float expectedDistance = c.candidates[i].distance + (c.candidates[i].keeper ? 15.0f : 0.0f);
            EXPECT_NEAR(elected ? expectedDistance : -1.0f, chase.ChasingDistance(), 1e-3f)
                << "candidate " << i;
        }
    }
}

TEST_F(Chasing, ThePlayersAheadGiveTheVerdictTheWholeTracedElectionGives) {
    // Untraced, an election reads only the candidates that come before the player; traced, it
    // sorts them all. Ties (the same distance) go by the list's order.
    const std::vector<ElectionCase> cases = {
        {"one chaser", 1, {{12}, {5}, {8}, {30}}, {}},
        {"ties go by the list", 2, {{7}, {7}, {7}, {3}}, {}},
        {"a tie behind the player", 1, {{4}, {9}, {4}, {9}}, {}},
        {"the distance limit", 3, {{5}, {18}, {35}, {29}, {41}}, {}},
        {"keepers in the list", 1, {{1, true}, {3}, {2, true}, {20}}, {}},
        {"keepers fill the election", 1, {{1, true}, {2, true}, {18}, {19}}, {}},
        {"the second is too far", 2, {{5}, {25}, {28}}, {}},
        {"a count of 0", 0, {{6, true}, {2}, {9}}, {}},
        {"a negative count", -1, {{5}, {8}}, {}},
        {"no physics and offside", 2, {{2, false, false}, {3, false, true, true}, {9}, {9}, {14}}, {}},
        {"more chasers than candidates", 6, {{11}, {2}, {27}}, {}},
    };
    for (const ElectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Elect(c.chasers, c.candidates);
        for (std::size_t i = 0; i < c.candidates.size(); ++i) {
            QuickVerdictIsTheWholeElections(i);
        }
    }
}

TEST_F(Chasing, TeammatesLeftOutOfTheCountAsFarBehindNeverChangeTheVerdict) {
    // Untraced, a teammate whose straight way to the ball is already longer than the player's
    // chase distance is not counted; the whole traced election counts everyone. A moving ball
    // puts the meeting points off the straight ways; the sides are scattered over the half.
    Engine::Physics::RigidBody& ballBody = ball->GetObject().AddComponent<Engine::Physics::RigidBody>();
    ballBody.SetUseGravity(false);
    ball->rigidbody = Engine::Ref<Engine::Physics::RigidBody>(&ballBody);
    const Vector3 velocities[] = {{0, 0, 0}, {-12, 0, 0}, {9, 0, 4}, {0, 3, -15}, {-25, 6, 10}};
    std::uint32_t draw = 12345u;
    const auto next = [&draw](float range) {
        draw = draw * 1664525u + 1013904223u;
        return static_cast<float>(draw >> 8) / static_cast<float>(1u << 24) * range;
    };
    int decided = 0;
    for (const Vector3& velocity : velocities) {
        for (float chasers : {1.0f, 2.0f, 3.0f}) {
            SCOPED_TRACE(testing::Message() << "velocity " << velocity.x << "," << velocity.y << ","
                                            << velocity.z << " chasers " << chasers);
            std::vector<Candidate> candidates;
            for (int i = 0; i < 10; ++i) {
                candidates.push_back({next(45.0f), i == 0});
            }
            Elect(chasers, candidates);
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                homePlayers[i]->SetPosition({50.0f - candidates[i].distance, 0.0f, 5.0f + next(50.0f)});
            }
            ballBody.SetVelocity(velocity);
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                decided += QuickVerdictIsTheWholeElections(i) != Result::None ? 1 : 0;
            }
        }
    }
    EXPECT_GT(decided, 15) << "the layouts elect somebody";
}

struct RememberedDistanceCase {
    const char* name;
    /// Puts the player and the ball where the first reading is taken.
    std::function<void(Players::PlayerBase&)> before;
    /// Changes one thing the chase distance depends on.
    std::function<void(Players::PlayerBase&)> change;
};

TEST_F(Chasing, TheRememberedChaseDistanceIsTheOneWorkedOutAfresh) {
    // Each election of a frame asks every candidate's chase distance; it is worked out again
    // only once something it reads has changed. After any such change the distance read must
    // be the one worked out from nothing, and must differ from the first reading (else the
    // case would not show a stale answer).
    auto nothing = [](Players::PlayerBase&) {};
    auto crossTo = [this](const Vector3& target) {
        return [this, target](Players::PlayerBase&) {
            ball->CrossTarget = target;
            ball->SetIsOnCrossMode(true);
        };
    };
    const std::vector<RememberedDistanceCase> cases = {
        {"he moves", nothing, [](Players::PlayerBase& p) { p.SetPosition({31.0f, 0.0f, 30.0f}); }},
        {"he moves by a hair", nothing,
         [](Players::PlayerBase& p) {
             const Vector3 at = p.Position();
             p.SetPosition({std::nextafter(at.x, 0.0f), at.y, at.z});
         }},
        {"the ball moves", nothing, [this](Players::PlayerBase&) { ball->SetPosition({60.0f, 0.0f, 20.0f}); }},
        {"the ball is crossed", nothing, crossTo({45.0f, 0.0f, 40.0f})},
        {"the cross lands elsewhere", crossTo({45.0f, 0.0f, 40.0f}),
         [this](Players::PlayerBase&) { ball->CrossTarget = {70.0f, 0.0f, 12.0f}; }},
        {"he becomes the keeper", nothing, [](Players::PlayerBase& p) { p.IsGK = true; }},
        // Last: it leaves the tuning changed.
        {"the tuning is read afresh", nothing,
         [this](Players::PlayerBase&) {
             assets.root.Write("Singletons/EngineSettings", R"({"$type": "EngineSettings",
                 "BallChasingChaserToBallDistanceAdditionCurve": [[0, 5]]})");
             Engine::ResourceStore::SetRoot(assets.root.Path());
         }},
    };
    // Every tuning asset the distance reads is there: a missing one is looked for on each read,
    // and nothing would be remembered at all.
    assets.root.Write("Singletons/EngineOptions_BallDropPrediction",
                      R"({"$type": "EngineOptions_BallDropPrediction"})");
    assets.root.Write("Singletons/EngineOptions_BallDropPredictionForCrosses",
                      R"({"$type": "EngineOptions_BallDropPredictionForCrosses"})");
    Engine::ResourceStore::SetRoot(assets.root.Path());
    for (const RememberedDistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Elect(1, {{20}});
        Players::PlayerBase& p = *homePlayers[0];
        ball->SetPosition({50.0f, 0.0f, 30.0f});
        ball->SetIsOnCrossMode(false);
        c.before(p);
        const float first = BallChasingBehaviour::BallChasingDistance(p, *ball);
        EXPECT_EQ(first, BallChasingBehaviour::BallChasingDistance(p, *ball)) << "read twice";

        c.change(p);
        const float remembered = BallChasingBehaviour::BallChasingDistance(p, *ball);
        p.chaseDistanceMemo.Forget();
        const float fresh = BallChasingBehaviour::BallChasingDistance(p, *ball);
        EXPECT_EQ(fresh, remembered);
        EXPECT_NE(first, fresh);
    }
}

struct HeldElectionCase {
    const char* name;
    /// The candidate whose election is held twice in one tick.
    std::size_t who;
    /// Changes one thing the election reads between the two.
    std::function<void()> change;
    /// The change comes with a new tick (the side stores it again).
    bool newTick;
    /// Sets the ball up before the first election (none: the still ball).
    std::function<void()> before = {};
};

TEST_F(Chasing, AnElectionHeldAgainInATickIsHeldAfreshOnceWhatItReadsHasChanged) {
    // A second ask in the same tick gives the first verdict while nothing it reads has changed;
    // after any change it gives the verdict of an election held afresh in a new tick.
    const std::vector<HeldElectionCase> cases = {
        {"the ball moves to him", 1, [this] { ball->SetPosition({38.0f, 0.0f, 30.0f}); }, false},
        {"he runs to the ball", 1, [this] { homePlayers[1]->SetPosition({49.0f, 0.0f, 30.0f}); }, false},
        {"his side sends more chasers", 1, [this] { SetChasers(*home, 2); }, false},
        {"he is caught offside", 0, [this] { homePlayers[0]->CaughtInOffside = true; }, false},
        {"the ball is crossed", 1,
         [this] {
             ball->CrossTarget = {38.0f, 0.0f, 30.0f};
             ball->SetIsOnCrossMode(true);
         },
         false},
        {"a nearer team mate went away before the next tick", 1,
         [this] { homePlayers[0]->SetPosition({5.0f, 0.0f, 5.0f}); }, true},
        {"the cross lands elsewhere", 1, [this] { ball->CrossTarget = {38.0f, 0.0f, 30.0f}; }, false,
         [this] {
             ball->CrossTarget = {40.0f, 0.0f, 30.0f};
             ball->SetIsOnCrossMode(true);
         }},
    };
    // Every tuning asset the election reads is there: a missing one is looked for on each
    // read, which counts as a change of the tuning, and nothing would be kept at all.
    assets.root.Write("Singletons/EngineOptions_BallDropPrediction",
                      R"({"$type": "EngineOptions_BallDropPrediction"})");
    assets.root.Write("Singletons/EngineOptions_BallDropPredictionForCrosses",
                      R"({"$type": "EngineOptions_BallDropPredictionForCrosses"})");
    Engine::ResourceStore::SetRoot(assets.root.Path());
    for (const HeldElectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ball->SetPosition({50.0f, 0.0f, 30.0f});
        ball->SetIsOnCrossMode(false);
        Elect(1, {{10}, {12}});
        if (c.before) {
            c.before();
        }
        BallChasingBehaviour& chase = ChaseOf(c.who);
        Body(*homePlayers[c.who]).debugger = false; // untraced: a traced election is always whole
        const auto first = chase.AmITheChaser();
        EXPECT_EQ(first, chase.AmITheChaser()) << "asked again with nothing changed";

        c.change();
        if (c.newTick) {
            ChaseOf(c.who);
        }
        const auto again = chase.AmITheChaser();
        const float againDistance = chase.ChasingDistance();
        BallChasingBehaviour other;
        const auto fresh = Ready(other, *homePlayers[c.who]).AmITheChaser(); // a new tick
        EXPECT_EQ(fresh, again);
        EXPECT_EQ(other.ChasingDistance(), againDistance);
        EXPECT_NE(first.first, fresh.first) << "the case changes the verdict";
    }
}

struct CautionCase {
    const char* name;
    std::vector<float> rivals;
    float ballHeight;
    bool crossMode;
    float myX;
    Result expected;
    float relaxation;
};

TEST_F(Chasing, ARivalNearerTheBallMakesAChaserInTheOwnHalfCautious) {
    // The chaser stands 10 m from the ball; at x = 40 his field progress is 0.4.
    const CautionCase cases[] = {
        {"no rival", {}, 0.0f, false, 40.0f, Result::ChaserTrue, 0.0f},
        {"a nearer rival", {6.0f}, 0.0f, false, 40.0f, Result::ChaserTrueButCaution, 0.0f},
        {"a farther rival gives a lead", {14.0f}, 0.0f, false, 40.0f, Result::ChaserTrue, 4.0f},
        {"the nearest rival sets the lead", {18.0f, 13.0f}, 0.0f, false, 40.0f, Result::ChaserTrue, 3.0f},
        {"a rival who was not elected", {-1.0f}, 0.0f, false, 40.0f, Result::ChaserTrue, 0.0f},
        {"beyond the own half", {6.0f}, 0.0f, false, 60.0f, Result::ChaserTrue, 0.0f},
        {"a ball at 0.3 m", {6.0f}, 0.3f, false, 40.0f, Result::ChaserTrue, 0.0f},
        {"a cross", {6.0f}, 0.0f, true, 40.0f, Result::ChaserTrue, 0.0f},
    };
    for (const CautionCase& c : cases) {
        SCOPED_TRACE(c.name);
        homePlayers.clear();
        awayPlayers.clear();
        chases.clear();
        rivals.clear();
        ball->SetPosition({c.myX + 10.0f, c.ballHeight, 30.0f});
        ball->SetIsOnCrossMode(c.crossMode);
        ball->CrossTarget = ball->Position();
        Player(*home, {c.myX, 0.0f, 30.0f});
        chases.push_back(std::make_unique<BallChasingBehaviour>());
        for (float r : c.rivals) {
            Rival(r);
        }
        const auto [result, relaxation] = ChaseOf(0).AmITheChaser();
        EXPECT_EQ(c.expected, result);
        EXPECT_NEAR(c.relaxation, relaxation, 1e-3f);
    }
}

struct SpacingCase {
    const char* name;
    float ballProgress;
    float apart;
    float teammateChasingDistance;
    bool suitable;
};

TEST_F(Chasing, ANearerChasingTeammateCloseByKeepsAPlayerBack) {
    // The player is 20 m from the ball; the gap is 10 − curve(progress): 3 m at 0, 9 m at 0.5.
    const SpacingCase cases[] = {
        {"2.9 m apart at progress 0", 0.0f, 2.9f, 15.0f, false},
        {"3.1 m apart at progress 0", 0.0f, 3.1f, 15.0f, true},
        {"8.9 m apart at progress 0.5", 0.5f, 8.9f, 15.0f, false},
        {"9.1 m apart at progress 0.5", 0.5f, 9.1f, 15.0f, true},
        {"a teammate farther from the ball", 0.0f, 1.0f, 25.0f, true},
        {"a teammate who was not elected", 0.0f, 1.0f, -1.0f, true},
    };
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        homePlayers.clear();
        chases.clear();
        home->BallProgress = c.ballProgress;
        Player(*home, {30.0f, 0.0f, 30.0f});
        PlayerBase& teammate = Player(*home, {30.0f, 0.0f, 30.0f + c.apart});
        chases.push_back(std::make_unique<BallChasingBehaviour>());
        BallChasingWithoutCondition teammatesChase;
        teammatesChase.SetChasingDistance(c.teammateChasingDistance);
        teammate.ActiveBehaviour = &teammatesChase;
        EXPECT_EQ(c.suitable, ChaseOf(0).EnvironmentCheckForChasing());
        teammate.ActiveBehaviour = nullptr;
        EXPECT_TRUE(ChaseOf(0).EnvironmentCheckForChasing()) << "a teammate who does not chase";
    }
}

TEST_F(Chasing, AnElectedChaserRunsFlatOutForTheBallAndACautiousOneStaysBack) {
    Line({{10}});
    PlayerBase& me = *homePlayers[0];
    ASSERT_TRUE(ChaseOf(0).Behave(false));
    ASSERT_EQ(1u, Body(me).moves.size());
    ExpectNear({50, 0, 30}, Body(me).moves[0].to);
    EXPECT_TRUE(Body(me).moves[0].faceTowards);
    EXPECT_EQ(Move::BestHeCanDo, Body(me).moves[0].movementType);
    EXPECT_EQ(Enums::Acts::GoingToGetTheBall_BallChasing, me.CurrentAct);
    EXPECT_TRUE(Body(me).looks.empty());

    // With a nearer rival at field progress 0.4 the target moves 9 % of the way to the own goal.
    Rival(6.0f);
    ASSERT_TRUE(ChaseOf(0).Behave(false));
    ExpectNear({50.0f * 0.91f, 0, 30}, Body(me).moves.back().to);
    EXPECT_EQ(Move::BestHeCanDo, Body(me).moves.back().movementType);
    EXPECT_EQ(Enums::Acts::GoingToGetTheBall_WithCaution, me.CurrentAct);
}

/// A chase whose stored election the test sets.
class StoredChase : public BallChasingBehaviour {
public:
    void Store(Result result) { chasingAct = {result, 0.0f}; }
};

/// A chase that shows the lead it would run with.
class LeadingChase : public BallChasingBehaviour {
public:
    using BallChasingBehaviour::LeadOverRivals;
};

struct LeadCase {
    const char* name;
    std::vector<float> rivals;
    /// A teammate nearer the ball than the player, with one chaser: he is not elected.
    bool nearerTeammate;
    /// The ball runs away from the player, so his chase distance is above the straight way.
    bool rolling;
    /// The lead is known without an election.
    bool withoutElection;
};

TEST_F(Chasing, TheLeadOverTheRivalsIsTheElectionsWhetherOrNotItIsHeld) {
    // The chase by name runs with the election's lead only; the election is held only when the
    // nearest rival is farther than the player's chase distance could be.
    Engine::Physics::RigidBody& ballBody = ball->GetObject().AddComponent<Engine::Physics::RigidBody>();
    ballBody.SetUseGravity(false);
    ball->rigidbody = Engine::Ref<Engine::Physics::RigidBody>(&ballBody);
    // The ball's lead along its run, as the shipped prediction has it.
    assets.root.Write("Singletons/EngineOptions_BallDropPrediction", R"({"$type": "EngineOptions_BallDropPrediction",
        "BallPrediction_Angle_Effect_DistanceCurve": {"linear": [[0, 0.3], [10, 0.8], [30, 1], [60, 1]]},
        "RelaxationToVelocityCurve": {"linear": [[0, 1], [10, 0.85], [30, 0.6]]}})");
    Engine::ResourceStore::SetRoot(assets.root.Path());
    constexpr float BETWEEN = -100.0f; // a rival between the straight way and the chase distance
    constexpr float JUST_FARTHER = -200.0f; // a quarter metre beyond the chase distance
    const LeadCase cases[] = {
        {"no rival", {}, false, false, true},
        {"a rival who was not elected", {-1.0f}, false, false, true},
        {"a nearer rival", {6.0f}, false, false, true},
        {"a farther rival", {14.0f}, false, false, false},
        {"a rival a quarter metre farther", {JUST_FARTHER}, false, false, false},
        {"a rolling ball and a rival a quarter metre farther", {JUST_FARTHER}, false, true, false},
        {"the nearest of two farther rivals", {18.0f, 13.0f}, false, false, false},
        {"a farther and a nearer rival", {18.0f, 7.0f}, false, false, true},
        {"a farther rival but not elected", {14.0f}, true, false, false},
        {"a rolling ball and a rival past the straight way", {BETWEEN}, false, true, false},
        {"a rolling ball and a farther rival", {40.0f}, false, true, false},
    };
    for (const LeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        homePlayers.clear();
        awayPlayers.clear();
        chases.clear();
        rivals.clear();
        SetChasers(*home, 1);
        ball->SetPosition({50.0f, 0.0f, 30.0f});
        ballBody.SetVelocity(c.rolling ? Vector3(14.0f, 0.0f, 3.0f) : Vector3(0.0f));
        PlayerBase& me = Player(*home, {40.0f, 0.0f, 30.0f});
        if (c.nearerTeammate) {
            Player(*home, {45.0f, 0.0f, 31.0f});
        }
        const float mine = BallChasingBehaviour::BallChasingDistance(me, *ball);
        for (float r : c.rivals) {
            const float straight = Engine::Distance(me.Position(), {50.0f, 0.0f, 30.0f});
            Rival(r == BETWEEN ? (mine + straight) * 0.5f : r == JUST_FARTHER ? mine + 0.25f : r);
        }
        if (c.rolling) {
            ASSERT_GT(mine, Engine::Distance(me.Position(), {50.0f, 0.0f, 30.0f}) + 1.0f) << "the case shows a run";
        }

        LeadingChase whole;
        const auto act = Ready(whole, me).AmITheChaser();
        const float expected = act.second;
        LeadingChase quick;
        Ready(quick, me);
        quick.SetChasingDistance(123.0f);
        const float lead = quick.LeadOverRivals();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(expected), std::bit_cast<std::uint32_t>(lead))
            << expected << " against " << lead;
        EXPECT_EQ(c.withoutElection, quick.ChasingDistance() == 123.0f) << "the election was held or not";
        if (!c.withoutElection) {
            EXPECT_EQ(whole.ChasingDistance(), quick.ChasingDistance());
            EXPECT_EQ(act, quick.LastChasingAct());
        }
    }
}

TEST_F(Chasing, ASecondaryChaserChasesCautiouslyAtNormalPace) {
    Line({{10}});
    PlayerBase& me = *homePlayers[0];
    StoredChase chase;
    chase.Store(Result::SecondaryChaser);
    ASSERT_TRUE(Ready(chase, me).Behave(true));
    ExpectNear({50.0f * 0.91f, 0, 30}, Body(me).moves.back().to);
    EXPECT_EQ(Move::Normal, Body(me).moves.back().movementType);
    EXPECT_EQ(Enums::Acts::GoingToGetTheBall_WithCaution, me.CurrentAct);
}

TEST_F(Chasing, AHighLooseBallKeepsTheChaserFacingIt) {
    Line({{10}});
    PlayerBase& me = *homePlayers[0];
    ball->SetPosition({50.0f, 3.5f, 30.0f});
    ASSERT_TRUE(ChaseOf(0).Behave(false));
    EXPECT_FALSE(Body(me).moves.back().faceTowards);
    ASSERT_EQ(1u, Body(me).looks.size());
    ExpectNear({10.0f, 3.5f, 0.0f}, Body(me).looks[0]);
}

TEST_F(Chasing, NoChaseWithAHolderOutsideNormalPlayOffsideOrWithoutAnElection) {
    Line({{10}, {12}});
    EXPECT_FALSE(ChaseOf(1).Behave(false)) << "not elected";

    ball->HolderPlayer = awayPlayers.empty() ? &Player(*away, {70, 0, 30}) : awayPlayers[0];
    EXPECT_FALSE(ChaseOf(0).Behave(false)) << "the ball has a holder";
    ball->HolderPlayer = nullptr;

    for (TeamBehaviour restart : {TeamBehaviour::WaitingForTeamGK, TeamBehaviour::OpponentThrowIn}) {
        EXPECT_FALSE(Ready(*chases[0], *homePlayers[0], restart).Behave(false));
        EXPECT_FALSE(Ready(*chases[0], *homePlayers[0], restart).Behave(true));
    }
    homePlayers[0]->CaughtInOffside = true;
    EXPECT_FALSE(ChaseOf(0).Behave(true));
    EXPECT_TRUE(Body(*homePlayers[0]).moves.empty());
}

TEST_F(Chasing, AnActiveChaseKeepsItsElectionUntilTheNextScan) {
    Line({{10}});
    ASSERT_TRUE(ChaseOf(0).Behave(false));
    SetChasers(*home, 0);
    EXPECT_TRUE(ChaseOf(0).Behave(true)) << "the stored election stands";
    EXPECT_EQ(2u, Body(*homePlayers[0]).moves.size());
    EXPECT_FALSE(ChaseOf(0).Behave(false)) << "a scan elects afresh";
    EXPECT_EQ(-1.0f, chases[0]->ChasingDistance());
}

TEST_F(Chasing, TheChaseByNameRunsOnlyWhileActiveAndUntilTheBallHasAHolder) {
    SetChasers(*home, 0);
    Line({{10}});
    PlayerBase& me = *homePlayers[0];
    BallChasingWithoutCondition chase;
    EXPECT_FALSE(Ready(chase, me).Behave(false)) << "never from a scan";

    for (int tick = 0; tick < 3; ++tick) {
        ASSERT_TRUE(Ready(chase, me).Behave(true)) << "tick " << tick;
    }
    ASSERT_EQ(3u, Body(me).moves.size());
    ExpectNear({50, 0, 30}, Body(me).moves.back().to);
    EXPECT_EQ(Move::BestHeCanDo, Body(me).moves.back().movementType);
    EXPECT_EQ(Enums::Acts::GoingToGetTheBall_BallChasing, me.CurrentAct);
    EXPECT_NEAR(10.0f, chase.ChasingDistance(), 1e-3f) << "kept for the other side although not elected";

    ball->HolderPlayer = &me;
    EXPECT_FALSE(Ready(chase, me).Behave(true));
}

} // namespace
} // namespace Halvex::Tests
