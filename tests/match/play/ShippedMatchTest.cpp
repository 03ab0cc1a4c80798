// The shipped match built in the stadium as the game builds it.
//
// Its ball flown with the shipped tuning: passes and crosses get to where they are aimed. The
// launch formulas solve a drag-free flight; the ball has drag, and the pass-power curve, the
// pass heights and the cross table are authored so that, with the drag, a ground pass rolls up
// to its target still moving and a lofted pass or cross comes down on it.
//
// Played: a passer whose side's tactic rolls a pass-and-run runs on after his pass.

#include "content/match/HeadlessMatch.h"
#include "content/scenes/ContentScenes.h"
#include "content/scenes/StadiumScene.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/World.h"
#include "engine/render/RenderSystem.h"
#include "framework/database/DatabaseService.h"
#include "framework/engineoptions/EngineOptions_CrossBallSettings.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "match/GameTeam.h"
#include "match/MatchDetails.h"
#include "match/MatchManager.h"
#include "match/MatchStatus.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "match/statistics/StatisticsManager.h"
#include "players/Acts.h"
#include "players/behaviours/BaseBehaviour.h"
#include "match/tactics/PlayableFormations.h"
#include "players/PlayerBase.h"
#include "players/PlayerBodyTemplate.h"
#include "tests/support/ShippedStadiumWorld.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using MatchEngine::MatchManager;
using MatchEngine::MatchStatus;
using MatchEngine::Balls::Ball;
using MatchEngine::Players::PlayerBase;

/// Where a kick went: the first time the ball came back to the grass, how far along it had got
/// when it passed its target's distance (and how fast it was then), and where it stopped.
struct Flight {
    float peak = 0.0f;
    float firstBounce = -1.0f;
    float speedAtTarget = -1.0f;
    float farthest = 0.0f;
};

class ShippedMatch : public ShippedStadiumWorld {
protected:
    /// The stadium with a built match, and the home side's best passer.
    void SetUp() override {
        HeadlessWorld::SetUp();
        LoadStadium();
        if (HasFatalFailure()) {
            return;
        }
        BuildMatch(ComputerMatch());
        if (HasFatalFailure()) {
            return;
        }
        ball_ = manager_->ball.Get();
        ASSERT_NE(nullptr, ball_);
        for (PlayerBase* p : manager_->GameTeam1->GamePlayers()) {
            if (!p->IsGK && (passer_ == nullptr || p->ActualPassing > passer_->ActualPassing)) {
                passer_ = p;
            }
        }
        ASSERT_NE(nullptr, passer_);
    }

    Ball* ball_ = nullptr;
    PlayerBase* passer_ = nullptr;
};

/// The built match with everybody standing out of the ball's way, along the far touchline.
class BallFlight : public ShippedMatch {
protected:
    void SetUp() override {
        ShippedMatch::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        float x = 2.0f;
        for (PlayerBase* p : MatchManager::AllPlayers) {
            if (p != nullptr) {
                p->SetPosition(Vector3(x, 0.0f, 59.0f));
                x += 3.0f;
            }
        }
    }

    /// Kicks from the middle of the pitch toward the far goal, with everybody frozen, and
    /// follows the ball until it has stopped or four seconds have passed.
    Flight Kick(float distance, bool cross) {
        const Vector3 from(30.0f, 0.0f, 30.0f);
        const Vector3 target = from + Vector3(distance, 0.0f, 0.0f);
        manager_->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Freeze);
        passer_->SetPosition(from);
        ball_->ResetBall(from);
        ball_->Hold(passer_);
        if (cross) {
            ball_->Cross(target, passer_, true);
        } else {
            ball_->Pass(target, passer_, 1.0f, true);
        }
        Flight f;
        const Vector3 start = ball_->Position();
        bool airborne = false;
        float travelled = 0.0f;
        float still = 0.0f;
        float fall = ball_->Velocity().y;
        for (int frame = 0; frame < 240 && still < 0.2f; ++frame) {
            manager_->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Freeze);
            World().StepFrame();
            const Vector3 p = ball_->Position();
            const Vector3 v = ball_->Velocity();
            f.peak = std::max(f.peak, p.y);
            airborne = airborne || p.y > 0.3f;
            // Coming down, the grass turns the ball's fall into a rise within one step.
            const bool bounced = v.y > fall + 1.0f;
            fall = v.y;
            if (airborne && f.firstBounce < 0.0f && bounced) {
                f.firstBounce = Engine::Distance(Vector3(p.x, 0, p.z), Vector3(start.x, 0, start.z));
            }
            travelled = Engine::Distance(Vector3(p.x, 0, p.z), Vector3(start.x, 0, start.z));
            if (f.speedAtTarget < 0.0f && travelled >= distance) {
                f.speedAtTarget = Engine::Magnitude(Vector3(v.x, 0, v.z));
            }
            f.farthest = std::max(f.farthest, travelled);
            still = Engine::Magnitude(v) < 0.3f ? still + Engine::Time::DeltaTime() : 0.0f;
        }
        return f;
    }
};

TEST_F(BallFlight, AGroundPassRollsUpToItsTargetStillMovingAndStopsNotFarBeyond) {
    for (float d : {6.0f, 10.0f, 15.0f, 20.0f, 25.0f}) {
        SCOPED_TRACE(::testing::Message() << d << " m");
        const Flight f = Kick(d, false);
        EXPECT_LT(f.peak, 0.6f) << "along the ground";
        EXPECT_GE(f.speedAtTarget, 2.0f) << "gets there";
        EXPECT_LE(f.speedAtTarget, 12.0f) << "a receiver can take it";
        EXPECT_LE(f.farthest, 2.0f * d + 12.0f) << "a missed pass does not run on for ever";
    }
}

TEST_F(BallFlight, ALoftedPassComesDownOnItsTarget) {
    for (float d : {35.0f, 45.0f, 55.0f}) {
        SCOPED_TRACE(::testing::Message() << d << " m");
        const Flight f = Kick(d, false);
        EXPECT_GT(f.peak, 1.5f) << "over the heads";
        EXPECT_NEAR(d, f.firstBounce, 0.08f * d);
    }
}

TEST_F(BallFlight, ACrossComesDownWhereItsMarkerSays) {
    for (float d : {20.0f, 30.0f, 40.0f, 50.0f}) {
        SCOPED_TRACE(::testing::Message() << d << " m");
        const Flight f = Kick(d, true);
        const Vector3 marked = ball_->CrossTarget;
        const float markedDistance = Engine::Distance(marked, Vector3(30.0f, 0.0f, 30.0f));
        EXPECT_NEAR(d, f.firstBounce, 0.08f * d) << "on the aim";
        EXPECT_NEAR(markedDistance, f.firstBounce, 0.08f * d) << "where the receivers are told it lands";
    }
}

TEST_F(ShippedMatch, APasserWhoseSideRollsPassAndRunRunsOnAfterHisPass) {
    // Played as it comes: the first passer who runs on, within the first minutes of play.
    const PlayerBase* runner = nullptr;
    for (int frame = 0; frame < 60 * 150 && runner == nullptr; ++frame) {
        World().StepFrame();
        for (const PlayerBase* p : MatchManager::AllPlayers) {
            if (p != nullptr && p->ActiveBehaviour != nullptr &&
                p->ActiveBehaviour->TypeName() == "PassAndRunBehaviour" &&
                p->CurrentAct == MatchEngine::Enums::Acts::PassAndRun) {
                runner = p;
            }
        }
    }
    ASSERT_NE(nullptr, runner) << "nobody ran on after a pass";
    EXPECT_EQ(runner, ball_->LastHolder) << "the runner is the last passer";
    EXPECT_NE(runner, ball_->HolderPlayer);
    // He heads for the goal he attacks.
    const Vector3 before = runner->Position();
    for (int frame = 0; frame < 30; ++frame) {
        World().StepFrame();
    }
    if (runner->CurrentAct == MatchEngine::Enums::Acts::PassAndRun) {
        const float gained = Engine::Distance(before, runner->TargetGoalNet) -
                             Engine::Distance(runner->Position(), runner->TargetGoalNet);
        EXPECT_GT(gained, 0.0f) << "runs toward the goal he attacks";
    }
}

} // namespace
} // namespace Halvex::Tests
