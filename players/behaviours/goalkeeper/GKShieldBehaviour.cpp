/*
 * Guards the goal while the keeper does not hold the ball. Each tick of Behave continues a dive,
 * hands over to the inherited chase, starts a dive or walks to a guarding spot, in that order of
 * preference. The spot is where the ball's path meets a line in front of the goal, or one from the
 * settings when they do not meet. Dive sets the target, the flags and the end time together, and
 * DiveStep then moves the keeper on later ticks. Dive, DiveStep and SettingsSpot dereference the
 * player unchecked, so they rely on the null tests at the top of Behave.
 */
#include "players/behaviours/goalkeeper/GKShieldBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "framework/engineoptions/GKSettings.h"
#include "framework/utilities/LineSegment2f.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchPlayer.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Halvex::MatchEngine::Players::Behaviours {

using Engine::Vector3;
using PlayerController::MovementType;

namespace {

constexpr float SKILL_SCALE = 100.0f;
/// The largest dive reach (m), the top of the reach draw.
constexpr float MAX_DIVE_REACH = 5.0f;

// A player without match data counts as skill 0, the bottom end of the curves.
int Skill(const PlayerBase& p, int (MatchPlayer::*skill)() const) {
    return p.matchPlayer ? ((*p.matchPlayer).*skill)() : 0;
}

Vector3 Ground(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

// Made with the program, not at a keeper's first save in play.
const Engine::KeyframeCurve reactionRollRateBySkill{{0.0f, 65.0f}, {100.0f, 100.0f}};
const Engine::KeyframeCurve positioningToXMistake{{0.0f, 2.0f}, {100.0f, 0.0f}};
const Engine::KeyframeCurve jumpingDistanceBySkill{{0.0f, 0.25f}, {100.0f, 5.0f}};

} // namespace

const Engine::KeyframeCurve& GKShieldBehaviour::REACTION_ROLL_RATE_BY_SKILL() {
    return reactionRollRateBySkill;
}

const Engine::KeyframeCurve& GKShieldBehaviour::POSITIONING_TO_X_MISTAKE() {
    return positioningToXMistake;
}

const Engine::KeyframeCurve& GKShieldBehaviour::JUMPING_DISTANCE_BY_SKILL() {
    return jumpingDistanceBySkill;
}

// The duration is inversely proportional to the skill: 100 gives JUMP_EXPIRE_TIME itself, 50 twice
// that, and 0 is raised to 1 and gives a hundred times.
float GKShieldBehaviour::DiveDuration(int jumpSkill) {
    // A keeper who cannot jump at all would otherwise stay frozen in a dive that never ends.
    const float skill = static_cast<float>(std::max(jumpSkill, 1));
    return JUMP_EXPIRE_TIME / (skill / SKILL_SCALE);
}

bool GKShieldBehaviour::ShouldIJump(const Vector3& crossing) const {
    const PlayerBase* keeper = Player();
    const Balls::Ball* theBall = Tick().ball.Get();
    if (keeper == nullptr || theBall == nullptr) {
        return false;
    }
    const float middle = static_cast<float>(Tick().fieldEndY / 2);
    if (std::fabs(crossing.z - middle) > MAX_Z_FROM_GOAL_CENTRE_TO_JUMP) {
        return false;
    }
    // The added 1 keeps a resting ball from dividing by zero and shortens the estimate a little:
    // 10 m at 19 m/s counts as 10 / 20 = 0.5 s.
    const float speed = Engine::Magnitude(theBall->Velocity());
    if (Engine::Distance(theBall->Position(), crossing) / (speed + 1.0f) >= JUMP_BEFORE_SECONDS) {
        return false;
    }
    const float along = std::fabs(crossing.x - keeper->Position().x);
    return along >= MIN_Z_DISTANCE_TO_JUMP && along < MAX_Z_DISTANCE_TO_JUMP;
}

void GKShieldBehaviour::DiveStep() {
    PlayerBase& keeper = *Player();
    const float m = POSITIONING_TO_X_MISTAKE().Evaluate(
        static_cast<float>(Skill(keeper, &MatchPlayer::ActualPositioning)));
    // Drawn again on each step, so a poor positioner wavers along x during the dive: up to 2 m
    // either way at skill 0, not at all at 100.
    const float r = Engine::Random::Range(-m, m);
    const float jump = static_cast<float>(Skill(keeper, &MatchPlayer::ActualJump));
    // A share of the way still left, not a fixed speed, so the dive starts fast and slows near the
    // target. The clamp stops a long tick from carrying him past it.
    const float e = Engine::Clamp01(jump / SKILL_SCALE * Tick().deltaTime * JUMPING_SPEED);
    const Vector3 at = keeper.Position();
    keeper.SetPosition(at + ((jumpTarget + Vector3(r, 0.0f, 0.0f)) - at) * e);
    keeper.LookTo(Tick().deltaTime, keeper.GoalDirection());
}

void GKShieldBehaviour::Dive(const Vector3& crossing) {
    PlayerBase& keeper = *Player();
    const int jump = Skill(keeper, &MatchPlayer::ActualJump);
    // Jump skill raises the lower end of the draw only: a keeper at 0 reaches between 0.25 and 5
    // m, one at 100 reaches 5 m each time. A crossing beyond the reach is dived at but not met.
    const float reach =
        Engine::Random::Range(JUMPING_DISTANCE_BY_SKILL().Evaluate(static_cast<float>(jump)), MAX_DIVE_REACH);
    const Vector3 at = keeper.Position();
    jumpTarget = at + Engine::ClampMagnitude(crossing - at, reach);
    IsOnJump = true;
    ForceBehaviour = true;
    expireJump = Tick().time + DiveDuration(jump);

    const GoalNet* ownGoal = Tick().goalNet.Get();
    const bool towardPositiveX =
        (ownGoal != nullptr ? ownGoal->Direction().x : keeper.toGoalXDirection) > 0.0f;
    // The side is the keeper's own, so it flips with the way his goal faces. Diving from z 30 to z
    // 28 is to his right when the goal faces positive x, and to his left when it faces negative x.
    const bool right = (jumpTarget.z >= at.z && !towardPositiveX) || (jumpTarget.z < at.z && towardPositiveX);
    if (auto* body = keeper.PlayerController()) {
        body->SetAnimatorTrigger(right ? PlayerAnimatorVariable::GKJumpRight
                                       : PlayerAnimatorVariable::GKJumpLeft);
    }
}

// Asks the settings about the ball's place one second ahead at its present velocity. The forward
// part is measured out from the goal, so 5 with a goal at x 100 facing −1 gives x 95; the across
// part is used as a pitch coordinate unchanged.
Vector3 GKShieldBehaviour::SettingsSpot() const {
    const PlayerBase& keeper = *Player();
    const Balls::Ball& theBall = *Tick().ball.Get();
    const GoalNet& ownGoal = *Tick().goalNet.Get();
    const float progress = keeper.team != nullptr ? keeper.team->BallProgress : 0.0f;
    const auto& settings = Tuning::CurrentOrDefaults<EngineOptions::GKSettings>();
    const auto [forward, across] =
        settings.GKPosition(theBall.Position() + theBall.Velocity(), progress, static_cast<float>(Tick().fieldEndY));
    return Vector3(ownGoal.Position().x + forward * ownGoal.Direction().x, 0.0f, across);
}

// Height is left out of the distance, so a high ball right above the keeper still counts as near.
bool GKShieldBehaviour::MayRest() const {
    const PlayerBase* keeper = Player();
    const Balls::Ball* theBall = Tick().ball.Get();
    if (IsOnJump || keeper == nullptr || theBall == nullptr) {
        return false;
    }
    return Engine::Distance(Ground(theBall->Position()), Ground(keeper->Position())) > FAR_FROM_BALL;
}

bool GKShieldBehaviour::Behave(bool isAlreadyActive) {
    PlayerBase* keeper = Player();
    Balls::Ball* theBall = Tick().ball.Get();
    const GoalNet* ownGoal = Tick().goalNet.Get();
    if (keeper == nullptr || theBall == nullptr || ownGoal == nullptr || keeper->IsHoldingBall ||
        keeper->IsGoalKickHolder) {
        // The dive flags are dropped here too, because a save that puts the ball in his hands ends
        // the dive before its time is up; a flag left on would keep the behaviour forced.
        IsOnJump = false;
        ForceBehaviour = false;
        return false;
    }
    // Checked before the dive step, so the tick on which the time runs out already goes on to
    // normal keeping. expireJump stays set until the next dive overwrites it, which only clears
    // flags that are already off.
    if (expireJump != 0.0f && Tick().time >= expireJump) {
        IsOnJump = false;
        ForceBehaviour = false;
    }
    if (IsOnJump) {
        DiveStep();
        return true;
    }

    const Vector3 velocity = theBall->Velocity();
    // A slow ball is offered to the inherited chase first; if that declines, the keeper goes on
    // guarding below.
    if (Engine::Magnitude(velocity) < MIN_VEL_TO_CHASE_INSTEAD_OF_KEEP &&
        BallChasingBehaviour::Behave(false)) {
        return true;
    }

    const Vector3 ballOnGround = Ground(theBall->Position());
    // The ball's line covers one second of travel along the ground, so its length grows with the
    // speed. The keeper's line spans the whole width of the pitch, not just the goal mouth.
    const Halvex::Utilities::LineSegment2f ballLine(ballOnGround, ballOnGround + Ground(velocity));
    const float lineX = ownGoal->Position().x + GOAL_KEEPING_X_DISTANCE * ownGoal->Direction().x;
    const Halvex::Utilities::LineSegment2f keeperLine(Vector3(lineX, 0.0f, 0.0f),
                                                      Vector3(lineX, 0.0f, static_cast<float>(Tick().fieldEndY)));

    Vector3 spot(0.0f);
    Vector3 crossing(0.0f);
    float t = 0.0f;
    float u = 0.0f;
    if (ballLine.TryIntersect(keeperLine, crossing, t, u)) {
        // The goal's direction points out into the pitch, so a ball coming straight in gives −1
        // and one moving away gives a positive value.
        const bool towardGoal = Engine::Dot(Engine::Normalized(ownGoal->Direction()),
                                            Engine::Normalized(velocity)) < MAX_DOT_PRODUCT_TO_JUMP;
        // The reaction roll stands last, so it is drawn only when the other conditions hold. At
        // reaction 0 the curve gives 65: a draw of 64 dives, a draw of 65 does not. After a failed
        // roll he moves to the crossing instead, and rolls again on the next tick if the
        // conditions still hold.
        if (ShouldIJump(crossing) && keeper->IsFrontOfMe(ballOnGround, 0.0f) && towardGoal &&
            REACTION_ROLL_RATE_BY_SKILL().Evaluate(static_cast<float>(keeper->ActualReaction)) >
                static_cast<float>(Engine::Random::Range(0, 100))) {
            Dive(crossing);
            return true;
        }
        spot = crossing;
    } else {
        // Reached only when the ball's path misses the keeper's line. The election's result is
        // stored before the chase runs, and this tick counts as active whatever the chase answers.
        const ChasingAct act = AmITheChaser();
        if (act.first != BallChasingResult::None) {
            chasingAct = act;
            BallChasingBehaviour::Behave(isAlreadyActive);
            return true;
        }
        spot = SettingsSpot();
    }

    keeper->FocusToBall(Tick().deltaTime, *theBall);
    const float d = Engine::Distance(ballOnGround, keeper->Position());
    // The error grows with the ball's distance, so the keeper stands most exactly when the ball is
    // close.
    spot += keeper->PositioningMistake * d * POS_MISTAKE_BY_BALL_DIST * GK_POS_MISTAKE_MOD;
    // Clamped after the mistake is added, since the mistake could otherwise push him off the end
    // of the pitch behind his goal.
    spot.x = Engine::Clamp(spot.x, 0.0f, static_cast<float>(Tick().fieldEndX));
    keeper->MoveTo(Tick().deltaTime, spot, false, MovementType::BestHeCanDo);
    return true;
}

} // namespace Halvex::MatchEngine::Players::Behaviours
