// The ball's side of the match rules: where a player can reach it, what its physics contacts
// mean (goal parts, players taking it or being pushed off it), the trigger zones around the
// pitch that raise goals, outs and throw-ins, and its own reaction to a goal.
//
// Contacts and zones run inside the fixed step, where game time is the fixed clock; the ball
// may turn kinematic and switch its collider off in there (a touch that takes it), which the
// physics allows for the callbacks that follow.

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "framework/engineoptions/EngineOptions_BallDropPrediction.h"
#include "framework/engineoptions/EngineOptions_BallDropPredictionForCrosses.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/MatchStatus.h"
#include "match/Tags.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/playercontroller/IPlayerController.h"
#include "players/referee/AbstractReferee.h"

#include <algorithm>
#include <cmath>

namespace Halvex::MatchEngine::Balls {

using Engine::Vector3;
using Halvex::Events::EventManager;
using Players::PlayerBase;

namespace {

constexpr const char* GOAL_ACTION_TAG = "GoalAction";
constexpr const char* OUT_ACTION_TAG = "OutAction";
constexpr const char* THROW_IN_ACTION_TAG = "ThrowInAction";

/// How far a throw-in's position is moved back toward the middle of the pitch's width (m).
constexpr float THROW_IN_NUDGE = 0.1f;
constexpr float GOAL_EFFECT_HEIGHT = 2.0f;
/// The nets ripple this long (ms of real time) at time scale 1; less at higher scales.
constexpr float GOAL_REACTION_MS = 250.0f;

const Vector3 UP(0.0f, 1.0f, 0.0f);

float Pow(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

/// The player whose body carries the hit collider: the body controller on the collider's
/// object or an ancestor, else a player whose body object that is. None for anything else (a
/// stray collider on the "Player" layer).
PlayerBase* PlayerOfCollision(const Engine::Physics::Collision& collision) {
    if (auto* controller = collision.OwnerComponent<Players::PlayerController::IPlayerController>()) {
        if (PlayerBase* player = controller->BasePlayer()) {
            return player;
        }
    }
    MatchManager* manager = MatchManager::Current();
    if (manager == nullptr) {
        return nullptr;
    }
    for (Engine::Object* o = collision.object.Get(); o != nullptr; o = o->Parent()) {
        for (GameTeam* side : {manager->GameTeam1.Get(), manager->GameTeam2.Get()}) {
            if (side == nullptr) {
                continue;
            }
            for (PlayerBase* p : side->GamePlayers()) {
                if (p != nullptr && p->body.Get() == o) {
                    return p;
                }
            }
        }
        for (Players::Referee::AbstractReferee* referee : manager->Referees) {
            if (referee != nullptr && referee->body.Get() == o) {
                return referee;
            }
        }
    }
    return nullptr;
}

/// The body controller's physics switch; a body without one has its physics off while its
/// rigid body is kinematic (or missing), which is what the switch does to it.
bool IsPhysicsEnabled(const PlayerBase& player) {
    if (player.PlayerController() != nullptr) {
        return player.IsPhysicsEnabled();
    }
    Engine::Object* body = player.body.Get();
    Engine::Physics::RigidBody* rigidBody =
        body != nullptr ? body->GetComponentInChildren<Engine::Physics::RigidBody>(true) : nullptr;
    return rigidBody != nullptr && !rigidBody->IsKinematic();
}

/// The height of the body's capsule (m); 0 without one. Asked for every player and teammate
/// each frame, so the controller's own collider is used before any search of the body.
float BodyHeight(const PlayerBase& player) {
    if (const Players::PlayerController::IPlayerController* controller = player.PlayerController()) {
        const Engine::Physics::CapsuleCollider* capsule = controller->BodyCollider();
        return capsule != nullptr ? capsule->Height() : 0.0f;
    }
    Engine::Object* body = player.body.Get();
    Engine::Physics::CapsuleCollider* capsule =
        body != nullptr ? body->GetComponentInChildren<Engine::Physics::CapsuleCollider>(true) : nullptr;
    return capsule != nullptr ? capsule->Height() : 0.0f;
}

} // namespace

// Prediction -------------------------------------------------------------------------------------

const EngineOptions::EngineOptions_BallDropPrediction& Ball::PredictionSettings() {
    return Tuning::CurrentOrDefaults<EngineOptions::EngineOptions_BallDropPrediction>();
}

Vector3 Ball::BallPosition(const PlayerBase& player, float relaxation) const {
    return Predicter(player, relaxation);
}

Vector3 Ball::Predicter(const PlayerBase& requester, float relaxation) const {
    return Predicter(requester, requester.Position(), PredictionFor(relaxation));
}

Vector3 Ball::CrossModePredicter(const PlayerBase& requester) const {
    return Predicter(requester, requester.Position(), CrossPrediction());
}

Ball::Prediction Ball::CrossPrediction() const {
    const auto& s = Tuning::CurrentOrDefaults<EngineOptions::EngineOptions_BallDropPredictionForCrosses>();
    Prediction ball;
    ball.crossMode = true;
    ball.position = Position();
    ball.crossTarget = CrossTarget;
    ball.crossDirection = Engine::Normalized(Velocity());
    // A cross launched downward has a negative vertical speed, which has no fractional power.
    ball.crossHeightTerm = Pow(std::max(crossHeight, 0.0f), s.CrossHeight_Pow) * s.CrossHeight_Mod;
    return ball;
}

Ball::Prediction Ball::PredictionFor(float relaxation) const {
    if (IsOnCrossMode()) {
        return CrossPrediction();
    }
    const auto& s = PredictionSettings();
    Prediction ball;
    ball.position = Position();
    ball.relaxedVelocity = s.RelaxationToVelocityCurve.Evaluate(relaxation) * Velocity();
    ball.speed = Engine::Magnitude(ball.relaxedVelocity);
    ball.speedPower = Pow(ball.speed, s.BallPrediction_Velocity_Pow);
    ball.heading = Engine::Normalized(Vector3(ball.relaxedVelocity.x, 0.0f, ball.relaxedVelocity.z));
    return ball;
}

Vector3 Ball::Predicter(const PlayerBase& requester, const Vector3& requesterPosition,
                        const Prediction& ball) const {
    return Predicter(ReacherOf(requester, requesterPosition, ball), ball);
}

Ball::Reacher Ball::ReacherOf(const PlayerBase& requester, const Vector3& requesterPosition,
                              const Prediction& ball) {
    Reacher reacher;
    reacher.position = requesterPosition;
    if (ball.crossMode) {
        reacher.velocity = requester.Velocity();
    }
    reacher.bodyHeight = BodyHeight(requester);
    return reacher;
}

Vector3 Ball::Predicter(const Reacher& reacher, const Prediction& ball) {
    const Vector3 b = ball.position;
    const Vector3 p = reacher.position;
    if (ball.crossMode) {
        const auto& s = Tuning::CurrentOrDefaults<EngineOptions::EngineOptions_BallDropPredictionForCrosses>();
        const Vector3 target = ball.crossTarget;
        const Vector3 dir = ball.crossDirection;
        const Vector3 fromTarget = p - target;
        const float l = Engine::Magnitude(fromTarget);
        const float angle = std::fabs(Engine::SignedAngle(dir, fromTarget, UP));
        const float f = s.Angle_Mod * Pow(angle * Pow(l, s.DistToAngle_Pow), s.Angle_Pow);
        const float fa = f * s.PlayerVelocityDivider / (Engine::Magnitude(reacher.velocity) + 1.0f) *
                         s.PlayerVelocityMul;
        const float hm = reacher.bodyHeight * s.Velocity_Height_Mod_As_Minus;
        const float c = ball.crossHeightTerm;
        const float dm = Pow(l, s.DistanceToBallPow) * s.DistanceToBallMod;
        const Vector3 point = target + dir * (f - hm + c + dm + fa);
        return Engine::IsFinite(point) ? point : Vector3(b.x, 0.0f, b.z);
    }
    const auto& s = PredictionSettings();
    const Vector3 rv = ball.relaxedVelocity;
    const float speed = ball.speed;
    // The requester's own height stays in `to`: only the ground offset is taken from the ball.
    const Vector3 to(p.x - b.x, p.y, p.z - b.z);
    const float distance = Engine::Magnitude(to);
    const float angle = std::fabs(Engine::SignedAngle(rv, to, UP));
    const float angleEffect = Pow(distance * speed * angle, s.BallPrediction_Angle_Pow) *
                              s.BallPrediction_Angle_Mod *
                              s.BallPrediction_Angle_Effect_DistanceCurve.Evaluate(distance);
    const float lead =
        (ball.speedPower + speed * distance * s.BallPrediction_Velocity_Per_Distance_Mod) * s.BallPrediction_Velocity_Mod;
    const Vector3 u = ball.heading;
    const Vector3 offset = u * lead * angleEffect;
    const Vector3 n = Engine::Normalized(offset);
    const float lift = Pow(std::fabs(rv.y) * Engine::Magnitude(offset), s.BallPrediction_Velocity_YPow);
    const float k = std::max(0.0f, s.BallPrediction_Velocity_YMod -
                                       reacher.bodyHeight * s.BallPrediction_Velocity_Height_Mod_As_Minus);
    const Vector3 point(b.x + offset.x + n.x * lift * k, 0.0f, b.z + offset.z + n.z * lift * k);
    return Engine::IsFinite(point) ? point : Vector3(b.x, 0.0f, b.z);
}

// Contacts ---------------------------------------------------------------------------------------

void Ball::OnCollisionEnter(const Engine::Physics::Collision& collision) {
    HandleContact(collision);
}

void Ball::OnCollisionStay(const Engine::Physics::Collision& collision) {
    HandleContact(collision);
}

void Ball::HandleContact(const Engine::Physics::Collision& collision) {
    const float now = Engine::Time::GameTime();
    if (crossCollisionCheck < now) {
        SetIsOnCrossMode(false);
    }
    if (collision.tag == Tags::GOALNET_TAG) {
        EventManager::Trigger(Events::BallHitNetEvent(collision.impulse));
    } else if (collision.tag == Tags::GOALOUT_TAG) {
        EventManager::Trigger(Events::BallOutByNetEvent(collision.impulse));
    } else if (collision.tag == Tags::WOODWORK_TAG) {
        EventManager::Trigger(Events::BallHitTheWoodWorkEvent(collision.impulse));
    }
    MatchManager* manager = MatchManager::Current();
    if (manager == nullptr || !HasFlag(manager->MatchFlags, MatchStatus::Playing) ||
        collision.layer != Engine::Physics::LayerIndex(Tags::PLAYER_LAYER)) {
        return;
    }
    PlayerBase* player = PlayerOfCollision(collision);
    if (player == nullptr) {
        return;
    }
    LastTouchedPlayer = player;
    if (now < nextCollision) {
        return;
    }
    nextCollision = now + BALL_COLLIDE_DELAY;
    if (!IsHoldBlocked()) {
        CheckPlayerTouch(collision);
    }
}

bool Ball::CheckPlayerTouch(const Engine::Physics::Collision& collision) {
    PlayerBase* player = PlayerOfCollision(collision);
    if (player == nullptr || !IsPhysicsEnabled(*player) || player->CaughtInOffside) {
        return false;
    }
    const Vector3 velocity = Velocity();
    const float horizontalSpeed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    if (player->OnBallTouch(Position().y, horizontalSpeed, *this)) {
        Hold(player);
        if (player->IsGK) {
            EventManager::Trigger(Events::KeeperSavesTheBallEvent(player, collision.impulse));
        } else {
            EventManager::Trigger(Events::PlayerControlBallEvent(player, collision.impulse));
        }
        return true;
    }
    const float speed = Engine::Magnitude(velocity);
    if (player->IsGK) {
        EventManager::Trigger(Events::KeeperHitTheBallButCouldNotControlEvent(player, speed));
    }
    Vector3 away = Position() - player->Position();
    away.y = 0.0f;
    if (Engine::Physics::RigidBody* body = rigidbody.Get()) {
        body->ApplyForce(away * (speed + 1.0f));
    }
    return false;
}

// Zones ------------------------------------------------------------------------------------------

int Ball::GetCornerIndex(const Vector3& position) const {
    MatchManager* manager = MatchManager::Current();
    const float x = manager != nullptr ? static_cast<float>(manager->fieldEndX) : 0.0f;
    const float halfY = manager != nullptr ? static_cast<float>(manager->fieldEndY) * 0.5f : 0.0f;
    if (position.x < 0.0f) {
        return position.z > halfY ? 1 : 0;
    }
    if (position.x > x) {
        return position.z > halfY ? 3 : 2;
    }
    return -1;
}

void Ball::OnTriggerStay(const Engine::Physics::TriggerEvent& trigger) {
    MatchManager* manager = MatchManager::Current();
    if (manager == nullptr || !HasFlag(manager->MatchFlags, MatchStatus::Playing)) {
        return;
    }
    const Vector3 b = Position();
    const float x = static_cast<float>(manager->fieldEndX);
    const float halfY = static_cast<float>(manager->fieldEndY) * 0.5f;
    if (trigger.tag == GOAL_ACTION_TAG) {
        EventManager::Trigger(Events::GoalEvent(b.x <= x * 0.5f));
    } else if (trigger.tag == OUT_ACTION_TAG) {
        const int index = GetCornerIndex(b);
        if (index != -1) {
            EventManager::Trigger(Events::OutEvent(index));
        }
    } else if (trigger.tag == THROW_IN_ACTION_TAG) {
        const float z = b.z <= halfY ? b.z + THROW_IN_NUDGE : b.z - THROW_IN_NUDGE;
        EventManager::Trigger(Events::ThrowInEvent(Vector3(b.x, b.y, z)));
    } else {
        return;
    }
    Release();
}

// Goal reaction ----------------------------------------------------------------------------------

void Ball::OnGoal(const Events::GoalEvent* e) {
    if (e != nullptr) {
        Engine::Spawn(GoalReaction(e->HomeOrAway));
    }
}

Engine::Task<void> Ball::GoalReaction(bool homeOrAway) {
    if (sounds.StopBG) {
        sounds.StopBG("GamePlay");
    }
    if (sounds.PlaySFX) {
        sounds.PlaySFX("GoalChant");
        sounds.PlaySFX("GoalCommentry");
    }
    if (!goalEffect.empty()) {
        MatchManager* manager = MatchManager::Current();
        const float x = manager != nullptr ? static_cast<float>(manager->fieldEndX) : 0.0f;
        const float y = manager != nullptr ? static_cast<float>(manager->fieldEndY) : 0.0f;
        Engine::Instantiate(goalEffect, Vector3(homeOrAway ? 0.0f : x, GOAL_EFFECT_HEIGHT, y * 0.5f),
                            Engine::IDENTITY_ROTATION);
    }
    isOnGoal = true;
    // At time scale 0 there would be no end to the wait; the base length stands then.
    const float scale = Engine::Time::TimeScale();
    const int milliseconds =
        scale > 0.0f ? static_cast<int>(GOAL_REACTION_MS / scale) : static_cast<int>(GOAL_REACTION_MS);
    co_await Engine::Delay(milliseconds);
    isOnGoal = false;
}

} // namespace Halvex::MatchEngine::Balls
