// Match creation, the line-up, the kick-off placement and counter, and clearing, on the shipped
// match template and team database. Nothing here waits for a player's behaviour: the tests read
// the placement, the holder of the ball and the events, never a kick.

#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "framework/data/Positions.h"
#include "framework/input/InputListener.h"
#include "framework/input/InputMobile.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/ITeamInputListener.h"
#include "match/MatchPlayer.h"
#include "match/MatchStatus.h"
#include "match/MatchTeam.h"
#include "match/aimanager/AIManagerHandler.h"
#include "match/balls/Ball.h"
#include "match/scenes/MatchSceneManager.h"
#include "match/statistics/StatisticsManager.h"
#include "players/PlayerBase.h"
#include "players/referee/LinemanReferee.h"
#include "players/referee/MiddleReferee.h"
#include "tests/match/creation/CreationFixture.h"
#include "tests/support/LogLines.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Players::PlayerBase;
using UserSide = Shared::Responses::MatchCreateRequest::UserTeam;

// A millimetre, as positions are in metres: room for float rounding, yet far below the 0.75 m
// between neighbours in the line-up.
constexpr float EPS = 1e-3f;

// Compares axis by axis, so a failure tells which coordinate is off, and all three are reported.
void ExpectNear(const Vector3& expected, const Vector3& actual, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, EPS) << what;
    EXPECT_NEAR(expected.y, actual.y, EPS) << what;
    EXPECT_NEAR(expected.z, actual.z, EPS) << what;
}

// Turns the +z unit vector by the player's rotation. The z of the result is the cosine of his
// angle to +z: 1 looks along +z, −1 along −z, and a bound of 0.99 allows about 8 degrees.
Vector3 Facing(const PlayerBase& p) {
    return p.Rotation() * Vector3(0.0f, 0.0f, 1.0f);
}

class MatchCreation : public CreationFixture {};

// Creation -----------------------------------------------------------------------------------------

TEST_F(MatchCreation, BuildsBothSidesTheOfficialsAndTheStatistics) {
    // Without arguments no side belongs to a user and both play at SemiPro.
    Create();
    GameTeam& home = *manager->GameTeam1;
    GameTeam& away = *manager->GameTeam2;
    ASSERT_EQ(11u, home.GamePlayers().size());
    ASSERT_EQ(11u, away.GamePlayers().size());
    ASSERT_EQ(22u, MatchManager::AllPlayers.size());
    // AllPlayers lists the home side first and then the away side, so away player 0 sits at index
    // 11 and away player 10 at index 21. Shirt numbers follow the same order, from 1 to 11.
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(home.GamePlayers()[i], MatchManager::AllPlayers[i]);
        EXPECT_EQ(away.GamePlayers()[i], MatchManager::AllPlayers[11 + i]);
        EXPECT_EQ(static_cast<int>(i) + 1, home.GamePlayers()[i]->matchPlayer->Number);
    }
    EXPECT_EQ(teams[0]->TeamName, home.teamEntry->TeamName);
    EXPECT_EQ(teams[1]->TeamName, away.teamEntry->TeamName);
    EXPECT_TRUE(away.Team->Kit) << "the away side wears its away kit";
    for (PlayerBase* p : MatchManager::AllPlayers) {
        EXPECT_NE(nullptr, p->PlayerController()) << "every player has a body";
        EXPECT_TRUE(p->IsPhysicsEnabled()) << "physics on after the kick-off placement";
        ASSERT_NE(nullptr, p->PlayerController()->BodyCollider());
        EXPECT_EQ(manager->PlayerColliderMaterial, p->PlayerController()->BodyCollider()->Material())
            << "every player's collider shares the match's player material";
    }

    // The order of the officials is fixed: near linesman, referee, far linesman. The casts check
    // the type at each index, and the positions below rely on it.
    ASSERT_EQ(3u, manager->Referees.size());
    auto* nearLine = dynamic_cast<Players::Referee::LinemanReferee*>(manager->Referees[0]);
    auto* middle = dynamic_cast<Players::Referee::MiddleReferee*>(manager->Referees[1]);
    auto* farLine = dynamic_cast<Players::Referee::LinemanReferee*>(manager->Referees[2]);
    ASSERT_NE(nullptr, nearLine);
    ASSERT_NE(nullptr, middle);
    ASSERT_NE(nullptr, farLine);
    EXPECT_FALSE(nearLine->Side);
    EXPECT_TRUE(farLine->Side);
    // Officials reuse the player types, so they carry a position and number as well, but no team.
    // Height and weight are checked as half-open ranges: 170 up to but not including 185, and 65
    // up to but not including 95.
    for (auto* referee : manager->Referees) {
        const auto& entry = *referee->matchPlayer->Player;
        EXPECT_EQ(nullptr, referee->team);
        EXPECT_EQ(Data::Positions::ST, referee->matchPlayer->Position);
        EXPECT_EQ(0, referee->matchPlayer->Number);
        EXPECT_EQ(70, entry.topSpeed);
        EXPECT_GE(entry.height, 170);
        EXPECT_LT(entry.height, 185);
        EXPECT_GE(entry.weight, 65);
        EXPECT_LT(entry.weight, 95);
    }
    // The officials stand where the kick-off placement puts them.
    ExpectNear({50.0f, 0.0f, 40.0f}, middle->Position(), "referee");
    ExpectNear({50.0f, 0.0f, 0.0f}, nearLine->Position(), "near linesman");
    ExpectNear({50.0f, 0.0f, 60.0f}, farLine->Position(), "far linesman");
    EXPECT_GT(Facing(*nearLine).z, 0.99f);
    EXPECT_LT(Facing(*farLine).z, -0.99f);
    // The referee stands at z 40 and the centre spot is at z 30, so looking at the ball means
    // facing −z. The bound of 0.9 leaves him about 25 degrees.
    EXPECT_LT(Facing(*middle).z, -0.9f) << "the referee looks at the ball on the centre spot";

    EXPECT_NE(nullptr, MatchManager::Statistics);
    EXPECT_NE(nullptr, manager->matchSceneManager);
    EXPECT_EQ(1, Count("MatchDetails"));
    EXPECT_EQ(1, Count("Initialized"));
    EXPECT_EQ(0.0f, manager->minutes());
    EXPECT_EQ(0u, manager->MatchFlags) << "nothing plays before the counter's kick-off";
    EXPECT_EQ(1, manager->halfIndex);
    // 1 stands for the home side, which takes the opening kick-off.
    EXPECT_EQ(1, manager->whichTeamStarted);
}

// Holds the build at the referees' kit to look at the state in between: both sides present, three
// null slots for the officials, and no completion event until the kit has come.
TEST_F(MatchCreation, RefereesAreEmptySlotsUntilTheirKitArrives) {
    // The lambda is a coroutine and captures nothing on purpose: captures live in the closure, not
    // in the coroutine's frame, and could be gone when it resumes. The null material it returns
    // does not fail the build.
    MatchManager::Hooks.refereeMaterial = []() -> Engine::Task<std::shared_ptr<Engine::Material>> {
        co_await Engine::Delay(500);
        co_return nullptr;
    };
    Engine::Task<void> build = MatchManager::CreateMatch(Details());
    // Waiting for either condition lets a build that runs straight through end the wait too. The
    // next assertion then tells the two apart.
    ASSERT_TRUE(RunUntil([&] { return !manager->Referees.empty() || build.IsDone(); }, 60));
    ASSERT_FALSE(build.IsDone());
    ASSERT_EQ(3u, manager->Referees.size());
    EXPECT_EQ(22u, MatchManager::AllPlayers.size()) << "the sides are built first";
    for (auto* referee : manager->Referees) {
        EXPECT_EQ(nullptr, referee);
    }
    Step(5); // the late update runs meanwhile and ends at the first empty slot
    EXPECT_EQ(0, Count("Initialized"));
    RunUntil([&] { return build.IsDone(); }, 120);
    ASSERT_TRUE(build.IsCompleted()) << JoinLines(LogLines());
    for (auto* referee : manager->Referees) {
        EXPECT_NE(nullptr, referee);
    }
    EXPECT_EQ(1, Count("Initialized"));
}

// Runs three builds on one manager: no user, user at home, user away. The user's side is raised to
// Legendary, while the other keeps the SemiPro of the request. With no user, both keep it.
TEST_F(MatchCreation, TheUsersSideDecidesListenerLevelsAndTheBalancedTactic) {
    struct Case {
        UserSide side;
        int userTeamId; // −1: none
        Data::AILevel home;
        Data::AILevel away;
    };
    const Case cases[] = {
        {UserSide::None, -1, Data::AILevel::SemiPro, Data::AILevel::SemiPro},
        {UserSide::Home, 0, Data::AILevel::Legendary, Data::AILevel::SemiPro},
        {UserSide::Away, 1, Data::AILevel::SemiPro, Data::AILevel::Legendary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        int made = 0;
        // The factories are set before Create, as the build calls them, and on both sides, so that
        // a listener made for the computer's side would show in the count. Each pass installs new
        // ones because the counter they refer to is local to the pass.
        for (GameTeam* side : {manager->GameTeam1.Get(), manager->GameTeam2.Get()}) {
            side->inputListenerFactory = [&made](int, GameTeam&) -> std::unique_ptr<ITeamInputListener> {
                struct Silent : ITeamInputListener {
                    void Update(float) override {}
                    PlayerBase* ActivePlayer() const override { return nullptr; }
                    void Clear() override {}
                };
                ++made;
                return std::make_unique<Silent>();
            };
        }
        // The journal is shared by the three passes, so clearing it limits the count below to one
        // build.
        journal.clear();
        Create(Details(c.side, Data::AILevel::SemiPro));
        GameTeam* user = manager->UserTeam.Get();
        for (GameTeam* side : {manager->GameTeam1.Get(), manager->GameTeam2.Get()}) {
            // The user's side has its coach chosen knowing it is the user's: never the computer.
            const bool computer =
                dynamic_cast<AIManager::AIManagerHandler*>(side->TacticManager()) != nullptr;
            // With no user the pointer is null and differs from both sides, so both must have the
            // computer's coach. Otherwise exactly the user's side must not.
            EXPECT_EQ(side != user, computer) << "side " << side->TeamId;
        }
        if (c.userTeamId < 0) {
            EXPECT_EQ(nullptr, user);
            EXPECT_EQ(0, made);
        } else {
            ASSERT_NE(nullptr, user);
            EXPECT_EQ(c.userTeamId, user->TeamId);
            EXPECT_EQ(1, made);
            EXPECT_NE(nullptr, user->InputListener(0));
            int announced = 0;
            for (const Entry& e : journal) {
                // The team is compared too, so that a Balanced announcement by the other side does
                // not count as the user's.
                announced += e.name == "TeamChangedTactic" && e.team == user ? 1 : 0;
            }
            EXPECT_EQ(1, announced) << "the user's Balanced start is announced once";
            EXPECT_EQ(Tactics::TacticPresetTypes::Balanced, user->Team->TacticPresetType);
        }
        EXPECT_EQ(c.home, manager->GameTeam1->Team->AILevel);
        EXPECT_EQ(c.away, manager->GameTeam2->Team->AILevel);
        // The next pass builds on the same manager and starts from a cleared match.
        manager->ClearMatch();
    }
}

// A side of ten must fault the task with an invalid_argument, which Result rethrows to the test.
TEST_F(MatchCreation, ATeamShortOfElevenFailsTheBuild) {
    // The cut is made on a clone, so the loaded entry in teams[1] keeps its squad.
    auto shortTeam = teams[1]->Clone();
    MatchDetails details = Details();
    details.awayTeam = shortTeam;
    shortTeam->Players.resize(10);
    Engine::Task<void> build = MatchManager::CreateMatch(details);
    RunUntil([&] { return build.IsDone(); }, 60);
    ASSERT_TRUE(build.IsFaulted());
    EXPECT_THROW(build.Result(), std::invalid_argument);
    // The home side is complete, yet it is empty as well: the request is checked before either
    // side is built.
    EXPECT_TRUE(manager->GameTeam1->GamePlayers().empty()) << "no side is built from a failed request";
}

// Line-up ------------------------------------------------------------------------------------------

TEST_F(MatchCreation, TheLineUpCentresThePlayersAndTheOfficialsFollow) {
    Create();
    manager->OriginateAll();
    // A copy, since the officials are appended to it and the match's own list must stay at 22.
    std::vector<PlayerBase*> everybody = MatchManager::AllPlayers;
    everybody.insert(everybody.end(), manager->Referees.begin(), manager->Referees.end());
    ASSERT_EQ(25u, everybody.size());
    for (std::size_t i = 0; i < everybody.size(); ++i) {
        // People stand 0.75 m apart from x 42.5: the home side from 42.5 to 50.0, the away side
        // from 50.75 to 58.25, then the officials.
        const float x = 42.5f + 0.75f * static_cast<float>(i);
        ExpectNear({x, 0.0f, 20.0f}, everybody[i]->Position(), "in line, person " + std::to_string(i));
        EXPECT_LT(Facing(*everybody[i]).z, -0.999f) << "person " << i << " faces −z";
        EXPECT_EQ(0.0f, everybody[i]->MoveSpeed());
    }
    // Spelled-out numbers guard the formula in the loop: 42.5 + 0.75 × 22 = 59.0 for the first
    // official, and 42.5 + 0.75 × 24 = 60.5 for the last.
    EXPECT_NEAR(59.0f, everybody[22]->Position().x, EPS);
    EXPECT_NEAR(60.5f, everybody[24]->Position().x, EPS);
}

// Kick-off placement -----------------------------------------------------------------------------------

TEST_F(MatchCreation, TheHomeSideOpensAndTheConcedingSideKicksOffAfterAGoal) {
    // One match serves all three cases. Each puts the ball back on the centre spot and sets
    // whichTeamStarted before placing the teams, so the placement is tested without playing up to
    // a goal.
    Create();
    struct Case {
        const char* when;
        int whichTeamStarted;
        bool homeKicksOff;
    };
    // The goal celebration writes 1 when the home side conceded and 2 when the away side did.
    const Case cases[] = {
        {"opening", 1, true}, {"after a home goal", 2, false}, {"after an away goal", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        manager->ball->ResetBall(CentreSpot());
        manager->whichTeamStarted = c.whichTeamStarted;
        manager->PrePositionTeamsForKickOff();

        GameTeam& kicking = c.homeKicksOff ? *manager->GameTeam1 : *manager->GameTeam2;
        GameTeam& waiting = c.homeKicksOff ? *manager->GameTeam2 : *manager->GameTeam1;
        PlayerBase* taker = manager->ball->HolderPlayer;
        ASSERT_NE(nullptr, taker);
        EXPECT_EQ(&kicking, taker->team);
        EXPECT_FALSE(taker->IsGK) << "the keeper never kicks off";
        // With the centre spot at (50, 0, 30) the taker stands at (50, 0, 31), so he has to face
        // −z to see the ball.
        ExpectNear(CentreSpot() + Vector3(0.0f, 0.0f, 1.0f), taker->Position(),
                   "the taker stands 1 m along +z");
        EXPECT_LT(Facing(*taker).z, -0.99f) << "and faces the ball";

        const float ownHalf = kicking.TeamId == 0 ? 1.0f : -1.0f;
        for (GameTeam* side : {&kicking, &waiting}) {
            // The sign mirrors the away side, so that own half is negative for both teams: a home
            // player at x 30 gives −20, and an away keeper at x 95 gives −45. The 0.01 allows for
            // a player on the halfway line.
            const float sign = side->TeamId == 0 ? 1.0f : -1.0f;
            for (PlayerBase* p : side->GamePlayers()) {
                if (p == taker) {
                    continue;
                }
                EXPECT_LE(sign * (p->Position().x - 50.0f), 0.01f) << "in his own half";
                if (p->IsGK) {
                    EXPECT_LT(sign * (p->Position().x - 50.0f), -40.0f) << "the keeper by his goal";
                }
            }
        }
        (void)ownHalf;
        // The laws of the game keep opponents 9.15 m from the ball at a kick-off, so the kicking
        // side is not held to it.
        for (PlayerBase* p : waiting.GamePlayers()) {
            EXPECT_GT(Engine::Distance(p->Position(), CentreSpot()), 9.15f) << "outside the centre circle";
        }
    }
}

// Kick-off counter ---------------------------------------------------------------------------------

class KickOffCounter : public CreationFixture, public ::testing::WithParamInterface<float> {};

// Measures the counter on real time from the end of the build: the whistle after one second, the
// kick-off one second after that.
TEST_P(KickOffCounter, WhistlesAfterOneSecondAndKicksOffOneSecondLaterOnRealTime) {
    // Replaces the fixture's scale before the build, so that creation has to work at it too.
    World().GetClock().SetTimeScale(GetParam());
    int music = 0;
    // Other tracks may play without being counted.
    MatchManager::Hooks.playBG = [&music](const std::string& name) { music += name == "GamePlay" ? 1 : 0; };
    Create();
    const double start = buildDoneAt;
    // Covers both seconds of the counter and leaves half a second in which a repeated event would
    // show.
    RunFor(2.5);
    // An event lands on a frame, so it may come up to one frame late, while summed steps may fall
    // a hair short of a full second. The whistle therefore passes between 0.999999 s and about
    // 1.016668 s after the start.
    const double frame = 1.0 / 60.0 + 1e-6;
    const double second = 1.0 - 1e-6; // the clock sums 1/60 s steps
    ASSERT_EQ(1, Count("ShortWhistle")) << JoinLines(LogLines());
    EXPECT_GE(TimeOf("ShortWhistle") - start, second);
    EXPECT_LE(TimeOf("ShortWhistle") - start, 1.0 + frame);
    EXPECT_EQ(1, Count("Scoreboard"));
    EXPECT_EQ(1, music);
    ASSERT_EQ(1, Count("KickOff"));
    EXPECT_GE(TimeOf("KickOff") - TimeOf("ShortWhistle"), second);
    EXPECT_LE(TimeOf("KickOff") - TimeOf("ShortWhistle"), 1.0 + frame);
    EXPECT_EQ(1, Count("FirstWhistle"));
    // Exact equality holds because both events are raised in the same frame and read the same
    // clock.
    EXPECT_EQ(TimeOf("FirstWhistle"), TimeOf("KickOff"));
    for (const Entry& e : journal) {
        if (e.name == "KickOff") {
            // These are the flags as they stood when the event arrived, so the status has to be
            // set before KickOff is raised.
            EXPECT_EQ(static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff), e.flags);
        }
    }
}

// At scale 0 game time stands still, so a counter that waited on game time would fail the second
// case by not whistling.
INSTANTIATE_TEST_SUITE_P(NormalAndPaused, KickOffCounter, ::testing::Values(1.5f, 0.0f));

TEST_F(MatchCreation, OnlyTheOpeningCounterBlowsTheFirstWhistle) {
    Create();
    RunFor(2.5);
    ASSERT_EQ(1, Count("FirstWhistle"));
    // A clock past zero makes this a restart within a running match. The journal is not cleared,
    // so the counts below are totals over both counters.
    manager->SetMinutes(37.0f);
    manager->StartKickoffCounter();
    RunFor(2.5);
    EXPECT_EQ(2, Count("KickOff"));
    EXPECT_EQ(1, Count("FirstWhistle"));
}

// Any of the two stored keys keeps the tutorial from starting. Each pass waits 2.0 + 1.33 + 0.2,
// about 3.53 s of real time, so that a tutorial due to start has done so.
TEST_F(MatchCreation, EveryCounterStartsTheOnScreenTutorialUntilItIsUnderWay) {
    struct Case {
        const char* stored; // the tutorial key stored before the match, or none
        bool starts;
    };
    const Case cases[] = {{nullptr, true}, {"Tutfinished", false}, {"FirstTutStep", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "none");
        // Wipes what the previous pass stored: a tutorial that started leaves its first step
        // behind, which would stop the next one.
        Engine::Prefs::DeleteAll();
        if (c.stored != nullptr) {
            Engine::Prefs::SetInt(c.stored, 1);
        }
        Create();
        Input::InputMobile* controls = Input::InputMobile::Instance();
        ASSERT_NE(nullptr, controls);
        ASSERT_TRUE(controls->HandIcon.IsAlive());
        // The counter's 2 s of real time, then the tutorial's 2 s of game time at 1.5.
        RunFor(2.0 + 2.0 / 1.5 + 0.2);
        // A tutorial that starts points the hand at the pass button and stores its first step;
        // one that does not leaves the controls as they were.
        EXPECT_EQ(c.starts, controls->HandIcon->IsActive());
        // The key is there for either of two reasons: the tutorial started and stored it, or the
        // case stored it beforehand. Only the Tutfinished case ends without it.
        EXPECT_EQ(c.starts || std::string(c.stored != nullptr ? c.stored : "") == "FirstTutStep",
                  Engine::Prefs::HasKey("FirstTutStep"));
        manager->ClearMatch();
        // The controls are a shared instance, so a hand left showing by the first pass would look
        // like a started tutorial in the second.
        controls->HandIcon->SetActive(false);
    }
    Engine::Prefs::DeleteAll();
}

// Clearing -----------------------------------------------------------------------------------------

TEST_F(MatchCreation, ClearingDuringTheCounterStopsItAndLeavesNothingBehind) {
    int cleared = 0;
    manager->GameTeam1->inputListenerFactory = [&cleared](int,
                                                          GameTeam&) -> std::unique_ptr<ITeamInputListener> {
        struct Counting : ITeamInputListener {
            // A local class cannot use the test's variables directly, so the counter is handed
            // over as a pointer.
            int* cleared = nullptr;
            void Update(float) override {}
            PlayerBase* ActivePlayer() const override { return nullptr; }
            void Clear() override { ++*cleared; }
        };
        auto l = std::make_unique<Counting>();
        l->cleared = &cleared;
        return l;
    };
    int music = 0;
    // Counts every track, as no music at all may start for this match.
    MatchManager::Hooks.playBG = [&music](const std::string&) { ++music; };
    MatchManager::Hooks.generalUserInput = [] {
        return std::make_unique<Halvex::Input::InputListener>("MatchEngine", 0);
    };
    // The user plays at home, so the factory set on GameTeam1 is the one that gets called.
    Create(Details(UserSide::Home));
    ASSERT_NE(nullptr, manager->generalInput);
    ASSERT_NE(nullptr, manager->ball->HolderPlayer) << "the kick-off taker holds the ball";
    // References are gathered before clearing, which empties the lists they come from. They report
    // whether an object still lives, which a raw pointer cannot.
    std::vector<Engine::Ref<Engine::Object>> bodies;
    for (PlayerBase* p : MatchManager::AllPlayers) {
        bodies.push_back(p->body);
    }
    for (auto* referee : manager->Referees) {
        bodies.push_back(referee->body);
    }

    // Half a second is before the whistle, due at one second. With the 3 s after clearing, the run
    // goes 1.5 s beyond the time of the kick-off.
    RunFor(0.5);
    manager->ClearMatch();
    RunFor(3.0);

    EXPECT_EQ(0, Count("ShortWhistle"));
    EXPECT_EQ(0, Count("KickOff"));
    EXPECT_EQ(0, music) << "no music for a match that is gone";
    EXPECT_EQ(1, cleared);
    EXPECT_EQ(nullptr, manager->GameTeam1->InputListener(0));
    EXPECT_EQ(nullptr, manager->generalInput);
    EXPECT_EQ(static_cast<std::uint32_t>(MatchStatus::NotPlaying), manager->MatchFlags);
    EXPECT_TRUE(manager->Referees.empty());
    EXPECT_TRUE(MatchManager::AllPlayers.empty());
    EXPECT_FALSE(manager->GameTeam1->HasPlayers());
    EXPECT_FALSE(manager->GameTeam2->HasPlayers());
    for (const auto& body : bodies) {
        EXPECT_FALSE(body.IsAlive()) << "every body is gone";
    }
    // The ball outlives the players, so its three player pointers have to be null or they would
    // dangle. It also returns to the centre spot.
    const Balls::Ball& ball = *manager->ball;
    EXPECT_EQ(nullptr, ball.HolderPlayer);
    EXPECT_EQ(nullptr, ball.LastHolder);
    EXPECT_EQ(nullptr, ball.LastTouchedPlayer);
    EXPECT_NEAR(50.0f, ball.Position().x, EPS);
    EXPECT_NEAR(30.0f, ball.Position().z, EPS);
}

// Creates twice without clearing in between: the second build has to remove the first match
// itself.
TEST_F(MatchCreation, ASecondBuildReplacesTheFirstMatchUnderTheBall) {
    Create();
    PlayerBase* firstTaker = manager->ball->HolderPlayer;
    ASSERT_NE(nullptr, firstTaker);
    // Taken before the second build, after which firstTaker must not be dereferenced.
    const Engine::Ref<Engine::Object> firstBody = firstTaker->body;
    Create();
    EXPECT_FALSE(firstBody.IsAlive()) << "the first match's players are gone";
    ASSERT_EQ(22u, MatchManager::AllPlayers.size());
    PlayerBase* taker = manager->ball->HolderPlayer;
    ASSERT_NE(nullptr, taker);
    // Looking the holder up in the new list is stricter than comparing him with firstTaker, as a
    // new player could be given the old one's address.
    EXPECT_NE(MatchManager::AllPlayers.end(),
              std::find(MatchManager::AllPlayers.begin(), MatchManager::AllPlayers.end(), taker))
        << "the ball is held by a player of the new match";
    RunFor(2.5);
    // Two counters running side by side would journal two kick-offs.
    EXPECT_EQ(1, Count("KickOff")) << "the first match's counter ended with it";
}

// Clears while the build is suspended on the referees' kit. The kit arrives after 500 ms, within
// the 2 s run that follows, so a resumed build would have time to bring players or a counter back.
TEST_F(MatchCreation, ClearingAHalfBuiltMatchWorks) {
    MatchManager::Hooks.refereeMaterial = []() -> Engine::Task<std::shared_ptr<Engine::Material>> {
        co_await Engine::Delay(500);
        co_return nullptr;
    };
    Engine::Task<void> build = MatchManager::CreateMatch(Details());
    ASSERT_TRUE(RunUntil([&] { return !manager->Referees.empty() || build.IsDone(); }, 60));
    ASSERT_FALSE(build.IsDone()) << "the referees' kit is still on its way";
    manager->ClearMatch();
    RunFor(2.0);
    EXPECT_EQ(static_cast<std::uint32_t>(MatchStatus::NotPlaying), manager->MatchFlags);
    EXPECT_TRUE(MatchManager::AllPlayers.empty());
    EXPECT_EQ(0, Count("KickOff"));
}

TEST_F(MatchCreation, AManagerDestroyedDuringTheCounterRaisesNothing) {
    Create();
    RunFor(0.5);
    // The recorder sits on an object of its own and would still hear a late event. From here on,
    // root and manager must not be used, so the checks read the journal and static state.
    Engine::Destroy(root);
    RunFor(3.0);
    EXPECT_EQ(0, Count("ShortWhistle"));
    EXPECT_EQ(0, Count("KickOff"));
    EXPECT_TRUE(MatchManager::AllPlayers.empty());
}

} // namespace
} // namespace Halvex::Tests
