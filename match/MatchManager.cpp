/*
 * Runs a football match frame by frame and answers questions about it for other match code. The
 * flag word MatchFlags steers everything: a KickOffEvent resets it, the late update reads it to
 * decide how much of the frame runs, and the final whistle replaces it. Each full frame goes from
 * offside markers to clock, then to a context per side and last to the referees, so later steps
 * read what earlier ones wrote. The sides, ball and goals are reached through refs that may be
 * empty, so most methods test them first. A match has to be built before the per-frame work has
 * any effect.
 */
#include "match/MatchManager.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "framework/animation/TimerAction.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/input/InputListener.h"
#include "framework/input/InputMobile.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/balls/Ball.h"
#include "match/scenes/MatchSceneManager.h"
#include "match/statistics/StatisticsManager.h"
#include "players/PlayerBase.h"
#include "players/referee/AbstractReferee.h"

#include <algorithm>
#include <cmath>

namespace Halvex::MatchEngine {

using Halvex::Events::EventManager;
using Players::PlayerBase;
using Tactics::TeamBehaviour;

// These three are static, so they outlive any one manager. OnDestroy empties the player list and
// the statistics by hand, while the details stay until the next match overwrites them.
MatchDetails MatchManager::CurrentMatchDetails;
std::unique_ptr<Statistics::StatisticsManager> MatchManager::Statistics;
// Plain pointers without ownership: the sides own the players, so the list has to be emptied or
// rebuilt whenever a side drops them.
std::vector<PlayerBase*> MatchManager::AllPlayers;

// Both are defined here rather than in the header because the unique_ptr members point to types
// that are only forward-declared there; destroying them needs the full definitions included above.
MatchManager::MatchManager() = default;
MatchManager::~MatchManager() = default;

void MatchManager::OnEnable() {
    SceneObjectSingleton<MatchManager>::OnEnable();
    EventManager::Subscribe(this, &MatchManager::KickOff);
    EventManager::Subscribe(this, &MatchManager::OnThrowIn);
    EventManager::Subscribe(this, &MatchManager::OnCorner);
    // Reuses the live on-screen controls when they exist (one persistent copy for every match).
    Halvex::Input::InputMobile::Init();
}

// Mirrors the subscriptions of OnEnable one for one. A handler added there needs its line here
// too, or events would still reach a disabled manager.
void MatchManager::OnDisable() {
    EventManager::UnSubscribe(this, &MatchManager::KickOff);
    EventManager::UnSubscribe(this, &MatchManager::OnThrowIn);
    EventManager::UnSubscribe(this, &MatchManager::OnCorner);
}

void MatchManager::OnDestroy() {
    // Cancelled first, so that a kick-off counter or a build still waiting stops instead of
    // carrying on with a manager that is going away.
    matchCancellation_.Cancel();
    // The sides' players die with this match; nothing may reach them through the list after.
    AllPlayers.clear();
    // The scenes stop hearing events and end their timers now, but their memory goes with this
    // component's at the end of the frame: the destroy may come from inside a scene's own
    // handler (a goal's announcement), which then returns into its scene.
    if (matchSceneManager) {
        matchSceneManager->Dispose();
    }
    if (Statistics) {
        Statistics->Dispose();
        Statistics.reset();
    }
}

void MatchManager::SetMinutes(float value) {
    m_minutes = value;
    EventManager::Trigger(Events::GameTimeEvent(value));
}

void MatchManager::KickOff(const Events::KickOffEvent*) {
    // Assigns the whole word rather than adding a bit, so NotPlaying, Freeze or any other flag
    // still set is dropped at the kick-off.
    MatchFlags = static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff);
}

void MatchManager::OnLateUpdate() {
    using ::MatchEngine::MatchScenes::ESceneResult;
    // Scenes are updated before any flag is tested, so they also advance while the match is
    // NotPlaying. BlockLogic ends the frame here: no clock, no sides, no referees.
    if (matchSceneManager && matchSceneManager->UpdateScenes() == ESceneResult::BlockLogic) {
        return;
    }
    if (HasFlag(MatchFlags, MatchStatus::NotPlaying)) {
        return;
    }
    GameTeam* team1 = GameTeam1.Get();
    GameTeam* team2 = GameTeam2.Get();
    Balls::Ball* theBall = ball.Get();
    GoalNet* net1 = goalNet1.Get();
    GoalNet* net2 = goalNet2.Get();
    // Until both sides are built nothing is moved or counted (the entrance is playing).
    if (team1 == nullptr || team2 == nullptr || !team1->HasPlayers() || !team2->HasPlayers() ||
        theBall == nullptr || net1 == nullptr || net2 == nullptr) {
        return;
    }

    const float halfway = static_cast<float>(fieldEndX) * 0.5f;
    // While frozen the markers keep their last place, but the sides and referees below still get
    // their tick and read those positions.
    if (!HasFlag(MatchFlags, MatchStatus::Freeze)) {
        // Marker 1 is measured from net 1 with team 1's players, so it is the line that team 1
        // defends and team 2 must respect.
        if (Engine::Object* line = offsideLine1.Get()) {
            CalculateOffsideLine(halfway, theBall->Position().x, *line, *net1, team1->GamePlayers());
        }
        if (Engine::Object* line = offsideLine2.Get()) {
            CalculateOffsideLine(halfway, theBall->Position().x, *line, *net2, team2->GamePlayers());
        }
    }

    const float deltaTime = Engine::Time::DeltaTime();
    const float time = Engine::Time::GameTime();
    // The clock needs Playing and nothing else, so any further flag beside it holds the time. When
    // RunClock reports the final whistle, the flags have changed and the rest of the frame is
    // dropped.
    if (IsExactly(MatchFlags, MatchStatus::Playing) && RunClock(deltaTime)) {
        return;
    }

    // Behaviour and density of both sides are taken before either side acts, so the second side is
    // not judged by a ball the first has just moved.
    const TeamBehaviour behaviour1 = GetTeamEvent(*team1);
    const TeamBehaviour behaviour2 = GetTeamEvent(*team2);
    const float density1 = UpdateDensity(*team1, densityPoint1.Get());
    const float density2 = UpdateDensity(*team2, densityPoint2.Get());

    auto lineX = [](const Engine::Ref<Engine::Object>& marker) {
        Engine::Object* m = marker.Get();
        return m != nullptr ? m->GetTransform().Position().x : 0.0f;
    };

    BehaveContext c1;
    c1.time = time;
    c1.deltaTime = deltaTime;
    c1.fieldEndX = fieldEndX;
    c1.fieldEndY = fieldEndY;
    c1.matchFlags = MatchFlags;
    c1.tactics = behaviour1;
    c1.teamDensityX = density1;
    // The lines are crossed on purpose: side 1 attacks net 2, so the line it can be offside
    // against is marker 2, and marker 1 is its own.
    c1.offsideLine = lineX(offsideLine2);
    c1.ourOffsideLine = lineX(offsideLine1);
    c1.ball = theBall;
    c1.goalNet = net1;
    c1.targetGoalNet = net2;
    c1.opponents = &team2->GamePlayers();
    team1->Behave(c1);

    // The second side reads the flags and lines as the first side's tick left them.
    if (GameTeam2.Get() == nullptr || ball.Get() == nullptr) {
        return;
    }
    // Starts from side 1's values, then overrides what differs by side. A side-dependent field
    // added to c1 must be set again here, or side 2 would play with side 1's value.
    BehaveContext c2 = c1;
    c2.matchFlags = MatchFlags;
    c2.tactics = behaviour2;
    c2.teamDensityX = density2;
    c2.offsideLine = lineX(offsideLine1);
    c2.ourOffsideLine = lineX(offsideLine2);
    c2.goalNet = net2;
    c2.targetGoalNet = net1;
    c2.opponents = &team1->GamePlayers();
    team2->Behave(c2);

    for (Players::Referee::AbstractReferee* referee : Referees) {
        if (referee == nullptr) {
            break; // still being created
        }
        referee->RefereeBehave(fieldEndX, fieldEndY, MatchFlags, deltaTime, lineX(offsideLine2),
                               lineX(offsideLine1), ball.Get());
    }
}

bool MatchManager::RunClock(float deltaTime) {
    if (m_minutes < FULL_TIME_MINUTES) {
        // With matchSpeed 0.5 a frame of 0.02 s adds 0.01 minute, so 90 minutes take 180 s of
        // play. The cap makes the clock land on exactly 90, and the whistle is considered from the
        // next frame on.
        SetMinutes(std::min(m_minutes + deltaTime * matchSpeed, FULL_TIME_MINUTES));
        return false;
    }
    MatchManager* current = Current();
    const float x = static_cast<float>(current != nullptr ? current->fieldEndX : fieldEndX);
    // Relies on the caller having checked the ball, as OnLateUpdate does.
    const float ballX = ball->Position().x;
    // Full time waits until the ball is in the middle band, so an attack near a goal is played
    // out. On a pitch of 100 the band lies between about 44.4 and 55.6, both ends excluded.
    if (x / 2.25f < ballX && ballX < x - x / 2.25f) {
        FinalWhistle();
        return true;
    }
    return false;
}

void MatchManager::FinalWhistle() {
    SetMinutes(0.0f);
    Engine::Log::Info("[MatchManager] FinalWhistle");
    EventManager::Trigger(Events::RefereeLastWhistleEvent{});
    GameTeam* team1 = GameTeam1.Get();
    GameTeam* team2 = GameTeam2.Get();
    EventManager::Trigger(
        Events::FinalWhistleEvent(team1 ? team1->teamEntry : nullptr, team2 ? team2->teamEntry : nullptr));
    // Set after the whistle events, so their handlers still see the old flags, and whatever they
    // write to MatchFlags is overwritten here.
    MatchFlags = static_cast<std::uint32_t>(MatchStatus::Special);
    if (Hooks.clearCameraTarget) {
        Hooks.clearCameraTarget();
    }
    // The refs are read again because event handlers have run since the first read; an empty one
    // is skipped.
    for (GameTeam* side : {GameTeam1.Get(), GameTeam2.Get()}) {
        if (side != nullptr) {
            for (PlayerBase* p : side->GamePlayers()) {
                p->StopMovementAnimation();
            }
        }
    }
    for (Players::Referee::AbstractReferee* referee : Referees) {
        if (referee != nullptr) {
            referee->StopMovementAnimation();
        }
    }
}

// Finds the two smallest distances to the goal line in one pass, so the player list is neither
// copied nor reordered.
void MatchManager::CalculateOffsideLine(float midPointX, float ballPosX, Engine::Object& offsideLine,
                                        const GoalNet& goalNet,
                                        const std::vector<PlayerBase*>& players) const {
    if (players.size() < 2) {
        return;
    }
    const float g = goalNet.Position().x;
    // Only the two players nearest the goal line matter: the second of them is the line.
    PlayerBase* nearest = nullptr;
    PlayerBase* second = nullptr;
    float nearestD = 0.0f;
    float secondD = 0.0f;
    for (PlayerBase* p : players) {
        float d = std::fabs(p->Position().x - g);
        // A new nearest pushes the old one down to second: distances 30, 5, 18 give 30 alone, then
        // 5 and 30, then 5 and 18. The comparison is strict, so two players level with each other
        // fill both places.
        if (nearest == nullptr || d < nearestD) {
            second = nearest;
            secondD = nearestD;
            nearest = p;
            nearestD = d;
        } else if (second == nullptr || d < secondD) {
            second = p;
            secondD = d;
        }
    }
    const float a = std::fabs(ballPosX - g);
    const float b = std::fabs(midPointX - g);
    const float c = secondD;
    // With the goal at 0 and halfway at 50, a ball at 70 gives 50 and a ball at 30 gives 30.
    const float candidate = a > b ? midPointX : ballPosX;
    const float m = std::min(a, b);
    // If the second player stands at 20, a ball at 30 leaves the line on him, while a ball at 10
    // pulls it to 10.
    float lineX = m < c ? candidate : second->Position().x;
    lineX = Engine::Clamp(lineX, 0.0f, static_cast<float>(fieldEndX));
    Engine::Vector3 pos = offsideLine.GetTransform().Position();
    pos.x = lineX;
    offsideLine.GetTransform().SetPosition(pos);
}

// The order of the tests matters: an untouchable keeper outranks ordinary possession, and
// possession outranks the last holder. Sides are compared by address, not by TeamId.
TeamBehaviour MatchManager::GetTeamEvent(const GameTeam& side) const {
    const Balls::Ball* theBall = ball.Get();
    if (theBall == nullptr) {
        return TeamBehaviour::BallChasing;
    }
    const PlayerBase* holder = theBall->HolderPlayer;
    const GameTeam* holderTeam = theBall->HolderTeam();
    if (holder != nullptr && holder->IsGKUntouchable) {
        return holderTeam == &side ? TeamBehaviour::WaitingForTeamGK : TeamBehaviour::WaitingForOpponentGK;
    }
    if (holderTeam == &side) {
        return TeamBehaviour::Attacking;
    }
    if (holderTeam != nullptr) {
        return TeamBehaviour::Defending;
    }
    // A loose ball still counts for the side that held it last, so a pass in flight does not flip
    // both teams' behaviour. Chasing is left for a ball nobody has held yet.
    if (theBall->LastHolder != nullptr) {
        return theBall->LastHolder->team == &side ? TeamBehaviour::Attacking : TeamBehaviour::Defending;
    }
    return TeamBehaviour::BallChasing;
}

bool MatchManager::CanIMove(TeamBehaviour behaviour) const {
    return HasFlag(MatchFlags, MatchStatus::Playing) && behaviour != TeamBehaviour::TeamThrowIn &&
           behaviour != TeamBehaviour::OpponentThrowIn;
}

// Takes the mean x of the outfield players and moves it halfway to the ball: a mean of 40 and a
// ball at 60 give 50. The keeper is left out, as he would drag the mean toward his own goal. The
// ball must exist whenever there is an outfield player.
float MatchManager::UpdateDensity(const GameTeam& side, Engine::Object* point) const {
    float sum = 0.0f;
    int count = 0;
    for (const PlayerBase* p : side.GamePlayers()) {
        if (!p->IsGK) {
            sum += p->Position().x;
            ++count;
        }
    }
    if (count == 0) {
        // No outfield player: keep the point where it is rather than divide by zero.
        return point != nullptr ? point->GetTransform().Position().x : side.TeamDensity;
    }
    const float avg = sum / static_cast<float>(count);
    const float density = avg + (ball->Position().x - avg) * 0.5f;
    if (point != nullptr) {
        point->GetTransform().SetPosition(
            Engine::Vector3(density, 0.0f, static_cast<float>(fieldEndY) * 0.5f));
    }
    return density;
}

// Tries the holder or last holder, then the last player to touch the ball, then the nearest player
// of the scoring side. An own goal fails the first tests when only the conceding side was on the
// ball, and so still gets a name from the scoring side.
PlayerBase* MatchManager::GoalScorer(int scorerTeamId) const {
    const Balls::Ball* theBall = ball.Get();
    if (theBall == nullptr) {
        return nullptr;
    }
    auto onSide = [scorerTeamId](const PlayerBase* p) {
        return p != nullptr && p->team != nullptr && p->team->TeamId == scorerTeamId;
    };
    PlayerBase* p = theBall->HolderPlayer != nullptr ? theBall->HolderPlayer : theBall->LastHolder;
    if (onSide(p)) {
        return p;
    }
    if (onSide(theBall->LastTouchedPlayer)) {
        return theBall->LastTouchedPlayer;
    }
    const GameTeam* team1 = GameTeam1.Get();
    // An id that is not team 1's selects team 2 without a check of its id.
    const GameTeam* side = team1 != nullptr && team1->TeamId == scorerTeamId ? team1 : GameTeam2.Get();
    if (side == nullptr) {
        return nullptr;
    }
    PlayerBase* best = nullptr;
    float bestD = 0.0f;
    for (PlayerBase* candidate : side->GamePlayers()) {
        float d = Engine::Distance(candidate->Position(), theBall->Position());
        if (best == nullptr || d < bestD) {
            best = candidate;
            bestD = d;
        }
    }
    return best;
}

// Only sets marks and never removes them, so they add up over calls until ResetOffsides. A null
// `except` spares nobody.
void MatchManager::AssignOffsides(GameTeam& side, const PlayerBase* except) {
    for (PlayerBase* p : side.GamePlayers()) {
        if (p != except && p->IsInOffside) {
            p->CaughtInOffside = true;
        }
    }
}

void MatchManager::ResetOffsides() {
    for (GameTeam* side : {GameTeam1.Get(), GameTeam2.Get()}) {
        if (side != nullptr) {
            for (PlayerBase* p : side->GamePlayers()) {
                p->CaughtInOffside = false;
            }
        }
    }
}

void MatchManager::DelayBehaviourSelectionByReactionSkill() {
    const float now = Engine::Time::GameTime();
    // Before a build and after clearing the list is empty, and this does nothing.
    for (PlayerBase* p : AllPlayers) {
        // Integer division as specified: with 0..100 ratings the added term is 0.
        p->NextBehaviour = now + static_cast<float>(p->ActualReaction / 1000);
    }
}

void MatchManager::ResetBehaviours() {
    for (PlayerBase* p : AllPlayers) {
        p->NextBehaviour = 0.0f;
    }
}

void MatchManager::WaitForMoment(float seconds, Animation::AnimationQuery::Completion callback) {
    auto timer = Halvex::Animation::MakeAction<Halvex::Animation::TimerAction>(seconds);
    timer->GetQuery().Start(*this, std::move(callback));
}

// Each goal is handled by itself, so a missing net or collider group does not keep the other goal
// from switching.
void MatchManager::SetGoalColliders(bool on) {
    for (GoalNet* net : {goalNet1.Get(), goalNet2.Get()}) {
        if (net != nullptr && net->GoalColliders) {
            net->GoalColliders->SetActive(on);
        }
    }
}

void MatchManager::SetOutColliders(bool on) {
    for (GoalNet* net : {goalNet1.Get(), goalNet2.Get()}) {
        if (net != nullptr && net->OutColliders) {
            net->OutColliders->SetActive(on);
        }
    }
}

bool MatchManager::IsInGoalSpot(const Engine::Vector3& position, int teamId) const {
    const Engine::Physics::BoxCollider* area = (teamId == 0 ? goal1SpotCollider : goal2SpotCollider).Get();
    return area != nullptr && area->WorldBounds().Contains(position);
}

void MatchManager::OnFixedUpdate() {
    // Tests for the Playing bit alone, unlike the clock, so statistics go on when another flag
    // stands beside it.
    if (!HasFlag(MatchFlags, MatchStatus::Playing)) {
        return;
    }
    if (Statistics) {
        Statistics->Update();
    } else {
        Engine::Log::Error("Statistics is null");
    }
}

} // namespace Halvex::MatchEngine
