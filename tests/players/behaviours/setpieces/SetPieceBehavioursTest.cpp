#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "players/behaviours/setpieces/CornerBehaviour.h"
#include "players/behaviours/setpieces/KickOffBehaviour.h"
#include "players/behaviours/setpieces/ThrowInBehaviour.h"
#include "tests/match/MatchFixture.h"
#include "tests/players/PlayerTestKit.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Halvex::Tests {

/// Stands in for the chasing group's class of that name, so activation by name has a target
/// whatever the factory holds.
class BallChasingWithoutCondition : public ScriptedBehaviour {};

namespace {

using namespace Halvex::MatchEngine;
using Data::Positions;
using Engine::Vector3;
using Halvex::Events::EventManager;
using Players::BallHitAnimationEvent;
using Players::PlayerBase;
using Players::Behaviours::BaseBehaviour;
using Players::Behaviours::CornerBehaviour;
using Players::Behaviours::KickOffBehaviour;
using Players::Behaviours::ThrowInBehaviour;

/// A body that can be told it is still turning, or that its kick clip is blocked.
class SetPieceBody : public FakeBody {
public:
    bool facing = true;
    bool refuseKicks = false;
    bool LookTo(float deltaTime, const Vector3& direction) override {
        FakeBody::LookTo(deltaTime, direction);
        return facing;
    }
    bool HitBall(const Vector3& velocity, Players::PlayerAnimatorVariable request,
                 Players::PlayerAnimatorVariable& result, float holdTime, bool disableVolley) override {
        return !refuseKicks && FakeBody::HitBall(velocity, request, result, holdTime, disableVolley);
    }
};

/// Counts the throw-in events and remembers who threw.
class ThrowInSpy {
public:
    ThrowInSpy() { EventManager::Subscribe(this, &ThrowInSpy::On); }
    ~ThrowInSpy() { EventManager::UnSubscribe(this, &ThrowInSpy::On); }
    ThrowInSpy(const ThrowInSpy&) = delete;
    ThrowInSpy& operator=(const ThrowInSpy&) = delete;
    void On(const MatchEngine::Events::PlayerThrowInEvent* e) { throwers.push_back(e->Player); }
    std::vector<PlayerBase*> throwers;
};

class SetPieceTest : public MatchFixture {
protected:
    SetPieceTest() {
        Engine::ObjectTemplates::Register(PlayerAssets::BODY_TEMPLATE, []() -> Engine::Object& {
            Engine::Object& o = Engine::Object::Create("PlayerBody");
            o.AddComponent<SetPieceBody>();
            return o;
        });
    }
    void TearDown() override {
        MatchManager::AllPlayers.clear();
        MatchFixture::TearDown();
    }

    struct Slot {
        Vector3 at{0.0f};
        Positions position = Positions::CM;
    };
    /// The side's players at these spots; each carries the three set-piece behaviours and the
    /// stand-in chase.
    std::vector<PlayerBase*> Side(RecordingTeam& side, const std::vector<Slot>& slots) {
        std::vector<std::unique_ptr<PlayerBase>> made;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            std::vector<std::unique_ptr<BaseBehaviour>> list;
            list.push_back(std::make_unique<ThrowInBehaviour>());
            list.push_back(std::make_unique<CornerBehaviour>());
            list.push_back(std::make_unique<KickOffBehaviour>());
            list.push_back(std::make_unique<BallChasingWithoutCondition>());
            auto p = std::make_unique<ListedPlayer>(
                side, PlayerAssets::Card(slots[i].position, static_cast<int>(i) + 1), std::move(list));
            p->Body().physics = true;
            p->SetPosition(slots[i].at);
            made.push_back(std::move(p));
        }
        side.SetPlayers(std::move(made));
        MatchManager::AllPlayers = home->GamePlayers();
        MatchManager::AllPlayers.insert(MatchManager::AllPlayers.end(), away->GamePlayers().begin(),
                                        away->GamePlayers().end());
        return side.GamePlayers();
    }
    static SetPieceBody& Body(PlayerBase& p) { return *dynamic_cast<SetPieceBody*>(p.PlayerController()); }

    template <class B> static B& Find(PlayerBase& p) {
        for (BaseBehaviour* b : p.Behaviours()) {
            if (auto* found = dynamic_cast<B*>(b)) {
                return *found;
            }
        }
        throw std::logic_error("the player has no such behaviour");
    }

    /// One tick of `behaviour` for `player` of `side`, with the match's current flags.
    bool Tick(BaseBehaviour& behaviour, PlayerBase& player, RecordingTeam& side, bool isAlreadyActive,
              std::span<PlayerBase* const> teammates = {}) {
        Players::TickContext tick;
        tick.deltaTime = 0.02f;
        tick.fieldEndX = 100;
        tick.fieldEndY = 60;
        tick.matchStatus = manager->MatchFlags;
        tick.ball = ball;
        tick.goalNet = &side == home ? manager->goalNet1.Get() : manager->goalNet2.Get();
        tick.targetGoalNet = &side == home ? manager->goalNet2.Get() : manager->goalNet1.Get();
        tick.teammates = teammates.empty() ? std::span<PlayerBase* const>(side.GamePlayers()) : teammates;
        tick.opponents = (&side == home ? away : home)->GamePlayers();
        behaviour.SetBehaviour(player, tick);
        return behaviour.Behave(isAlreadyActive);
    }

    PlayerAssets assets;
};

// Kick-off ---------------------------------------------------------------------------------------

TEST_F(SetPieceTest, KickOffActsOnlyForTheHolderWhileTheMatchWaitsExactlyForIt) {
    const auto players =
        Side(*home, {{{50.0f, 0.0f, 31.0f}, Positions::ST}, {{45.0f, 0.0f, 30.0f}, Positions::CM}});
    PlayerBase& taker = *players[0];
    PlayerBase& mate = *players[1];
    ball->Hold(&taker);
    struct Case {
        std::uint32_t flags;
        bool acts;
    };
    const Case cases[] = {
        {static_cast<std::uint32_t>(MatchStatus::NotPlaying), false},
        {static_cast<std::uint32_t>(MatchStatus::Playing), false},
        {static_cast<std::uint32_t>(MatchStatus::Freeze), false},
        {MatchStatus::Freeze | MatchStatus::WaitingForKickOff, false},
        {static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        manager->MatchFlags = c.flags;
        taker.ballHitAnimationEvent = BallHitAnimationEvent::None;
        taker.PassingTarget = nullptr;
        EXPECT_EQ(c.acts, Tick(Find<KickOffBehaviour>(taker), taker, *home, false));
        EXPECT_EQ(c.acts ? BallHitAnimationEvent::Pass : BallHitAnimationEvent::None,
                  taker.ballHitAnimationEvent);
        EXPECT_EQ(c.acts ? &mate : nullptr, taker.PassingTarget);
    }
    // A teammate of the holder never takes it.
    EXPECT_FALSE(Tick(Find<KickOffBehaviour>(mate), mate, *home, false));
}

TEST_F(SetPieceTest, KickOffReceiverIsOneOfTheFourNearestAndEachOfThemCanBeDrawn) {
    const auto players = Side(*home, {{{50.0f, 0.0f, 30.0f}, Positions::ST},
                                      {{20.0f, 0.0f, 30.0f}, Positions::CM},
                                      {{51.0f, 0.0f, 30.0f}, Positions::ST_L},
                                      {{50.0f, 0.0f, 32.0f}, Positions::ST_R},
                                      {{47.0f, 0.0f, 30.0f}, Positions::AMF},
                                      {{50.0f, 0.0f, 26.0f}, Positions::CM_L},
                                      {{50.0f, 0.0f, 20.0f}, Positions::GK}});
    PlayerBase& taker = *players[0];
    const std::set<PlayerBase*> nearest{players[2], players[3], players[4], players[5]};
    manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff);
    ball->Hold(&taker);
    std::set<PlayerBase*> drawn;
    auto& behaviour = Find<KickOffBehaviour>(taker);
    // An empty slot among the teammates is passed over.
    std::vector<PlayerBase*> withGap(players.begin(), players.end());
    withGap.insert(withGap.begin() + 1, nullptr);
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Engine::Random::Seed(seed);
        taker.ballHitAnimationEvent = BallHitAnimationEvent::None;
        ASSERT_TRUE(Tick(behaviour, taker, *home, false, withGap));
        ASSERT_TRUE(nearest.contains(behaviour.teammateToPass));
        EXPECT_EQ(behaviour.teammateToPass->Position(), taker.targetBallHitVector);
        drawn.insert(behaviour.teammateToPass);
    }
    EXPECT_EQ(nearest, drawn);
}

TEST_F(SetPieceTest, KickOffKeepsItsReceiverWhileActiveAndWaitsWithoutTeammates) {
    const auto players =
        Side(*home, {{{50.0f, 0.0f, 30.0f}, Positions::ST}, {{45.0f, 0.0f, 30.0f}, Positions::CM}});
    PlayerBase& taker = *players[0];
    manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff);
    ball->Hold(&taker);
    auto& behaviour = Find<KickOffBehaviour>(taker);
    Body(taker).facing = false;
    ASSERT_TRUE(Tick(behaviour, taker, *home, false));
    PlayerBase* first = behaviour.teammateToPass;
    ASSERT_EQ(players[1], first);
    EXPECT_EQ(BallHitAnimationEvent::None, taker.ballHitAnimationEvent) << "no pass while turning";
    // Held by the behaviour, the receiver stays even with a nearer teammate about.
    const std::vector<PlayerBase*> others{&taker, nullptr};
    ASSERT_TRUE(Tick(behaviour, taker, *home, true, others));
    EXPECT_EQ(first, behaviour.teammateToPass);

    // A fresh scan with nobody to pass to: the taker keeps the ball and waits.
    const std::vector<PlayerBase*> alone{&taker};
    Body(taker).facing = true;
    EXPECT_TRUE(Tick(behaviour, taker, *home, false, alone));
    EXPECT_EQ(nullptr, behaviour.teammateToPass);
    EXPECT_EQ(BallHitAnimationEvent::None, taker.ballHitAnimationEvent);
}

TEST_F(SetPieceTest, ARefusedKickOffPassSendsNobodyChasing) {
    const auto players =
        Side(*home, {{{50.0f, 0.0f, 30.0f}, Positions::ST}, {{45.0f, 0.0f, 30.0f}, Positions::CM}});
    PlayerBase& taker = *players[0];
    manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff);
    ball->Hold(&taker);
    Body(taker).refuseKicks = true;
    EXPECT_TRUE(Tick(Find<KickOffBehaviour>(taker), taker, *home, false));
    EXPECT_EQ(BallHitAnimationEvent::None, taker.ballHitAnimationEvent);
    EXPECT_EQ(nullptr, taker.PassingTarget);
}

// Throw-in ---------------------------------------------------------------------------------------

class ThrowInTest : public SetPieceTest {
protected:
    void SetUp() override {
        players = Side(*home, {{{40.0f, 0.0f, 0.25f}, Positions::LMF},
                               {{40.0f, 0.0f, 1.0f}, Positions::GK},
                               {{42.0f, 0.0f, 3.0f}, Positions::LB},
                               {{37.0f, 0.0f, 4.0f}, Positions::CM},
                               {{40.0f, 0.0f, 6.0f}, Positions::CM_L},
                               {{45.0f, 0.0f, 6.0f}, Positions::ST},
                               {{40.0f, 0.0f, 9.0f}, Positions::AMF},
                               {{40.0f, 0.0f, 25.0f}, Positions::CB}});
        thrower = players[0];
        thrower->IsThrowHolder = true;
        manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff);
        ball->Hold(thrower);
    }
    std::vector<PlayerBase*> players;
    PlayerBase* thrower = nullptr;
    ThrowInSpy spy;
};

TEST_F(ThrowInTest, OnlyTheThrowHolderThrows) {
    thrower->IsThrowHolder = false;
    EXPECT_FALSE(Tick(Find<ThrowInBehaviour>(*thrower), *thrower, *home, false));
    EXPECT_TRUE(spy.throwers.empty());
}

TEST_F(ThrowInTest, TheReceiverIsOneOfTheFiveNearestOutfieldPlayersNeverTheKeeper) {
    const std::set<PlayerBase*> nearest{players[2], players[3], players[4], players[5], players[6]};
    auto& behaviour = Find<ThrowInBehaviour>(*thrower);
    std::set<PlayerBase*> drawn;
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        Engine::Random::Seed(seed);
        thrower->ballHitAnimationEvent = BallHitAnimationEvent::None;
        ASSERT_TRUE(Tick(behaviour, *thrower, *home, false));
        ASSERT_TRUE(nearest.contains(behaviour.target));
        drawn.insert(behaviour.target);
    }
    EXPECT_EQ(nearest, drawn);
}

TEST_F(ThrowInTest, TheThrowIsACrossAnnouncedOnceTheThrowerFacesHisReceiver) {
    auto& behaviour = Find<ThrowInBehaviour>(*thrower);
    Body(*thrower).facing = false;
    ASSERT_TRUE(Tick(behaviour, *thrower, *home, false));
    EXPECT_EQ(MatchEngine::Enums::Acts::ThrowIn, thrower->CurrentAct);
    EXPECT_EQ(BallHitAnimationEvent::None, thrower->ballHitAnimationEvent);
    EXPECT_TRUE(spy.throwers.empty());
    EXPECT_EQ(nullptr, thrower->PassingTarget);
    PlayerBase* receiver = behaviour.target;
    EXPECT_EQ(receiver->Position() - thrower->Position(), Body(*thrower).lastLook);

    Body(*thrower).facing = true;
    ASSERT_TRUE(Tick(behaviour, *thrower, *home, true));
    EXPECT_EQ(receiver, behaviour.target);
    EXPECT_EQ(BallHitAnimationEvent::LongBall, thrower->ballHitAnimationEvent);
    EXPECT_EQ(receiver->Position(), thrower->targetBallHitVector);
    EXPECT_EQ(receiver, thrower->PassingTarget);
    EXPECT_EQ(std::vector<PlayerBase*>{thrower}, spy.throwers);
}

TEST_F(ThrowInTest, ARefusedThrowIsNeitherAnnouncedNorLeavesAReceiver) {
    Body(*thrower).refuseKicks = true;
    EXPECT_TRUE(Tick(Find<ThrowInBehaviour>(*thrower), *thrower, *home, false));
    EXPECT_TRUE(spy.throwers.empty());
    EXPECT_EQ(nullptr, thrower->PassingTarget);
}

TEST_F(ThrowInTest, WithOnlyTheKeeperNearTheThrowerWaits) {
    const std::vector<PlayerBase*> keeperOnly{thrower, players[1]};
    auto& behaviour = Find<ThrowInBehaviour>(*thrower);
    EXPECT_TRUE(Tick(behaviour, *thrower, *home, false, keeperOnly));
    EXPECT_EQ(nullptr, behaviour.target);
    EXPECT_EQ(BallHitAnimationEvent::None, thrower->ballHitAnimationEvent);
    EXPECT_TRUE(spy.throwers.empty());
}

// Corner -----------------------------------------------------------------------------------------

TEST_F(SetPieceTest, CornerAimIsTheBoxPointPulledTowardTheNearestTeammateAndPushedPastHim) {
    const auto mates = Side(*home, {{}, {}});
    PlayerBase& below = *mates[0];
    PlayerBase& wide = *mates[1];
    PlayerBase* none = nullptr;
    struct Case {
        const char* name;
        Vector3 goal;
        float direction;
        Engine::Vector2 draw;
        Vector3 taker;
        Vector3 mate;
        Vector3 expected;
    };
    const Case cases[] = {
        // Goal at x = 100: the box is centred at x = 90.85; the teammate straight below the taker.
        {"centre",
         {100.0f, 0.0f, 30.0f},
         1.0f,
         {0.0f, 0.0f},
         {95.0f, 0.0f, 60.0f},
         {95.0f, 0.0f, 30.0f},
         {94.17f, 0.0f, 23.0f}},
        {"far corner of the box",
         {100.0f, 0.0f, 30.0f},
         1.0f,
         {8.0f, 16.0f},
         {95.0f, 0.0f, 60.0f},
         {95.0f, 0.0f, 30.0f},
         {95.77f, 0.0f, 26.2f}},
        // Goal at x = 0, taker on the z = 0 touchline.
        {"mirrored",
         {0.0f, 0.0f, 30.0f},
         -1.0f,
         {-8.0f, -16.0f},
         {5.0f, 0.0f, 0.0f},
         {5.0f, 0.0f, 30.0f},
         {4.23f, 0.0f, 33.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        below.SetPosition(c.mate);
        // A teammate farther from the aim is not the one the aim is pulled to.
        wide.SetPosition(c.mate - Vector3(30.0f * c.direction, 0.0f, 0.0f));
        const std::vector<PlayerBase*> candidates{&wide, none, &below};
        const Vector3 aim = CornerBehaviour::AimPoint(c.goal, c.direction, c.draw, c.taker, candidates);
        EXPECT_NEAR(c.expected.x, aim.x, 1e-3f);
        EXPECT_NEAR(c.expected.y, aim.y, 1e-3f);
        EXPECT_NEAR(c.expected.z, aim.z, 1e-3f);
    }
    // Without teammates the box point itself.
    const Vector3 alone =
        CornerBehaviour::AimPoint({100.0f, 0.0f, 30.0f}, 1.0f, {-8.0f, 16.0f}, {100.0f, 0.0f, 60.0f}, {});
    EXPECT_NEAR(82.85f, alone.x, 1e-3f);
    EXPECT_NEAR(46.0f, alone.z, 1e-3f);
}

class CornerTest : public SetPieceTest {
protected:
    void SetUp() override {
        players = Side(*home, {{{100.0f, 0.0f, 61.0f}, Positions::CM},
                               {{5.0f, 0.0f, 30.0f}, Positions::GK},
                               {{95.0f, 0.0f, 30.0f}, Positions::ST},
                               {{92.0f, 0.0f, 38.0f}, Positions::CB},
                               {{60.0f, 0.0f, 30.0f}, Positions::CM_R}});
        taker = players[0];
        taker->IsCornerHolder = true;
        taker->TargetGoalNet = manager->goalNet2->Position();
        taker->toGoalXDirection = 1.0f;
        const float progress[] = {1.0f, 0.05f, 0.95f, 0.92f, 0.6f};
        for (std::size_t i = 0; i < players.size(); ++i) {
            players[i]->PlayerFieldProgress = progress[i];
        }
        manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff);
        ball->Hold(taker);
    }
    bool IsChasing(const PlayerBase& p) const {
        return p.ActiveBehaviour != nullptr &&
               p.ActiveBehaviour->TypeName() == "BallChasingWithoutCondition" && p.NextBehaviour == -1.0f;
    }
    std::vector<PlayerBase*> players;
    PlayerBase* taker = nullptr;
};

TEST_F(CornerTest, OnlyTheCornerHolderCrosses) {
    taker->IsCornerHolder = false;
    EXPECT_FALSE(Tick(Find<CornerBehaviour>(*taker), *taker, *home, false));
    EXPECT_EQ(BallHitAnimationEvent::None, taker->ballHitAnimationEvent);
}

TEST_F(CornerTest, TheCrossGoesToTheAimOfTheDrawnBoxPointWithoutTurning) {
    auto& behaviour = Find<CornerBehaviour>(*taker);
    {
        // The lowest draw along the pitch, the highest across it.
        std::vector<std::uint32_t> bits{0u, 0xFFFFFFFFu};
        std::size_t next = 0;
        Engine::Random::ScopedTestSource rigged([&] { return bits[std::min(next++, bits.size() - 1)]; });
        ASSERT_TRUE(Tick(behaviour, *taker, *home, false));
    }
    const Vector3 expected = CornerBehaviour::AimPoint(manager->goalNet2->Position(), 1.0f, {-8.0f, 16.0f},
                                                       taker->Position(), home->GamePlayers());
    EXPECT_EQ(expected, behaviour.target);
    EXPECT_EQ(BallHitAnimationEvent::LongBall, taker->ballHitAnimationEvent);
    EXPECT_EQ(expected, taker->targetBallHitVector);
    EXPECT_EQ(Vector3(0.0f), Body(*taker).lastLook) << "the taker never turns for a corner";
}

TEST_F(CornerTest, AttackersUpThePitchChaseOnceTheBallHasLeftTheFoot) {
    ASSERT_TRUE(Tick(Find<CornerBehaviour>(*taker), *taker, *home, false));
    for (PlayerBase* p : players) {
        EXPECT_FALSE(IsChasing(*p)) << "nobody chases a ball still at the taker's feet";
    }
    taker->BallHitEvent();
    ASSERT_EQ(nullptr, ball->HolderPlayer) << "the cross left the foot";
    EXPECT_TRUE(IsChasing(*players[2]));
    EXPECT_TRUE(IsChasing(*players[3]));
    EXPECT_FALSE(IsChasing(*players[1])) << "the keeper stays back";
    EXPECT_FALSE(IsChasing(*players[4])) << "below 0.8 field progress";
    EXPECT_TRUE(taker->chasersAfterKick.empty());
}

TEST_F(CornerTest, ARefusedCrossSendsNobodyChasing) {
    Body(*taker).refuseKicks = true;
    EXPECT_TRUE(Tick(Find<CornerBehaviour>(*taker), *taker, *home, false));
    EXPECT_TRUE(taker->chasersAfterKick.empty());
    EXPECT_EQ(BallHitAnimationEvent::None, taker->ballHitAnimationEvent);
}

} // namespace
} // namespace Halvex::Tests
