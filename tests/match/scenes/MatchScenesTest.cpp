/*
 * Exercises the scenes that take over the match after a goal and after the final whistle, using a
 * match manager with fake bodies. The fixture builds two small sides, four corner markers, a
 * camera rig and a scene manager whose presentation hooks only record. A test raises a goal or
 * whistle event, reads the score and flags that change at once, then steps frames so that
 * movement, timers and the restore play out. Spies must be subscribed before the event they are
 * meant to catch. Flags move from frozen and special, through frozen alone, to waiting for the
 * kick-off.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/FollowCameraRig.h"
#include "framework/database/PlayerEntry.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/events/UIEvents.h"
#include "match/scenes/GoToDressingRoomScene.h"
#include "match/scenes/GoalCelebrationScene.h"
#include "match/scenes/MatchSceneManager.h"
#include "match/statistics/StatisticsManager.h"
#include "players/playercontroller/PlayerAnimator.h"
#include "tests/match/MatchFixture.h"
#include "tests/players/PlayerTestKit.h"

#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::Vector3;
using Halvex::Events::EventManager;
using ::MatchEngine::MatchScenes::ESceneResult;
using ::MatchEngine::MatchScenes::GoalCelebrationScene;
using ::MatchEngine::MatchScenes::GoToDressingRoomScene;
using ::MatchEngine::MatchScenes::MatchSceneManager;
using ::MatchEngine::MatchScenes::MatchScenePresentation;
using Players::PlayerBase;
using ::testing::ElementsAre;
namespace Ev = Halvex::MatchEngine::Events;

/// A body that remembers where it was sent; it arrives only when told to.
class SceneBody : public FakeBody {
public:
    bool arrives = false;
    int moves = 0;
    Vector3 lastTarget{0.0f};
    MovementType lastType = MovementType::Normal;
    // Records the request, then answers it. With `arrives` set the short circuit skips the base
    // body altogether; otherwise the base decides, and it can report arrival by itself when the
    // target is the spot where the body already stands.
    bool MoveTo(float deltaTime, const Vector3& target, bool faceTowards, MovementType type) override {
        ++moves;
        lastTarget = target;
        lastType = type;
        return arrives || FakeBody::MoveTo(deltaTime, target, faceTowards, type);
    }
};

/// An animator with the celebration's bool and a second layer for the happy and dejected poses.
std::shared_ptr<Engine::AnimatorController> CelebrationController() {
    Engine::AnimatorControllerDef def;
    def.name = "TestCelebration";
    Engine::AnimatorParameterDef happy;
    happy.name = "IsHappy";
    happy.type = Engine::AnimatorParameterType::Bool;
    def.parameters.push_back(happy);
    for (const char* name : {"Base Layer", "Celebration"}) {
        Engine::AnimatorLayerDef layer;
        layer.name = name;
        // Both layers start at weight 0, so a weight of 1 read later must have been set after the
        // controller was made.
        layer.defaultWeight = 0.0f;
        Engine::AnimatorStateDef state;
        state.name = "Idle";
        layer.states.push_back(state);
        def.layers.push_back(layer);
    }
    return Engine::AnimatorController::Create(def);
}

/// Records what the scenes ask of the camera system and the screens.
struct PresentationLog {
    std::vector<float> zooms;
    int focusToBall = 0;
    // The hooks hold a pointer to this log, so the log has to stay in place for as long as a scene
    // manager may call them.
    MatchScenePresentation Hooks() {
        MatchScenePresentation p;
        p.setCameraZoomMultiplier = [this](float z) { zooms.push_back(z); };
        p.cameraFocusToBall = [this] { ++focusToBall; };
        return p;
    }
};

/// Records the big scoreboard's info-board records: shown (a record) or closed (none).
class InfoboardSpy {
public:
    // Subscribing in the constructor and unsubscribing in the destructor ties delivery to the
    // spy's scope. Copies are forbidden because the event manager knows the spy by its address.
    InfoboardSpy() { EventManager::Subscribe(this, &InfoboardSpy::On); }
    ~InfoboardSpy() { EventManager::UnSubscribe(this, &InfoboardSpy::On); }
    InfoboardSpy(const InfoboardSpy&) = delete;
    InfoboardSpy& operator=(const InfoboardSpy&) = delete;
    // A null event is the signal to close the board, so the pointer is tested and not
    // dereferenced. The real time is kept beside it, at the same index, to measure how long the
    // board stayed up.
    void On(const Halvex::UI::Events::InfoboardEvent* e) {
        infoboards.push_back(e != nullptr);
        infoboardTimes.push_back(Engine::Time::RealTime());
    }
    std::vector<bool> infoboards;
    std::vector<double> infoboardTimes;
};

/// Keeps the goal events the scoreboards get.
class ScoredSpy {
public:
    ScoredSpy() { EventManager::Subscribe(this, &ScoredSpy::On); }
    ~ScoredSpy() { EventManager::UnSubscribe(this, &ScoredSpy::On); }
    ScoredSpy(const ScoredSpy&) = delete;
    ScoredSpy& operator=(const ScoredSpy&) = delete;
    // Stores a copy, because the tests read the event after the trigger has returned.
    void On(const Ev::GoalScoredEvent* e) { events.push_back(*e); }
    std::vector<Ev::GoalScoredEvent> events;
};

class Scenes : public MatchFixture {
protected:
    // The body template is registered before any player is made, since Body() and Anim() rely on
    // each player's body carrying the components added here.
    Scenes() {
        Engine::ObjectTemplates::Register(PlayerAssets::BODY_TEMPLATE, []() -> Engine::Object& {
            Engine::Object& o = Engine::Object::Create("PlayerBody");
            o.AddComponent<SceneBody>();
            o.AddComponent<Engine::Animator>(CelebrationController());
            o.AddComponent<Players::PlayerController::PlayerAnimator>();
            return o;
        });
        // Spots are x and z on the pitch. Home gets ids 0 to 5 and away 11 to 13, so the two
        // ranges stay apart.
        homePlayers = Side(*home, {{10, 30}, {40, 20}, {45, 25}, {48, 30}, {50, 40}, {60, 50}}, 0);
        awayPlayers = Side(*away, {{90, 30}, {70, 30}, {65, 35}}, 11);
        MatchManager::AllPlayers = home->GamePlayers();
        MatchManager::AllPlayers.insert(MatchManager::AllPlayers.end(), awayPlayers.begin(),
                                        awayPlayers.end());

        // One marker in each corner of a 100 by 60 pitch. The list order matters when two are
        // equally far from the scorer.
        for (Vector3 at : {Vector3(0, 0, 0), Vector3(0, 0, 60), Vector3(100, 0, 0), Vector3(100, 0, 60)}) {
            auto& marker = Make("CelebrationPoint");
            marker.GetTransform().SetPosition(at);
            manager->celebrationPoints.emplace_back(&marker);
        }
        auto& rig = Make("CelebrationCamera");
        follow = &rig.AddComponent<Engine::FollowCameraRig>();
        // The rig starts inactive, so a test that finds it active knows the celebration switched
        // it on.
        rig.SetActive(false);
        manager->CelebrationCameraObj = &rig;
        manager->celebrationFollowCamera = follow;
        manager->matchSceneManager = std::make_unique<MatchSceneManager>(presentation.Hooks());
        // The celebration is expected at index 1 of the scene list. If that order changes, the
        // cast yields null and the tests that use `scene` break.
        scene = dynamic_cast<GoalCelebrationScene*>(manager->matchSceneManager->Scenes().at(1).get());
        SetFlags(MatchStatus::Playing);
        manager->SetMinutes(30.0f);
    }
    void TearDown() override {
        // The match list is static and holds bare pointers, so it is emptied before the base tears
        // the match down and is not carried into the next test.
        MatchManager::AllPlayers.clear();
        MatchFixture::TearDown();
    }

    std::vector<PlayerBase*> Side(RecordingTeam& side, const std::vector<std::pair<float, float>>& spots,
                                  int firstId) {
        // The side takes ownership of the players; the list returned to the caller only borrows
        // them.
        std::vector<std::unique_ptr<PlayerBase>> made;
        for (std::size_t i = 0; i < spots.size(); ++i) {
            // The first spot of each side is the keeper's and the rest are midfielders. Shirt
            // numbers start at 1 while ids start at `firstId`, so the third away player has shirt
            // 3 and id 13.
            auto card = PlayerAssets::Card(i == 0 ? Data::Positions::GK : Data::Positions::CM,
                                           static_cast<int>(i) + 1);
            card->Player->id = firstId + static_cast<int>(i);
            auto p = std::make_unique<ListedPlayer>(
                side, card, std::vector<std::unique_ptr<Players::Behaviours::BaseBehaviour>>{});
            p->SetPosition({spots[i].first, 0.0f, spots[i].second});
            made.push_back(std::move(p));
        }
        side.SetPlayers(std::move(made));
        return side.GamePlayers();
    }
    static Engine::Animator& Anim(PlayerBase* p) { return *p->body->GetComponent<Engine::Animator>(); }
    static SceneBody& Body(PlayerBase* p) { return *dynamic_cast<SceneBody*>(p->PlayerController()); }

    /// A home goal scored by `scorer`, who had the ball last.
    void HomeGoalBy(PlayerBase* scorer) {
        // The last holder is how the scene finds the scorer, so it is set before the event. The
        // event's flag names the scoring side: false for home, true for away.
        ball->LastHolder = scorer;
        BallAt(99.0f);
        EventManager::Trigger(Ev::GoalEvent(false));
    }
    /// Runs frames until the flags change or `limit` seconds of real time pass.
    std::vector<std::uint32_t> FlagsUntil(std::uint32_t last, double limit) {
        // The list opens with the current flags and gains an entry when a frame ends with
        // different ones, so two changes inside one frame show as one. It also returns when the
        // time runs out, so callers must compare the whole list to know that `last` was reached.
        std::vector<std::uint32_t> seen{manager->MatchFlags};
        const double end = Engine::Time::RealTime() + limit;
        while (Engine::Time::RealTime() < end && seen.back() != last) {
            Step();
            if (manager->MatchFlags != seen.back()) {
                seen.push_back(manager->MatchFlags);
            }
        }
        return seen;
    }

    PlayerAssets assets;
    std::vector<PlayerBase*> homePlayers;
    std::vector<PlayerBase*> awayPlayers;
    PresentationLog presentation;
    Engine::FollowCameraRig* follow = nullptr;
    // Borrowed from the match scene manager's list, so it must not be used once that manager has
    // been replaced or reset.
    GoalCelebrationScene* scene = nullptr;
};

// The goal celebration ------------------------------------------------------------------------------

TEST_F(Scenes, GoalFreezesCelebratesThenFreezeThenTheConcedingSideKicksOff) {
    ScoredSpy scored;
    // The marker at (100, 60) is just as far: both give 50² + 20² = 2900 against 4100 for the
    // other two. The one listed earlier is expected.
    PlayerBase* scorer = homePlayers[4]; // at (50, 40): nearest marker (0, 60)
    HomeGoalBy(scorer);
    EXPECT_EQ(1, manager->homeTeamScore);
    EXPECT_EQ(0, manager->awayTeamScore);
    EXPECT_EQ(MatchStatus::Freeze | MatchStatus::Special, manager->MatchFlags);
    ASSERT_EQ(1u, scored.events.size());
    EXPECT_FALSE(scored.events[0].Side);
    EXPECT_EQ(4, scored.events[0].Scorer->id);
    EXPECT_TRUE(scene->IsCelebrating());
    EXPECT_EQ(scorer, scene->Celebrator());
    EXPECT_EQ(Vector3(0, 0, 60), scene->CelebrationPoint());

    // Three to five team-mates run after him, nearest the marker first; the others and the
    // conceding side stand still.
    const auto& mates = scene->Celebrators();
    ASSERT_GE(mates.size(), 3u);
    ASSERT_LE(mates.size(), 5u);
    // From the marker at (0, 60) the keeper at (10, 30) has a squared distance of 1000; the next
    // team-mate, at (40, 20), has 3200.
    EXPECT_EQ(homePlayers[0], mates[0]); // the keeper stands nearest that corner
    EXPECT_THAT(mates, ::testing::Not(::testing::Contains(scorer)));
    for (PlayerBase* p : awayPlayers) {
        EXPECT_FALSE(p->IsPhysicsEnabled());
    }

    Step();
    EXPECT_EQ(scene->CelebrationPoint(), Body(scorer).lastTarget);
    EXPECT_EQ(FakeBody::MovementType::BestHeCanDo, Body(scorer).lastType);
    // Team-mates chase the scorer's current position, not the marker he is running to.
    EXPECT_EQ(scorer->Position(), Body(mates[0]).lastTarget);

    // Never arriving: the celebration runs its six seconds of game time, then 1 s to the restore
    // (Freeze stays), and the kick-off counter ends in WaitingForKickOff.
    const auto flags = FlagsUntil(static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff), 15.0);
    // 24 is Freeze (8) together with Special (16). The restore drops Special and leaves 8, and the
    // kick-off counter then ends in 2, WaitingForKickOff. The 15 second limit leaves room for the
    // full six second celebration.
    EXPECT_THAT(flags, ElementsAre(24u, 8u, 2u));
    EXPECT_EQ(1, LogLines().Count("[MatchManager] PrePositionTeamsForKickOff"));
    EXPECT_EQ(2, manager->whichTeamStarted); // the away side conceded and kicks off
    EXPECT_FALSE(manager->IsHomeKickOff());
    EXPECT_FALSE(scene->IsCelebrating());
    EXPECT_EQ(1, manager->homeTeamScore);
    for (PlayerBase* p : MatchManager::AllPlayers) {
        EXPECT_TRUE(p->IsPhysicsEnabled());
    }
    // Exactly two zoom calls are allowed: one when the rig takes over and one at the restore,
    // which sets the multiplier back to 0.
    EXPECT_THAT(presentation.zooms, ElementsAre(GoalCelebrationScene::CELEBRATION_ZOOM_MULTIPLIER, 0.0f));
    EXPECT_EQ(1, presentation.focusToBall);
    EXPECT_FALSE(manager->CelebrationCameraObj->IsActive());
    EXPECT_EQ(nullptr, follow->FollowTarget());
}

TEST_F(Scenes, CelebrationEndsAfterSixSecondsOfGameTimeWithTheRigOnTheCelebrator) {
    PlayerBase* scorer = homePlayers[4];
    HomeGoalBy(scorer);
    const float start = scene->CelebrationStartTime();
    // The rig switches on by a timer and not with the goal, so the check waits just past that
    // delay.
    RunFor(GoalCelebrationScene::RIG_DELAY_SECONDS + 0.1);
    EXPECT_TRUE(manager->CelebrationCameraObj->IsActive());
    EXPECT_EQ(scorer->body.Get(), follow->FollowTarget());
    EXPECT_EQ(scorer->body.Get(), follow->LookAtTarget());
    EXPECT_TRUE(scene->CameraSwitch());

    // Brackets the end of the task: still running 5.9 s after the start, and done between 6.0 and
    // 6.1 s. The upper margin allows for the frame on which the scene notices the time.
    RunUntil([&] { return Engine::Time::GameTime() >= start + 5.9f; });
    EXPECT_FALSE(scene->IsTaskDone());
    RunUntil([&] { return scene->IsTaskDone(); });
    EXPECT_GT(Engine::Time::GameTime(), start + GoalCelebrationScene::CELEBRATION_TIME);
    EXPECT_LT(Engine::Time::GameTime(), start + GoalCelebrationScene::CELEBRATION_TIME + 0.1f);
}

TEST_F(Scenes, QuickArrivalRestoresAndNoCelebrationTimerComesBackAfterIt) {
    PlayerBase* scorer = homePlayers[4];
    // Must be set before the goal, so that the very first move request already reports arrival.
    Body(scorer).arrives = true;
    HomeGoalBy(scorer);
    Step();
    EXPECT_TRUE(scene->IsTaskDone()); // arrived on the first frame
    RunUntil([&] { return !scene->IsCelebrating(); });
    // The restore has cleared Special but play is still frozen until the kick-off counter ends.
    EXPECT_EQ(static_cast<std::uint32_t>(MatchStatus::Freeze), manager->MatchFlags);

    // The restore comes about a second after the arrival, so the rig timer started by the goal
    // falls due later. If it still acted, the camera would switch to a celebration that is over.
    RunFor(3.0); // past the 2 s rig timer and the kick-off
    EXPECT_FALSE(manager->CelebrationCameraObj->IsActive());
    EXPECT_EQ(nullptr, follow->FollowTarget());
    EXPECT_FALSE(scene->CameraSwitch());
    EXPECT_EQ(0.0f, presentation.zooms.back());
    EXPECT_EQ(1, LogLines().Count("[MatchManager] PrePositionTeamsForKickOff"));
}

TEST_F(Scenes, GoalWithoutAScorerCountsOnceFreezesAndGoesOnToTheKickOff) {
    ScoredSpy scored;
    // The side now has no players, so the match list is rebuilt from the home side alone; the
    // earlier away pointers must not be used from here on.
    away->SetPlayers({}); // the scoring side has nobody
    MatchManager::AllPlayers = home->GamePlayers();
    BallAt(1.0f);
    EventManager::Trigger(Ev::GoalEvent(true));
    EXPECT_EQ(1, manager->awayTeamScore);
    EXPECT_EQ(1, LogLines().Count("[GoalCelebration] No scorer."));
    EXPECT_EQ(MatchStatus::Freeze | MatchStatus::Special, manager->MatchFlags);
    ASSERT_EQ(1u, scored.events.size());
    EXPECT_EQ(nullptr, scored.events[0].Scorer);

    // With nobody to run, the six second celebration is skipped and a shorter limit is enough. The
    // flags still pass through the same three values.
    const auto flags = FlagsUntil(static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff), 6.0);
    EXPECT_THAT(flags, ElementsAre(24u, 8u, 2u));
    EXPECT_EQ(1, manager->awayTeamScore);
    EXPECT_EQ(1, LogLines().Count("[GoalCelebration] No scorer."));
    EXPECT_EQ(1, manager->whichTeamStarted); // the home side conceded and kicks off
    EXPECT_FALSE(scene->IsCelebrating());
}

TEST_F(Scenes, TheCelebratorIsHappyTheConcedersDejectedUntilTheRestore) {
    PlayerBase* scorer = homePlayers[4];
    Body(scorer).arrives = true;
    HomeGoalBy(scorer);
    EXPECT_TRUE(Anim(scorer).GetBool("IsHappy"));
    EXPECT_FLOAT_EQ(1.0f, Anim(scorer).LayerWeight(GoalCelebrationScene::CELEBRATION_LAYER));
    for (PlayerBase* p : awayPlayers) {
        EXPECT_FALSE(Anim(p).GetBool("IsHappy"));
        EXPECT_FLOAT_EQ(1.0f, Anim(p).LayerWeight(GoalCelebrationScene::CELEBRATION_LAYER));
    }
    // This team-mate is second nearest to the marker, so he is among the three or more who run
    // along. His layer stays at 0 because the pose belongs to the scorer and the conceding side.
    EXPECT_FLOAT_EQ(0.0f, Anim(homePlayers[1]).LayerWeight(GoalCelebrationScene::CELEBRATION_LAYER));

    RunUntil([&] { return !scene->IsCelebrating(); });
    for (PlayerBase* p : {scorer, awayPlayers[0], awayPlayers[2]}) {
        EXPECT_FLOAT_EQ(0.0f, Anim(p).LayerWeight(GoalCelebrationScene::CELEBRATION_LAYER));
    }
}

TEST_F(Scenes, WithoutCelebrationMarkersTheScorerCelebratesWhereHeStands) {
    // With no marker to choose from, the scene logs an error and takes the scorer's own position
    // as the celebration point.
    manager->celebrationPoints.clear();
    PlayerBase* scorer = homePlayers[4];
    const Vector3 spot = scorer->Position();
    HomeGoalBy(scorer);
    EXPECT_EQ(spot, scene->CelebrationPoint());
    EXPECT_EQ(1, LogLines().CountContaining("No celebration point", Engine::LogLevel::Error));
    Step();
    // Here `arrives` is still false, so the arrival comes from the base body, which is asked to
    // move no distance at all.
    EXPECT_TRUE(scene->IsTaskDone()); // he is already there
    const auto flags = FlagsUntil(static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff), 6.0);
    EXPECT_THAT(flags, ElementsAre(24u, 8u, 2u));
}

TEST_F(Scenes, MinuteOnTheScoreboardIsRoundedUp) {
    struct Case {
        float minutes;
        int shown;
    };
    // A started minute counts as a whole one: 12.1 shows 13 and 89.99 shows 90, while exact values
    // such as 12.0 and 0.0 stay as they are.
    for (const Case& c : {Case{12.1f, 13}, Case{12.0f, 12}, Case{0.0f, 0}, Case{89.99f, 90}}) {
        SCOPED_TRACE(c.minutes);
        ScoredSpy scored;
        manager->SetMinutes(c.minutes);
        // The previous case ends with the match frozen, so play is set again before the next goal.
        SetFlags(MatchStatus::Playing);
        HomeGoalBy(homePlayers[2]);
        ASSERT_EQ(1u, scored.events.size());
        EXPECT_EQ(c.shown, scored.events[0].Minute);
        EXPECT_EQ(c.shown, scene->Minute());
        // Waiting for the restore keeps one case's celebration from running into the next. The spy
        // is new in each round, so exactly one event is expected.
        RunUntil([&] { return !scene->IsCelebrating(); });
    }
}

TEST_F(Scenes, BigScoreboardShowsAfterTheTransitionAndClosesFourSecondsLaterWhileTheMatchLasts) {
    InfoboardSpy boards;
    Body(homePlayers[4]).arrives = true;
    HomeGoalBy(homePlayers[4]);
    RunUntil([&] { return boards.infoboards.size() == 2; });
    // Asserted before the times are read, because the next line indexes both entries.
    ASSERT_THAT(boards.infoboards, ElementsAre(true, false));
    EXPECT_NEAR(4.0, boards.infoboardTimes[1] - boards.infoboardTimes[0], 0.05);

    // A match unloaded while the scoreboard shows: the late close does not run.
    SetFlags(MatchStatus::Playing);
    HomeGoalBy(homePlayers[4]);
    RunUntil([&] { return boards.infoboards.size() == 3; });
    // The close is still pending at this point. The fixture's pointer is cleared too, so that
    // nothing reaches the destroyed manager through it.
    Engine::Destroy(&manager->GetObject());
    manager = nullptr;
    // Longer than the four second delay, so a close that survived the unloading would appear as a
    // fourth entry.
    RunFor(5.0);
    EXPECT_THAT(boards.infoboards, ElementsAre(true, false, true));
}

TEST_F(Scenes, DisposedSceneIgnoresGoalsAndItsPendingTimersDoNothing) {
    HomeGoalBy(homePlayers[4]);
    // Disposed in mid-celebration, with the rig timer still pending. The four seconds that follow
    // outlast it, and neither the rig nor a zoom call may show up.
    manager->matchSceneManager->Dispose();
    RunFor(4.0);
    EXPECT_FALSE(manager->CelebrationCameraObj->IsActive());
    EXPECT_TRUE(presentation.zooms.empty());
    SetFlags(MatchStatus::Playing);
    HomeGoalBy(homePlayers[4]);
    // The goal is counted by the scene, so with the scene disposed the score stays at the 1 from
    // the first goal and play is not frozen.
    EXPECT_EQ(1, manager->homeTeamScore);
    EXPECT_EQ(static_cast<std::uint32_t>(MatchStatus::Playing), manager->MatchFlags);
    // Replaced without disposal: the old scenes are unsubscribed all the same.
    manager->matchSceneManager = std::make_unique<MatchSceneManager>();
    // This manager goes without a Dispose call, so its destructor has to do the unsubscribing.
    manager->matchSceneManager.reset();
    HomeGoalBy(homePlayers[4]);
    EXPECT_EQ(1, manager->homeTeamScore);
}

// The walk-off -----------------------------------------------------------------------------------

TEST_F(Scenes, AfterTheFinalWhistleEveryFrameIsBlockedAndThePlayersWalkOff) {
    EventManager::Trigger(Ev::FinalWhistleEvent(nullptr, nullptr));
    // Physics is switched off for one player so that the check below proves the walk-off switches
    // it on again.
    homePlayers[1]->PlayerController()->SetPhysicsEnabled(false);
    Body(homePlayers[2]).arrives = true;
    const int ticks = home->ticks + away->ticks;
    const float minutes = manager->minutes();
    // Thirty frames: the team ticks and the match clock must stand still throughout, while each
    // walking body gets one movement step per frame.
    Step(30);
    EXPECT_EQ(ticks, home->ticks + away->ticks); // no side runs again
    EXPECT_FLOAT_EQ(minutes, manager->minutes());
    for (PlayerBase* p : MatchManager::AllPlayers) {
        SCOPED_TRACE(p->Position().x);
        EXPECT_TRUE(p->IsPhysicsEnabled());
        EXPECT_EQ(Vector3(50.0f, 0.0f, GoToDressingRoomScene::WALK_OFF_Z), Body(p).lastTarget);
        EXPECT_EQ(FakeBody::MovementType::Relax, Body(p).lastType);
    }
    EXPECT_EQ(30, Body(homePlayers[1]).movements);
    EXPECT_EQ(0, Body(homePlayers[2]).movements); // arrived: no movement step

    // No goal is celebrated any more.
    HomeGoalBy(homePlayers[4]);
    Step();
    // Polled directly as well, because a goal after the whistle must not change the scene's
    // answer.
    EXPECT_EQ(ESceneResult::BlockLogic, manager->matchSceneManager->UpdateScenes());
}

TEST_F(Scenes, TheWalkOffIsPolledBeforeTheCelebration) {
    // Made before the events so that its scenes are subscribed to both. With a celebration and a
    // walk-off pending together, the walk-off's BlockLogic has to be the result.
    auto fresh = std::make_unique<MatchSceneManager>();
    HomeGoalBy(homePlayers[4]);
    EventManager::Trigger(Ev::FinalWhistleEvent(nullptr, nullptr));
    EXPECT_EQ(ESceneResult::BlockLogic, fresh->UpdateScenes());
}

} // namespace
} // namespace Halvex::Tests
