/*
 * Checks how a match restarts after the ball goes out: who gets the ball, where both sides are
 * placed, and when play may go on. A test raises an out or throw-in event, or calls the manager
 * directly, then runs simulated time and inspects flags, ball, players, logged lines and cameras.
 * The expected path is an immediate freeze, the set-up about one second later, and the wait for
 * the kick one second after that, plus the length of a screen fade if one runs. The corner set-up
 * tests skip this timing and call the team's placement with hand-made tables. Much of the state is
 * static on MatchManager, so the fixture resets it around each test.
 */
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/RawImage.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "framework/CameraTransition.h"
#include "framework/database/PlayerEntry.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/fieldpositions/FieldPositionTables.h"
#include "framework/fieldpositions/FieldPositionUtility.h"
#include "match/MatchPlayer.h"
#include "match/statistics/StatisticsManager.h"
#include "players/behaviours/setpieces/CornerBehaviour.h"
#include "players/behaviours/setpieces/KickOffBehaviour.h"
#include "players/behaviours/setpieces/ThrowInBehaviour.h"
#include "tests/support/LogLines.h"
#include "tests/match/MatchFixture.h"
#include "tests/players/PlayerTestKit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Data::Positions;
using Engine::Vector3;
using Halvex::Events::EventManager;
using Players::PlayerBase;
using Tactics::TeamBehaviour;

/// A player whose formation spot the test gives; it remembers what the restart asked.
class PlacedPlayer : public ListedPlayer {
public:
    using ListedPlayer::ListedPlayer;
    // Returned whatever the arguments are, so a test that leaves it alone sends the player to the
    // middle of the pitch.
    Vector3 spot{50.0f, 0.0f, 30.0f};
    // This and the fields below start at values a real request does not give, so a player who was
    // not asked for a position can be told from one who was.
    TeamBehaviour askedBehaviour = TeamBehaviour::ParameterCount;
    Vector3 askedAround{-1.0f};
    float askedOffsideLine = -1.0f;
    const GoalNet* askedGoal = nullptr;
    const GoalNet* askedTarget = nullptr;

    // Keeps the addresses of the two goals, not copies, so a test can check by identity which goal
    // was passed as the player's own and which as the target. A later request overwrites the
    // earlier one.
    Vector3 GetFieldPosition(bool, TeamBehaviour teamBehaviour, int, int, const Vector3& ballPosition,
                             const PlayerBase*, float offsideLine, const GoalNet& goalNet,
                             const GoalNet& targetGoalNet) override {
        askedBehaviour = teamBehaviour;
        askedAround = ballPosition;
        askedOffsideLine = offsideLine;
        askedGoal = &goalNet;
        askedTarget = &targetGoalNet;
        return spot;
    }
};

/// Records the restart events.
class RestartEvents {
public:
    // Each subscription here has its counterpart in the destructor; one left behind would let the
    // event manager call into a destroyed recorder.
    RestartEvents() {
        EventManager::Subscribe(this, &RestartEvents::Whistle);
        EventManager::Subscribe(this, &RestartEvents::Corner);
        EventManager::Subscribe(this, &RestartEvents::WentOut);
    }
    ~RestartEvents() {
        EventManager::UnSubscribe(this, &RestartEvents::Whistle);
        EventManager::UnSubscribe(this, &RestartEvents::Corner);
        EventManager::UnSubscribe(this, &RestartEvents::WentOut);
    }
    // The subscriptions are tied to this object's address. A copy would receive no events, yet its
    // destructor would still unsubscribe.
    RestartEvents(const RestartEvents&) = delete;
    RestartEvents& operator=(const RestartEvents&) = delete;

    void Whistle(const MatchEngine::Events::RefereeShortWhistleEvent*) { lines.push_back("Whistle"); }
    void Corner(const MatchEngine::Events::CornerEvent* e) {
        // The part number goes into the text, so corner 3 is recorded as "Corner 3" and a wrong
        // corner fails the comparison.
        lines.push_back("Corner " + std::to_string(e->Part));
    }
    void WentOut(const MatchEngine::Events::ShootWentOutEvent*) { lines.push_back("WentOut"); }
    // Kept in order of arrival. Tests compare the whole list, so an extra, missing or swapped
    // event fails.
    std::vector<std::string> lines;
};

// Adds the pitch markers, barriers and two sides of recording players that a restart needs. Tests
// call TwoSides or Side first, because the constructor creates no players.
class RestartTest : public MatchFixture {
protected:
    RestartTest() {
        auto& root = *manager->offsideLine1->Parent();
        // Creates one marker object per point, named with its index, such as "Corner2". The
        // position in the returned list is the index used by the out events, Corner and GoalKick.
        auto spots = [&](const char* name, const std::vector<Vector3>& at) {
            std::vector<Engine::Ref<Engine::Object>> markers;
            for (std::size_t i = 0; i < at.size(); ++i) {
                auto& m = Make(std::string(name) + std::to_string(i), &root);
                m.GetTransform().SetPosition(at[i]);
                markers.emplace_back(&m);
            }
            return markers;
        };
        // Indices 0 and 1 lie at x = 0, indices 2 and 3 at x = 100; the odd ones are on the side
        // with the larger z. Corner 3 is therefore (100, 0, 60). The goal-kick spots below follow
        // the same order.
        manager->cornerSpots = spots("Corner", {{0, 0, 0}, {0, 0, 60}, {100, 0, 0}, {100, 0, 60}});
        manager->goalKickSpots = spots("GoalKick", {{5, 0, 25}, {5, 0, 35}, {95, 0, 25}, {95, 0, 35}});
        // The two lines get different x values, 20 and 70, so the number a player receives shows
        // which line was used.
        manager->offsideLine1->GetTransform().SetPosition({20.0f, 0.0f, 30.0f});
        manager->offsideLine2->GetTransform().SetPosition({70.0f, 0.0f, 30.0f});
        // The barriers start switched off, so finding them on later proves that a restart raised
        // them.
        for (GoalNet* net : {manager->goalNet1.Get(), manager->goalNet2.Get()}) {
            net->OutColliders = &Make("OutColliders", &net->GetObject());
            net->OutColliders->SetActive(false);
        }
        // Turns the second goal to look toward negative x, opposite to the first. The corner
        // placement reads the direction of the net, so the two goals must face each other.
        manager->goalNet2->GetTransform().SetRotation(Engine::LookRotation({-1.0f, 0.0f, 0.0f}));
        // The camera hooks and the current corner tables are static and would otherwise carry over
        // from a test that ran earlier in the same process.
        MatchManager::RestartCamera = {};
        FieldPositions::AttackerCornerPositioning::ForgetCurrentForTests();
        FieldPositions::DefenderCornerPositioning::ForgetCurrentForTests();
        manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Playing);
    }
    void TearDown() override {
        // Only a test that measures distances installs statistics. They are disposed of while the
        // match and its ball still exist, before the base fixture takes those down.
        if (MatchManager::Statistics) {
            MatchManager::Statistics->Dispose();
            MatchManager::Statistics.reset();
        }
        MatchManager::RestartCamera = {};
        // This static list outlives the fixture and would keep entries for players who are gone
        // after the teardown.
        MatchManager::AllPlayers.clear();
        MatchFixture::TearDown();
    }

    // Filled by position in braces: place, role, height, skills. {{30, 0, 10}, CB, 180, 40} gives
    // a defender of height 180 with skills of 40; values left out take the defaults.
    struct Slot {
        Vector3 at{0.0f};
        Positions position = Positions::CM;
        int height = 180;
        int skills = 50;
    };
    // Builds one side and hands the players to the team, which owns them from then on. The
    // returned pointers only observe: they follow the order of the slots and become invalid once
    // the side is replaced or cleared.
    std::vector<PlacedPlayer*> Side(RecordingTeam& side, const std::vector<Slot>& slots) {
        std::vector<std::unique_ptr<PlayerBase>> made;
        std::vector<PlacedPlayer*> result;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            auto card = PlayerAssets::Card(slots[i].position, static_cast<int>(i) + 1, slots[i].skills);
            card->Player->height = slots[i].height;
            // Keeps ids distinct across the sides as long as a side has at most 11 slots. The home
            // side gets 0, 1, 2 and so on, the away side 11, 12, 13.
            card->Player->id = side.TeamId * 11 + static_cast<int>(i);
            // The takers' own behaviours, so a restart set up here is also taken.
            std::vector<std::unique_ptr<Players::Behaviours::BaseBehaviour>> list;
            list.push_back(std::make_unique<Players::Behaviours::ThrowInBehaviour>());
            list.push_back(std::make_unique<Players::Behaviours::CornerBehaviour>());
            list.push_back(std::make_unique<Players::Behaviours::KickOffBehaviour>());
            auto p = std::make_unique<PlacedPlayer>(side, card, std::move(list));
            p->Body().physics = true;
            p->SetPosition(slots[i].at);
            // The raw pointer has to be taken before the next line moves the owner away. The
            // player himself stays at the same address, so the pointer remains good.
            result.push_back(p.get());
            made.push_back(std::move(p));
        }
        side.SetPlayers(std::move(made));
        // Rebuilt from both teams on each call, home first. When both sides are replaced, the
        // second call also drops the entries for old players that the first one still copied in.
        MatchManager::AllPlayers = home->GamePlayers();
        MatchManager::AllPlayers.insert(MatchManager::AllPlayers.end(), away->GamePlayers().begin(),
                                        away->GamePlayers().end());
        return result;
    }
    /// Four players a side: the keeper at his goal, three outfield players up the pitch.
    void TwoSides() {
        // The ball may still refer to players of the previous sides, which the calls below
        // destroy, so it has to let go of them first.
        ball->ForgetPlayers();
        homeSide = Side(*home, {{{3, 0, 30}, Positions::GK},
                                {{30, 0, 10}, Positions::CB},
                                {{40, 0, 50}, Positions::CM},
                                {{60, 0, 55}, Positions::ST}});
        awaySide = Side(*away, {{{97, 0, 30}, Positions::GK},
                                {{70, 0, 40}, Positions::CB},
                                {{50, 0, 58}, Positions::CM},
                                {{35, 0, 57}, Positions::ST}});
    }
    bool Waiting() const { return IsExactly(manager->MatchFlags, MatchStatus::WaitingForKickOff); }
    bool Frozen() const { return IsExactly(manager->MatchFlags, MatchStatus::Freeze); }
    // True only when the barriers of both goals are up.
    bool OutCollidersOn() const {
        return manager->goalNet1->OutColliders->IsActive() && manager->goalNet2->OutColliders->IsActive();
    }
    /// Real seconds from now until the match waits for the kick (or −1 within the limit).
    double SecondsUntilWaiting(double limit = 6.0) {
        // Real time is used because it goes on when the time scale is zero, which one of the tests
        // relies on.
        const double start = Engine::Time::RealTime();
        // The limit becomes a number of steps at 60 to the second, so the default of 6.0 allows
        // 360 steps. Callers that need success check for a result above zero, which -1 fails.
        if (!RunUntil([&] { return Waiting(); }, static_cast<int>(limit * 60.0))) {
            return -1.0;
        }
        return Engine::Time::RealTime() - start;
    }

    PlayerAssets assets;
    // Being a member, the recorder listens from before the constructor body until after TearDown,
    // so its lines pile up unless a test clears them.
    RestartEvents events;
    // Observers only; the teams own the players. Index 0 is the keeper after TwoSides, but not
    // after every hand-made side.
    std::vector<PlacedPlayer*> homeSide;
    std::vector<PlacedPlayer*> awaySide;
};

// Routing ----------------------------------------------------------------------------------------

TEST_F(RestartTest, OverTheGoalLineOffAnAttackerIsAGoalKickOffADefenderACorner) {
    TwoSides();
    struct Case {
        int index;
        int toucherSide; // 0 home, 1 away, -1 nobody
        bool goalKick;
    };
    // Beyond x = 0 the away side attacks, beyond x = 100 the home side.
    const Case cases[] = {{0, 1, true},  {1, 0, false},  {2, 0, true},
                          {3, 1, false}, {1, -1, false}, {2, -1, false}};
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: index 1 shows 10 for a home toucher
        // and 9 for nobody, index 3 with away shows 31.
        SCOPED_TRACE(c.index * 10 + c.toucherSide);
        // The corner's whistle from the previous case arrives during the wait at the end of the
        // loop and must not count for this one.
        events.lines.clear();
        manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Playing);
        ball->LastTouchedPlayer = c.toucherSide < 0 ? nullptr : (c.toucherSide == 0 ? homeSide : awaySide)[3];
        EventManager::Trigger(MatchEngine::Events::OutEvent(c.index));
        EXPECT_TRUE(Frozen());
        EXPECT_TRUE(OutCollidersOn());
        // A goal kick whistles at once. A corner only announces itself here; its whistle comes
        // later, with the set-up.
        const std::vector<std::string> expected =
            c.goalKick ? std::vector<std::string>{"WentOut", "Whistle"}
                       : std::vector<std::string>{"Corner " + std::to_string(c.index)};
        EXPECT_EQ(expected, events.lines);
        // Longer than the two seconds a restart needs, so the pending one has ended before the
        // next case begins.
        RunFor(3.0);
    }
}

// Throw-ins ----------------------------------------------------------------------------------------

TEST_F(RestartTest, AThrowInGoesToTheOtherSideAndIsTakenJustInsideTheLineByAnOutfieldPlayer) {
    TwoSides();
    // The away keeper stands nearest the spot; he never takes a throw-in.
    awaySide[0]->SetPosition({31.0f, 0.0f, 59.0f});
    awaySide[0]->spot = {31.0f, 0.0f, 59.0f};
    // He is the nearest outfield player of his side to the throw, both from his starting place at
    // (35, 57) and from this spot at (33, 57).
    awaySide[3]->spot = {33.0f, 0.0f, 57.0f};
    awaySide[2]->spot = {20.0f, 0.0f, 70.0f}; // beyond the touchline: kept 2 m inside
    // Outside the pitch in x and too close to the line in z, so both coordinates have to be
    // brought to 2.
    homeSide[1]->spot = {-5.0f, 0.0f, 1.0f};
    ball->LastTouchedPlayer = homeSide[2];
    // The ball is reported 1.5 m beyond the touchline at z = 60. The point is pulled back to the
    // line in z while x and the height of 1.2 stay, which the checks on the requested position
    // rely on.
    EventManager::Trigger(MatchEngine::Events::ThrowInEvent({30.0f, 1.2f, 61.5f}));
    EXPECT_TRUE(Frozen());
    EXPECT_FALSE(OutCollidersOn()) << "only goal kicks and corners raise the barriers";
    EXPECT_EQ(std::vector<std::string>{"Whistle"}, events.lines);

    // Together with the 0.2 seconds below this brackets the one-second delay: nothing may have
    // happened at 0.9, everything must be in place at 1.1.
    RunFor(0.9);
    EXPECT_EQ(nullptr, ball->HolderPlayer) << "the set-up waits a second";
    RunFor(0.2);
    PlacedPlayer* taker = awaySide[3];
    ASSERT_EQ(taker, ball->HolderPlayer);
    EXPECT_TRUE(taker->IsThrowHolder);
    EXPECT_FALSE(awaySide[0]->IsThrowHolder);
    // A quarter of a metre inside the line, 60 - 0.25 = 59.75, and on the ground although the ball
    // came in at height 1.2.
    EXPECT_EQ(Vector3(30.0f, 0.0f, 59.75f), taker->Position());

    // The side with the ball is placed around the point on the line, the other side around the
    // point it is taken from.
    for (PlacedPlayer* p : awaySide) {
        EXPECT_EQ(TeamBehaviour::TeamThrowIn, p->askedBehaviour);
        EXPECT_EQ(Vector3(30.0f, 1.2f, 60.0f), p->askedAround);
        // Each side gets its own line: 20 is the x of the first, used for away, and 70 that of the
        // second, used for home.
        EXPECT_EQ(20.0f, p->askedOffsideLine);
        EXPECT_EQ(manager->goalNet2.Get(), p->askedGoal);
        EXPECT_EQ(manager->goalNet1.Get(), p->askedTarget);
    }
    for (PlacedPlayer* p : homeSide) {
        EXPECT_EQ(TeamBehaviour::OpponentThrowIn, p->askedBehaviour);
        EXPECT_EQ(Vector3(30.0f, 1.2f, 59.75f), p->askedAround);
        EXPECT_EQ(70.0f, p->askedOffsideLine);
        EXPECT_EQ(manager->goalNet1.Get(), p->askedGoal);
    }
    // The wanted z of 70 becomes 60 - 2 = 58, while x = 20 is already within bounds and stays.
    EXPECT_EQ(Vector3(20.0f, 0.0f, 58.0f), awaySide[2]->Position());
    EXPECT_EQ(Vector3(2.0f, 0.0f, 2.0f), homeSide[1]->Position());
    // The ball itself lies on the line at z = 60, not at the thrower's 59.75.
    EXPECT_NEAR(30.0f, ball->Position().x, 1e-4f);
    EXPECT_NEAR(60.0f, ball->Position().z, 1e-4f);
    // The set-up alone does not release play; the second wait is still running at 1.1 seconds.
    EXPECT_FALSE(Waiting());
}

TEST_F(RestartTest, TheThrowerThrowsOnlyOnceTheMatchWaitsAndTheThrowRestartsPlay) {
    TwoSides();
    ball->LastTouchedPlayer = homeSide[2];
    EventManager::Trigger(MatchEngine::Events::ThrowInEvent({40.0f, 0.2f, 60.0f}));
    RunFor(1.1);
    PlayerBase* thrower = ball->HolderPlayer;
    ASSERT_NE(nullptr, thrower);
    // A third of a second, which keeps the test inside the second wait: 1.1 + 0.33 is still short
    // of 2 seconds.
    Step(20);
    EXPECT_EQ(Players::BallHitAnimationEvent::None, thrower->ballHitAnimationEvent) << "frozen: nobody acts";
    ASSERT_GT(SecondsUntilWaiting(), 0.0);
    // Gives the thrower's behaviour a moment to notice the new match status and choose his throw
    // and receiver.
    Step(2);
    ASSERT_EQ(Players::BallHitAnimationEvent::LongBall, thrower->ballHitAnimationEvent);
    // Has to be read before the ball is released, since the checks concern the choice made for
    // this throw.
    PlayerBase* receiver = thrower->PassingTarget;
    ASSERT_NE(nullptr, receiver);
    EXPECT_EQ(away, receiver->team);
    EXPECT_FALSE(receiver->IsGK);
    thrower->BallHitEvent(); // the throw clip's contact frame
    EXPECT_EQ(nullptr, ball->HolderPlayer);
    EXPECT_FALSE(thrower->IsThrowHolder);
    EXPECT_TRUE(HasFlag(manager->MatchFlags, MatchStatus::Playing));
}

TEST_F(RestartTest, AThrowInOffTheAwaySideOrWithNoToucherIsTheHomeSides) {
    TwoSides();
    // The casts give both list entries one type; a player pointer and a bare nullptr could not be
    // deduced together.
    for (PlayerBase* toucher : {static_cast<PlayerBase*>(awaySide[1]), static_cast<PlayerBase*>(nullptr)}) {
        for (PlayerBase* p : homeSide) {
            // Without this, a flag left from the first pass could make the second one succeed by
            // itself.
            p->IsThrowHolder = false;
        }
        ball->LastTouchedPlayer = toucher;
        manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Playing);
        // Two metres outside the opposite touchline: z is brought to 0 and the thrower stands 0.25
        // inside it, the mirror of 59.75 on the far side.
        EventManager::Trigger(MatchEngine::Events::ThrowInEvent({45.0f, 0.3f, -2.0f}));
        RunFor(1.1);
        ASSERT_NE(nullptr, ball->HolderPlayer);
        EXPECT_EQ(home, ball->HolderPlayer->team);
        EXPECT_TRUE(ball->HolderPlayer->IsThrowHolder);
        EXPECT_NEAR(0.25f, ball->HolderPlayer->Position().z, 1e-4f);
        // Brings the total to 3.1 seconds, so the first restart is over before the second is
        // raised.
        RunFor(2.0);
    }
}

// Goal kicks -------------------------------------------------------------------------------------

TEST_F(RestartTest, AGoalKickIsTakenFromItsSpotByTheNearestPlayerOneMetreBehindTheBall) {
    struct Case {
        int index;
        bool homeKicks;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE(c.index);
        // Fresh sides for each case, so flags, places and requests recorded in the previous one
        // cannot satisfy the checks. The references below are bound afterwards and see the new
        // players.
        TwoSides();
        std::vector<PlacedPlayer*>& kicking = c.homeKicks ? homeSide : awaySide;
        std::vector<PlacedPlayer*>& other = c.homeKicks ? awaySide : homeSide;
        const Vector3 spot =
            manager->goalKickSpots[static_cast<std::size_t>(c.index)]->GetTransform().Position();
        // The keeper's spot is beside the goal-kick spot: a keeper may take it.
        kicking[0]->spot = spot + Vector3(0.0f, 0.0f, 1.0f);
        ball->LastTouchedPlayer = other[3];
        manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Playing);
        // Called directly, so the choice between corner and goal kick plays no part here. The
        // index alone decides the side: 0 and 1 are home's, 2 and 3 away's.
        manager->GoalKick(c.index);
        EXPECT_TRUE(OutCollidersOn());
        RunFor(1.1);
        // The barriers stay up only until the set-up, about one second after the call.
        EXPECT_FALSE(OutCollidersOn());
        ASSERT_EQ(kicking[0], ball->HolderPlayer);
        EXPECT_TRUE(kicking[0]->IsGoalKickHolder);
        const GoalNet& target = c.homeKicks ? *manager->goalNet2 : *manager->goalNet1;
        // One metre from the spot on the side away from the target goal, so the kicker has the
        // ball between himself and the goal he plays toward. Dropping the height puts him on the
        // ground.
        Vector3 behind = spot - Engine::Normalized(target.Position() - spot);
        behind.y = 0.0f;
        EXPECT_NEAR(0.0f, Engine::Distance(behind, kicking[0]->Position()), 1e-4f);
        EXPECT_EQ(TeamBehaviour::WaitingForTeamGK, kicking[1]->askedBehaviour);
        EXPECT_EQ(TeamBehaviour::WaitingForOpponentGK, other[1]->askedBehaviour);
        EXPECT_GT(SecondsUntilWaiting(), 0.0);
        kicking[0]->IsGoalKickHolder = false;
    }
}

TEST_F(RestartTest, AGoalKickMayGoToAnOutfieldPlayerNearestTheSpot) {
    TwoSides();
    // The keeper ends about 15.8 m from the spot at (5, 25) and the defender about 1.4 m, so a
    // rule that prefers the keeper would fail here.
    homeSide[0]->spot = {20.0f, 0.0f, 30.0f};
    homeSide[1]->spot = {6.0f, 0.0f, 24.0f};
    manager->GoalKick(0);
    RunFor(1.1);
    EXPECT_EQ(homeSide[1], ball->HolderPlayer);
    EXPECT_TRUE(homeSide[1]->IsGoalKickHolder);
}

// The waits ----------------------------------------------------------------------------------------

TEST_F(RestartTest, WithoutAScreenTransitionTheRestartFollowsOneSecondAfterTheSetUp) {
    TwoSides();
    // The unscaled timers run on while the game is paused.
    World().GetClock().SetTimeScale(0.0f);
    manager->GoalKick(1);
    const double waited = SecondsUntilWaiting();
    // One second until the set-up and one until the match waits. The tolerance of 0.05 covers
    // three steps at 60 to the second.
    EXPECT_NEAR(2.0, waited, 0.05);
    EXPECT_NE(nullptr, ball->HolderPlayer);
}

TEST_F(RestartTest, ATransitionThatCannotRunCompletesAtOnce) {
    TwoSides();
    auto& host = Make("Transition");
    host.AddComponent<CameraTransition>(); // no image, group or capture
    manager->GoalKick(1);
    // The same two seconds as with no transition at all: one that cannot fade must neither add
    // time nor leave the restart hanging.
    EXPECT_NEAR(2.0, SecondsUntilWaiting(), 0.05);
}

TEST_F(RestartTest, TheRestartWaitsForTheFadeAndOneSecondMore) {
    TwoSides();
    // A transition that fades: a capture of the main camera by the null renderer, shown by a
    // raw image under a canvas group.
    auto render = Engine::RenderSystem::Create(World(), Engine::RenderSystemOptions{});
    Engine::Object& cameraObject = Make("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Engine::Camera>();
    auto& host = Make("Transition");
    host.AddComponent<Engine::Gui::Canvas>();
    auto& transition = host.AddComponent<CameraTransition>();
    transition.rawImage = &host.AddComponent<Engine::Gui::RawImage>();
    transition.canvasGroup = &host.AddComponent<Engine::Gui::CanvasGroup>();
    transition.fadeOutSpeed = 2.0f; // half a second
    ball->LastTouchedPlayer = homeSide[2];
    EventManager::Trigger(MatchEngine::Events::ThrowInEvent({30.0f, 0.2f, 60.0f}));
    // The sum of one second to the set-up, 1 / 2.0 = 0.5 seconds of fade, and one second after it.
    EXPECT_NEAR(2.5, SecondsUntilWaiting(), 0.05);
    ASSERT_NE(nullptr, ball->HolderPlayer);
    EXPECT_EQ(away, ball->HolderPlayer->team);
    // Removes the transition explicitly while the renderer and camera it used still exist.
    Engine::Destroy(&host);
}

TEST_F(RestartTest, AMatchClearedDuringTheWaitsStopsTheRestart) {
    TwoSides();
    manager->GoalKick(1);
    // Stops in the middle of the first wait, with the set-up still pending.
    RunFor(0.5);
    // The order matters: the ball lets go of its players before the teams destroy them, and the
    // static list is emptied before time runs again.
    ball->ForgetPlayers();
    home->ClearPlayers();
    away->ClearPlayers();
    MatchManager::AllPlayers.clear();
    // Lines logged before this point belong to the normal start of the restart and must not affect
    // the checks below.
    LogLines().Clear();
    Engine::Destroy(&manager->GetObject()); // the match's whole tree, ball and goals with it
    // Runs past both waits, so a set-up that was still going to happen would have shown itself.
    RunFor(3.0);
    // Nothing of the set-up ran: no side was placed, nothing reached for what is gone.
    EXPECT_FALSE(LogLines().Contains("Reorder team")) << JoinLines(LogLines());
    EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Error)) << JoinLines(LogLines());
}

TEST_F(RestartTest, AMatchResetDuringTheWaitsDropsTheRestart) {
    TwoSides();
    // 0.5 falls before the set-up, 1.5 between the set-up and the wait for the kick, so a reset is
    // tried in each of the two waits.
    for (double resetAfter : {0.5, 1.5}) {
        SCOPED_TRACE(resetAfter);
        ball->ForgetPlayers();
        ball->ResetBall({50.0f, 0.0f, 30.0f});
        manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Playing);
        manager->Corner(2);
        RunFor(resetAfter);
        // With the later reset a taker already holds the ball. Forgetting him here lets the last
        // check tell whether the dropped restart handed the ball out again.
        ball->ForgetPlayers();
        manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::NotPlaying);
        RunFor(3.0);
        // A restart that was still alive would have replaced this status about two seconds after
        // the corner.
        EXPECT_TRUE(IsExactly(manager->MatchFlags, MatchStatus::NotPlaying));
        EXPECT_EQ(nullptr, ball->HolderPlayer);
    }
}

TEST_F(RestartTest, NobodyToTakeTheThrowInLeavesTheBallOnTheLine) {
    // Only keepers on both sides. Away touched last, so the throw is home's, and home has no
    // outfield player to take it.
    homeSide = Side(*home, {{{3, 0, 30}, Positions::GK}});
    awaySide = Side(*away, {{{97, 0, 30}, Positions::GK}});
    ball->LastTouchedPlayer = awaySide[0];
    EventManager::Trigger(MatchEngine::Events::ThrowInEvent({30.0f, 0.2f, 60.0f}));
    RunFor(1.1);
    EXPECT_EQ(nullptr, ball->HolderPlayer);
    EXPECT_FALSE(homeSide[0]->IsThrowHolder);
    EXPECT_TRUE(LogLines().Contains("Nobody of the side can take the ThrowIn"));
}

TEST_F(RestartTest, APlacedPlayerFacesTheRestartFromWhereHeStoodBeforeTheMove) {
    TwoSides();
    PlacedPlayer& mover = *homeSide[2]; // of the side without the ball: placed, not the taker
    const Vector3 before = mover.Position();
    // He starts at (40, 50), so the move changes the direction to the restart clearly enough to
    // measure.
    mover.spot = {80.0f, 0.0f, 50.0f};
    const Vector3 restart{30.0f, 0.2f, 60.0f};
    ball->LastTouchedPlayer = homeSide[3];
    EventManager::Trigger(MatchEngine::Events::ThrowInEvent(restart));
    RunFor(1.1);
    ASSERT_NEAR(80.0f, mover.Position().x, 1e-3f);
    ASSERT_NEAR(50.0f, mover.Position().z, 1e-3f);
    // Turned first, then moved: he looks along the line from his old place to the restart,
    // not from his new one.
    Vector3 fromBefore = restart - before;
    fromBefore.y = 0.0f;
    Vector3 facing = mover.PlayerController()->Forward();
    facing.y = 0.0f;
    // From the old place the direction is (-10, 10) in x and z, from the new one (-50, 10). Those
    // two have a dot product of about 0.83 once normalised, so the limit of 0.999 accepts only the
    // first.
    EXPECT_GT(Engine::Dot(Engine::Normalized(facing), Engine::Normalized(fromBefore)), 0.999f);
}

TEST_F(RestartTest, ThePlacementsTeleportsAreNotRunningDistance) {
    TwoSides();
    // These match the ids Side gives out: four from 0 for home and four from 11 for away.
    const std::vector<int> ids{0, 1, 2, 3, 11, 12, 13, 14};
    MatchManager::Statistics = std::make_unique<Statistics::StatisticsManager>(ids, ball);
    // About 57 m from this player's starting place, and the away spot below about 41 m from his.
    // Counting a placement as running would be impossible to miss.
    homeSide[2]->spot = {80.0f, 0.0f, 10.0f};
    awaySide[2]->spot = {10.0f, 0.0f, 50.0f};
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        // Index 1 is at the end home defends and index 2 at the end away defends. The defending
        // striker touches last each time, so away gets the first corner and home the second.
        ball->LastTouchedPlayer = index == 1 ? homeSide[3] : awaySide[3];
        manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Playing);
        EventManager::Trigger(MatchEngine::Events::OutEvent(index)); // a corner each way
        RunFor(1.1);
        ASSERT_NE(nullptr, ball->HolderPlayer);
        // The first step of play after the set-up measures from where everybody now stands.
        MatchManager::Statistics->Update();
        for (const auto& [id, distance] : MatchManager::Statistics->runningDistance.PlayerDistances) {
            EXPECT_EQ(0.0f, distance) << id;
        }
        // Lets this corner reach its end before the next restart is raised on top of it.
        ASSERT_GT(SecondsUntilWaiting(), 0.0);
    }
    manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Playing);
    ball->LastTouchedPlayer = homeSide[3];
    EventManager::Trigger(MatchEngine::Events::ThrowInEvent({30.0f, 0.2f, 60.0f}));
    RunFor(1.1);
    MatchManager::Statistics->Update();
    for (const auto& [id, distance] : MatchManager::Statistics->runningDistance.PlayerDistances) {
        EXPECT_EQ(0.0f, distance) << id;
    }
}

// Corners ----------------------------------------------------------------------------------------

Engine::Task<void> SlowSwitch(std::vector<std::string>* log, std::string camera, int milliseconds) {
    co_await Engine::Delay(milliseconds);
    log->push_back(camera);
}

TEST_F(RestartTest, ACornerIsTakenBesideItsSpotByTheBestLongBallPlayerWithTheCornerCamera) {
    homeSide = Side(*home, {{{3, 0, 30}, Positions::GK, 180, 99},
                            {{30, 0, 10}, Positions::CB, 180, 40},
                            {{40, 0, 50}, Positions::CM, 180, 80},
                            {{60, 0, 55}, Positions::ST, 180, 80}});
    awaySide = Side(*away, {{{97, 0, 30}, Positions::GK}, {{70, 0, 40}, Positions::CB}});
    std::vector<std::string> cameras;
    // Stands in for the view before the corner, the one the restart is expected to return to.
    MatchManager::RestartCamera.currentCameraType = [] { return std::string("Main"); };
    MatchManager::RestartCamera.switchCamera = [&cameras](std::string camera) {
        return SlowSwitch(&cameras, std::move(camera), 100);
    };
    int focused = 0;
    MatchManager::RestartCamera.focusToBall = [&focused] { ++focused; };

    ball->LastTouchedPlayer = awaySide[1];
    EventManager::Trigger(MatchEngine::Events::OutEvent(3));
    // Just past the set-up, but before the 100 ms camera switch started there can finish.
    RunFor(1.05);
    EXPECT_EQ((std::vector<std::string>{"Corner 3", "Whistle"}), events.lines);
    // The keeper's long ball is the best, but the taker is an outfield player: ties go to the first.
    PlacedPlayer* taker = homeSide[2];
    ASSERT_EQ(taker, ball->HolderPlayer);
    EXPECT_TRUE(taker->IsCornerHolder);
    EXPECT_FALSE(OutCollidersOn());
    // The side's own corner set-up places him last: 1 m behind the ball, away from his own goal.
    const Vector3 corner(100.0f, 0.1f, 60.0f);
    // The same metre behind the ball as at a goal kick, but measured from the side's own goal
    // instead of the target.
    Vector3 behind = corner - Engine::Normalized(manager->goalNet1->Position() - corner);
    behind.y = 0.0f;
    EXPECT_NEAR(0.0f, Engine::Distance(behind, taker->Position()), 1e-4f);

    // At 1.25 seconds the switch begun at about 1.0 has completed, while the way back has not
    // started.
    RunFor(0.2);
    EXPECT_EQ(std::vector<std::string>{"Corner"}, cameras);
    EXPECT_EQ(1, focused);
    ASSERT_GT(SecondsUntilWaiting(), 0.0);
    RunFor(0.2);
    EXPECT_EQ((std::vector<std::string>{"Corner", "Main"}), cameras);
}

TEST_F(RestartTest, TheCameraGoesBackOnlyAfterASlowCornerSwitch) {
    TwoSides();
    std::vector<std::string> cameras;
    MatchManager::RestartCamera.currentCameraType = [] { return std::string("Main"); };
    MatchManager::RestartCamera.switchCamera = [&cameras](std::string camera) {
        // The delay is read before the name is moved into the switch.
        const int milliseconds = std::string_view(camera) == "Corner" ? 3000 : 10;
        return SlowSwitch(&cameras, std::move(camera), milliseconds);
    };
    manager->Corner(0);
    ASSERT_GT(SecondsUntilWaiting(), 0.0);
    // The match does not wait for the camera: it is ready at about 2 seconds, while the corner
    // switch ends at about 4.
    EXPECT_TRUE(cameras.empty());
    // Reaches about 4.5 seconds, enough for the slow switch and the 10 ms return after it. The
    // order of the two entries shows that the return did not overtake the first switch.
    RunFor(2.5);
    EXPECT_EQ((std::vector<std::string>{"Corner", "Main"}), cameras);
}

// Calls a team's corner placement directly, with no event, freeze or delay, so positions can be
// checked right after the call.
class CornerSetUpTest : public RestartTest {
protected:
    /// Six outfield players of different heights and a keeper.
    void TallSide() {
        // By height the outfield players rank 4, 2, 6, 3, 5, 0 by index. The keeper at index 1 is
        // the tallest of all, so counting him among the outfield players would show.
        homeSide = Side(*home, {{{10, 0, 30}, Positions::CM, 170},
                                {{20, 0, 30}, Positions::GK, 199},
                                {{30, 0, 30}, Positions::CB, 190},
                                {{40, 0, 30}, Positions::CB_L, 185},
                                {{50, 0, 30}, Positions::ST, 195},
                                {{60, 0, 30}, Positions::LB, 175},
                                {{70, 0, 30}, Positions::RB, 188}});
    }
    // The first number is a share of the 60 m width and the second of the 100 m length. For the
    // first goal, 0.2 and 0.10 give z = 12 and x = 10.
    static FieldPositions::FieldPosition Row(Positions p, float h, float v) {
        FieldPositions::FieldPosition row(p);
        row.HorizontalPlacement = h;
        row.VerticalPlacement = v;
        return row;
    }
    // Uses the same conversion and pitch size as the placements under test, so results can be
    // compared exactly, without a tolerance.
    Vector3 SpotOf(const FieldPositions::FieldPosition& row, const GoalNet& net) const {
        return FieldPositions::FieldPositionUtility::PositionToVector3(net.Direction(), 100, 60, row);
    }
};

TEST_F(CornerSetUpTest, TheFiveTallestTakeTheFiveDeepestSpotsInAnyOrder) {
    TallSide();
    FieldPositions::AttackerCornerPositioning table;
    // The five deepest outfield rows are 0, 2, 4, 5 and 7, from 0.90 to 0.95, and row 3 at 0.50 is
    // left for the shortest. Of the two keeper rows, 1 and 6, the first has to win.
    table.FieldPositions = {Row(Positions::ST, 0.2f, 0.90f), Row(Positions::GK, 0.5f, 0.1f),
                            Row(Positions::CB, 0.4f, 0.95f), Row(Positions::CM, 0.5f, 0.50f),
                            Row(Positions::LB, 0.6f, 0.92f), Row(Positions::RB, 0.8f, 0.91f),
                            Row(Positions::GK, 0.9f, 0.3f),  Row(Positions::CB_L, 0.3f, 0.93f)};
    for (const GoalNet* net : {manager->goalNet1.Get(), manager->goalNet2.Get()}) {
        SCOPED_TRACE(net == manager->goalNet1.Get() ? "toward x = 100" : "toward x = 0");
        std::set<std::pair<float, float>> deep;
        for (std::size_t i : {0u, 2u, 4u, 5u, 7u}) {
            const Vector3 s = SpotOf(table.FieldPositions[i], *net);
            deep.insert({s.x, s.z});
        }
        const std::vector<PlacedPlayer*> tallest{homeSide[4], homeSide[2], homeSide[6], homeSide[3],
                                                 homeSide[5]};
        std::set<PlayerBase*> firstAtDeepest;
        // Fixed seeds keep the outcome repeatable, and twelve of them give the shuffle room to
        // show different players at the deepest spot.
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            Engine::Random::Seed(seed);
            // No kicker is passed, so all six outfield players compete for the spots.
            home->CornerPrePosition(nullptr, table, 100, 60, *net, *ball);
            for (PlacedPlayer* p : tallest) {
                EXPECT_TRUE(deep.contains({p->Position().x, p->Position().z}));
            }
            const Vector3 shallow = SpotOf(table.FieldPositions[3], *net);
            EXPECT_EQ(shallow, homeSide[0]->Position()) << "the shortest gets the remaining spot";
            EXPECT_EQ(SpotOf(table.FieldPositions[1], *net), homeSide[1]->Position())
                << "the first keeper row";
            const Vector3 deepest = SpotOf(table.FieldPositions[2], *net);
            for (PlacedPlayer* p : tallest) {
                if (p->Position() == deepest) {
                    firstAtDeepest.insert(p);
                }
            }
        }
        // An assignment strictly by height would put the same player there each time and leave the
        // set at one.
        EXPECT_GT(firstAtDeepest.size(), 2u) << "the five spots are shuffled";
    }
}

TEST_F(CornerSetUpTest, ShortTablesPlaceWhomTheyCanAndNoKeeperRowLeavesTheKeeper) {
    TallSide();
    FieldPositions::DefenderCornerPositioning table;
    table.FieldPositions = {Row(Positions::ST, 0.2f, 0.10f), Row(Positions::CB, 0.4f, 0.05f)};
    // Places are copied before the call, since the players who get no spot are expected to remain
    // exactly where they were.
    const std::vector<Vector3> before = [&] {
        std::vector<Vector3> at;
        for (PlacedPlayer* p : homeSide) {
            at.push_back(p->Position());
        }
        return at;
    }();
    home->CornerPrePosition(nullptr, table, 100, 60, *manager->goalNet1, *ball);
    // Worked out by hand from the two rows: 0.10 x 100 and 0.2 x 60 give (10, 12), 0.05 x 100 and
    // 0.4 x 60 give (5, 24).
    const std::set<std::pair<float, float>> spots{{10.0f, 12.0f}, {5.0f, 24.0f}};
    EXPECT_TRUE(spots.contains({homeSide[4]->Position().x, homeSide[4]->Position().z}));
    EXPECT_TRUE(spots.contains({homeSide[2]->Position().x, homeSide[2]->Position().z}));
    // The four outfield players who are not among the two tallest, and the keeper at index 1, for
    // whom the table has no row.
    for (std::size_t i : {0u, 1u, 3u, 5u, 6u}) {
        EXPECT_EQ(before[i], homeSide[i]->Position());
    }
    EXPECT_TRUE(LogLines().Contains("The corner set-up has 2 outfield spots for 6 players"));
    EXPECT_TRUE(LogLines().Contains("no keeper spot"));
}

TEST_F(CornerSetUpTest, TheKickerIsLeftOutOfTheSpotsAndStandsBehindTheBall) {
    TallSide();
    FieldPositions::AttackerCornerPositioning table;
    table.FieldPositions = {Row(Positions::ST, 0.2f, 0.90f), Row(Positions::CB, 0.4f, 0.95f),
                            Row(Positions::GK, 0.5f, 0.1f)};
    // Placed on a corner by hand, because the kicker's place is derived from the ball and no
    // restart has set it here.
    ball->SetPosition({0.0f, 0.1f, 0.0f});
    PlacedPlayer* kicker = homeSide[4]; // the tallest outfield player
    home->CornerPrePosition(kicker, table, 100, 60, *manager->goalNet2, *ball);
    const Vector3 toOwnGoal = Engine::Normalized(manager->goalNet2->Position() - ball->Position());
    Vector3 expected = ball->Position() - toOwnGoal;
    expected.y = 0.0f;
    EXPECT_NEAR(0.0f, Engine::Distance(expected, kicker->Position()), 1e-4f);
    // The ball lies between him and his own goal, so facing that goal also means facing the ball.
    EXPECT_NEAR(0.0f, Engine::Distance(toOwnGoal, kicker->PlayerController()->Forward()), 1e-3f);
    // The spots go to the next tallest.
    const std::set<std::pair<float, float>> spots{{SpotOf(table.FieldPositions[0], *manager->goalNet2).x,
                                                   SpotOf(table.FieldPositions[0], *manager->goalNet2).z},
                                                  {SpotOf(table.FieldPositions[1], *manager->goalNet2).x,
                                                   SpotOf(table.FieldPositions[1], *manager->goalNet2).z}};
    // With the 195 kicker out, the two outfield spots fall to heights 190 and 188, indices 2 and
    // 6. Either may have either spot.
    EXPECT_TRUE(spots.contains({homeSide[2]->Position().x, homeSide[2]->Position().z}));
    EXPECT_TRUE(spots.contains({homeSide[6]->Position().x, homeSide[6]->Position().z}));
}

} // namespace
} // namespace Halvex::Tests
