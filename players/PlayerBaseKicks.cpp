// The player's side of every ball action: the two-phase kick (the animation starts now, the ball
// leaves at the clip's contact frame), first touches, the shoulder duel, the slide tackle with
// its timers and the short lock-outs.
//
// Delayed work (lock-outs, tackle timers) never keeps a raw pointer to a body: it holds the
// body's handle and does nothing once the body is gone, so a match cleared in the meantime is
// safe. A kick whose contact frame never comes (a clip that did not start or was cut short) is
// given up after a bound, so the player is not left out of the selection for good.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "framework/animation/TimerAction.h"
#include "framework/engineoptions/EngineOptions_BallHitAnimations.h"
#include "framework/engineoptions/EngineSettings.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/MatchPlayer.h"
#include "match/MatchStatus.h"
#include "match/Tags.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "match/tactics/SideTactics.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <cmath>

namespace Halvex::MatchEngine::Players {

using Engine::Vector3;
using Halvex::Events::EventManager;
using PlayerController::IPlayerController;

namespace {

/// The time scale the game normally runs at; a lock-out started while paused lasts as long as
/// at this scale.
constexpr float NORMAL_TIME_SCALE = 1.5f;
/// The longest lock-out (ms): a minute, far beyond any authored one.
constexpr double MAX_LOCK_OUT_MS = 60000.0;
/// A holder faster than this (m/s) dodges a failed tackle with a spin.
constexpr float SPIN_SPEED = 2.0f;
/// Shoulder duel: rolls above this lose the ball.
constexpr float DUEL_LOSS_ROLL = 30.0f;
// Upper end of the duel roll and cap of the strength edge. With no edge the roll runs from 0 to
// 50, and the part above 30 costs the holder the ball. An edge of 50 or more pins the roll at 50,
// a certain loss.
constexpr float DUEL_ROLL_MAX = 50.0f;

// The handle is taken by value so that it lives in the coroutine's own frame; a reference could
// dangle once the caller has returned.
Engine::Task<void> LockOut(Engine::Ref<IPlayerController> body, int milliseconds) {
    if (IPlayerController* b = body.Get()) {
        b->SetPhysicsEnabled(false);
    }
    co_await Engine::Delay(milliseconds);
    // The body is looked up again because it may have been destroyed during the delay; the pointer
    // from before the wait must not be reused.
    if (IPlayerController* b = body.Get()) {
        b->SetPhysicsEnabled(true);
    }
}

bool IsHeader(PlayerAnimatorVariable anim) {
    return anim == PlayerAnimatorVariable::Header_R || anim == PlayerAnimatorVariable::GroundHeader_R ||
           anim == PlayerAnimatorVariable::Header_L || anim == PlayerAnimatorVariable::GroundHeader_L;
}

} // namespace

// Lock-outs --------------------------------------------------------------------------------------

int PlayerBase::LockOutMilliseconds(float seconds, float timeScale) {
    // A paused game has scale 0, which would divide by zero. Negative, NaN and infinite scales
    // take the same fallback.
    const float scale = timeScale > 0.0f && std::isfinite(timeScale) ? timeScale : NORMAL_TIME_SCALE;
    // Game seconds become real milliseconds: 3 s at scale 1.5 gives 3000 / 1.5 = 2000 ms, and at
    // scale 1 the full 3000 ms.
    double ms = static_cast<double>(seconds) * 1000.0 / static_cast<double>(scale);
    // std::clamp passes NaN through, and casting NaN to int is undefined, so it has to become 0
    // before both.
    if (std::isnan(ms)) {
        ms = 0.0;
    }
    // The clamp comes before the cast: a negative duration ends as 0, and an infinite or huge one
    // as a minute instead of overflowing the int.
    ms = std::clamp(ms, 0.0, MAX_LOCK_OUT_MS);
    return static_cast<int>(std::nearbyint(ms));
}

// The time scale is read once, at the start. A later change of scale neither stretches nor
// shortens a lock-out that is already running.
void PlayerBase::DisablePlayerForAWhile(float seconds) {
    const int ms = LockOutMilliseconds(seconds, Engine::Time::TimeScale());
    Engine::Log::Info("disable for :{0}", ms);
    if (!controller_) {
        return;
    }
    Engine::Spawn(LockOut(controller_, ms));
}

// Runs the callback after a delay that is not divided by the time scale here, unlike
// DisablePlayerForAWhile. The match manager hosts the timer where there is one, otherwise the
// player's own body does.
void PlayerBase::AfterRealSeconds(float seconds, std::function<void()> callback) {
    Engine::Component* host = MatchManager::Current();
    if (host == nullptr) {
        // A cross-cast from the controller interface to the engine component behind it. It gives
        // null when there is no controller or when the controller is not a component.
        host = dynamic_cast<Engine::Component*>(PlayerController());
    }
    // Without a host the callback is dropped, not run at once, so a caller must not count on it
    // for work that has to happen.
    if (host == nullptr) {
        return;
    }
    auto timer = Halvex::Animation::MakeAction<Halvex::Animation::TimerAction>(seconds);
    timer->GetQuery().Start(*host, std::move(callback));
}

// Kicks, first phase -----------------------------------------------------------------------------

bool PlayerBase::PlayBallHitAnimation(const Vector3& velocity, PlayerAnimatorVariable request,
                                      bool disableVolley) {
    IPlayerController* controller = PlayerController();
    if (controller == nullptr ||
        !controller->HitBall(velocity, request, latestHitAnim, ballHoldTime, disableVolley)) {
        return false;
    }
    Engine::Log::Info("Ball hit animation: {0}", Engine::EnumName(latestHitAnim));
    const auto& animations = Tuning::CurrentOrDefaults<EngineOptions::EngineOptions_BallHitAnimations>();
    float base = 0.0f;
    // The lock-out follows latestHitAnim, not the request, so it fits the clip recorded for this
    // kick. Clips without a case here leave base at 0 and add no lock-out.
    switch (latestHitAnim) {
    case PlayerAnimatorVariable::Header_R:
        base = animations.BlockForHeader;
        break;
    case PlayerAnimatorVariable::Volley_R:
        base = animations.BlockForVolley;
        break;
    case PlayerAnimatorVariable::GroundHeader_R:
        base = animations.BlockForGroundHeader;
        break;
    default:
        break;
    }
    if (base > 0.0f) {
        // An agility of 0 would make the lock-out endless.
        const int agility = matchPlayer ? std::max(matchPlayer->ActualAgility(), 1) : 100;
        // Agility works as a percentage: a base of 0.5 s stays 0.5 s at agility 100 and becomes 1
        // s at agility 50. A player without match data counts as 100.
        DisablePlayerForAWhile(base / (static_cast<float>(agility) / 100.0f));
    }
    // Stamped only after the clip was accepted. DropStaleKick measures its timeout from here, so
    // each new kick gets the full bound.
    kickStartedAt = Engine::Time::GameTime();
    return true;
}

// Stores the shot only once the animation has been accepted, so a refused shot leaves an earlier
// pending kick as it was. BallHitEvent does the actual kick. Here targetBallHitVector holds a
// velocity, whereas Pass and Cross store a point in it.
bool PlayerBase::Shoot(const Vector3& targetVelocity) {
    if (!IsHoldingBall || !PlayBallHitAnimation(targetVelocity, PlayerAnimatorVariable::Shoot_R, false)) {
        return false;
    }
    targetBallHitVector = targetVelocity;
    ballHitAnimationEvent = BallHitAnimationEvent::Shoot;
    Engine::Log::Info("[PlayerBase] Shoot!");
    return true;
}

// The animation gets the offset from the player, while the stored target is the point itself.
// BallHitEvent relies on that difference when it shortens throw-ins and headers.
bool PlayerBase::Pass(const Vector3& targetPoint, float speedMod) {
    if (!IsHoldingBall ||
        !PlayBallHitAnimation(targetPoint - Position(), PlayerAnimatorVariable::Pass_R, true)) {
        return false;
    }
    Engine::Log::Info("[PlayerBase] Pass to {0}", targetPoint);
    targetBallHitVector = targetPoint;
    targetBallHitSpeed = speedMod;
    ballHitAnimationEvent = BallHitAnimationEvent::Pass;
    return true;
}

bool PlayerBase::Cross(const Vector3& targetPoint) {
    if (!IsHoldingBall) {
        return false;
    }
    // The goalkeeper's own clip needs both flags. A keeper who is not untouchable plays the same
    // long ball as an outfield player.
    const PlayerAnimatorVariable request =
        IsGK && IsGKUntouchable ? PlayerAnimatorVariable::GKDegage_R : PlayerAnimatorVariable::LongBall_R;
    if (!PlayBallHitAnimation(targetPoint - Position(), request, true)) {
        return false;
    }
    Engine::Log::Info("[PlayerBase] LongBall (Cross)!");
    targetBallHitVector = targetPoint;
    ballHitAnimationEvent = BallHitAnimationEvent::LongBall;
    return true;
}

// Meant to be called again with each tick's delta until it returns true. The result tells that the
// player faces the target, not that the pass began: Pass may still refuse, for instance when he
// does not hold the ball.
bool PlayerBase::PassToTarget(float deltaTime, const Vector3& targetPosition) {
    const bool facing = LookTo(deltaTime, targetPosition - Position());
    if (facing) {
        Pass(targetPosition, 1.0f);
    }
    return facing;
}

float PlayerBase::SpeedModForPassing() const {
    if (!matchPlayer) {
        return 0.0f;
    }
    const auto& settings = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>();
    // Top speed weighs four times as much as acceleration: acceleration 50 and top speed 80 give
    // 10 + 64 = 74 as the curve's input.
    return settings.PassPowerReceiverSpeedCurve.Evaluate(
        0.2f * static_cast<float>(matchPlayer->ActualAcceleration()) +
        0.8f * static_cast<float>(matchPlayer->ActualTopSpeed()));
}

// The given time must come from the same game clock as kickStartedAt. Only the pending event is
// cleared, which is enough to make a late contact frame do nothing in BallHitEvent.
void PlayerBase::DropStaleKick(float time) {
    if (ballHitAnimationEvent != BallHitAnimationEvent::None && time - kickStartedAt > KICK_CONTACT_TIMEOUT) {
        Engine::Log::Warning("[PlayerBase] The kick {0} got no contact frame; given up",
                             Engine::EnumName(latestHitAnim));
        ballHitAnimationEvent = BallHitAnimationEvent::None;
    }
}

// Kicks, second phase ----------------------------------------------------------------------------

void PlayerBase::BallHitEvent() {
    MatchManager* manager = MatchManager::Current();
    // A contact frame outside play is ignored with the pending kick left set; DropStaleKick can
    // still clear it after its timeout.
    if (manager != nullptr && IsExactly(manager->MatchFlags, MatchStatus::NotPlaying)) {
        return;
    }
    Balls::Ball* ball = manager != nullptr && manager->ball ? manager->ball.Get() : Balls::Ball::Current();
    // The ball may have been lost between the start of the clip and its contact frame. The kick
    // and its queued chasers are then dropped, so that they do not carry over to a later one.
    if (ball == nullptr || ball->HolderPlayer != this) {
        ballHitAnimationEvent = BallHitAnimationEvent::None;
        chasersAfterKick.clear();
        return;
    }
    // Nothing is pending when the kick was given up, or cancelled by Struggle or a tackle, while
    // its clip kept playing.
    if (ballHitAnimationEvent == BallHitAnimationEvent::None) {
        return;
    }
    const Vector3 from = Position();
    // A throw-in aimed too far keeps its direction and is shortened to the limit. The offset from
    // the thrower is clamped, not the point, whose length would be measured from the world origin.
    if (ballHitAnimationEvent == BallHitAnimationEvent::Pass && IsThrowHolder) {
        const Vector3 offset = targetBallHitVector - from;
        targetBallHitVector = from + Engine::ClampMagnitude(offset, static_cast<float>(MAX_THROWIN_DISTANCE));
    }
    // With a multiplier of 0.5, a header from x = 10 to a point at x = 30 lands at 10 + 20 * 0.5 =
    // 20. Scaling the point itself would give 15.
    if (IsHeader(latestHitAnim)) {
        const float multi =
            Tuning::CurrentOrDefaults<EngineOptions::EngineOptions_BallHitAnimations>().Header_VelMulti;
        if (ballHitAnimationEvent == BallHitAnimationEvent::Shoot) {
            targetBallHitVector *= multi;
        } else {
            // A pass or cross holds a target point, not a velocity: a weaker header lands
            // nearer the header, not nearer the pitch's corner.
            targetBallHitVector = from + (targetBallHitVector - from) * multi;
        }
    }
    switch (ballHitAnimationEvent) {
    case BallHitAnimationEvent::Pass: {
        // The side's tactic decides, as the ball leaves, whether the passer runs on after it.
        const bool passAndRun = !IsThrowHolder && team != nullptr && Tactics::RollPassAndRunChance(*team);
        ball->Pass(targetBallHitVector, this, targetBallHitSpeed, IsThrowHolder);
        // The run starts only after the ball has been passed, though the chance was rolled before,
        // while the side's state was still that of the passer in possession.
        if (passAndRun) {
            ActivateBehaviour("PassAndRunBehaviour");
        }
        break;
    }
    case BallHitAnimationEvent::LongBall:
        ball->Cross(targetBallHitVector, this, IsThrowHolder);
        break;
    case BallHitAnimationEvent::Shoot:
        ball->Shoot(targetBallHitVector, this);
        break;
    case BallHitAnimationEvent::None:
        break;
    }
    // The receiver is sent after the ball only once it has left. Clearing the target keeps the
    // next kick from sending the same player again.
    if (PassingTarget != nullptr) {
        PassingTarget->ActivateBehaviour("BallChasingWithoutCondition");
        PassingTarget = nullptr;
    }
    // The entries are used without a null check, so whoever fills chasersAfterKick must add only
    // living players.
    for (PlayerBase* chaser : chasersAfterKick) {
        chaser->ActivateBehaviour("BallChasingWithoutCondition");
    }
    chasersAfterKick.clear();
    // These roles last for a single kick. They are reset after the switch because the ball calls
    // above still read IsThrowHolder.
    IsThrowHolder = false;
    IsGoalKickHolder = false;
    IsCornerHolder = false;
    IsGKUntouchable = false;
    ballHitAnimationEvent = BallHitAnimationEvent::None;
}

// First touch ------------------------------------------------------------------------------------

bool PlayerBase::OnBallTouch(float touchHeight, float impulse, Balls::Ball& /*ball*/) {
    if (!IsHoldingBall) {
        Engine::Log::Info("Ball control: impulse:{0}, height:{1}", impulse, touchHeight);
        const auto& settings = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>();
        // The impulse is capped before the curve is read, so shots harder than the tuned maximum
        // are no harder to control than one at the maximum.
        const float i = std::min(impulse, settings.BallControlMaxBallImpulse);
        const float d = settings.BallControlHeightMultiplierCurve.Evaluate(touchHeight) *
                        settings.BallControlDifficultyCurveByImpactPulseCurve.Evaluate(i);
        const float control = matchPlayer ? static_cast<float>(matchPlayer->ActualBallControl()) : 0.0f;
        // The roll lies between half the difficulty and all of it. At difficulty 60, a control of
        // 70 succeeds, one of 30 fails, and one of 45 succeeds on rolls below 45. A player without
        // match data has control 0.
        if (Engine::Random::Range(d * 0.5f, d) < control) {
            return true;
        }
    }
    DisablePlayerForAWhile(BALL_CONTROL_FAIL_DISABLING_TIME);
    return false;
}

// Shoulder duel ----------------------------------------------------------------------------------

void PlayerBase::OnBodyCollision(const Engine::Physics::Collision& collision) {
    MatchManager* manager = MatchManager::Current();
    // Only the holder's side goes on. Both bodies may report the same contact, and this check
    // keeps the duel from being rolled twice.
    if (!IsPhysicsEnabled() || !IsHoldingBall || manager == nullptr ||
        !HasFlag(manager->MatchFlags, MatchStatus::Playing) ||
        collision.layer != Engine::Physics::LayerIndex(Tags::PLAYER_LAYER)) {
        return;
    }
    Engine::Object* other = collision.object.Get();
    // The touched collider can sit on a child of the body, such as a limb, so the controller is
    // searched up the hierarchy.
    IPlayerController* otherBody =
        other != nullptr ? other->GetComponentInParent<IPlayerController>(true) : nullptr;
    PlayerBase* opponent = otherBody != nullptr ? otherBody->BasePlayer() : nullptr;
    // Keepers take no part in duels on either side, and neither do teammates or an opponent who is
    // locked out.
    if (opponent == nullptr || opponent == this || !opponent->IsPhysicsEnabled() || IsGK || opponent->IsGK ||
        opponent->team == team || !matchPlayer || !opponent->matchPlayer) {
        return;
    }
    // The opponent's strength edge, with a tenth of the holder's ball keeping added to his
    // defence. Strength 80 against strength 70 and keeping 50 gives 80 - (5 + 70) = 5, so the roll
    // runs from 5 to 50. A weaker opponent is clamped to 0 and still has a chance.
    const float x = Engine::Clamp(static_cast<float>(opponent->matchPlayer->ActualStrength()) -
                                      (static_cast<float>(matchPlayer->ActualBallKeeping()) * 0.1f +
                                       static_cast<float>(matchPlayer->ActualStrength())),
                                  0.0f, DUEL_ROLL_MAX);
    const float r = Engine::Random::Range(x, DUEL_ROLL_MAX);
    if (r > DUEL_LOSS_ROLL) {
        // Both events go out before Struggle releases the ball, so listeners are called while this
        // player is still the holder.
        EventManager::Trigger(Events::PlayerWinTheBallEvent(opponent));
        EventManager::Trigger(Events::PlayerLossTheBallEvent(this));
        Struggle();
    } else {
        opponent->Struggle();
    }
}

// Knocks the player off balance: cancels his kick, gives up the ball if he has it, then plays the
// clip and locks him out. OnBodyCollision calls it on the loser of the duel, who may be the player
// without the ball.
void PlayerBase::Struggle() {
    ballHitAnimationEvent = BallHitAnimationEvent::None;
    if (IsHoldingBall) {
        // When the ball names him as holder, the release goes through the ball. Otherwise only his
        // own holding state is left to undo, and releasing the ball would take it from someone
        // else.
        if (Balls::Ball* ball = Balls::Ball::Current(); ball != nullptr && ball->HolderPlayer == this) {
            ball->Release();
        } else {
            OnBallRelease();
        }
    }
    EventManager::Trigger(Events::PlayerDisbalancedEvent(this));
    if (IPlayerController* controller = PlayerController()) {
        controller->SetAnimatorTrigger(PlayerAnimatorVariable::Struggle);
    }
    DisablePlayerForAWhile(STRUGGLE_TIME);
}

// Slide tackle -----------------------------------------------------------------------------------

void PlayerBase::Tackle(Balls::Ball& ball) {
    PlayerBase* holder = ball.HolderPlayer;
    if (holder == nullptr || holder == this) {
        return;
    }
    EventManager::Trigger(Events::PlayerSlideTackleEvent(this));
    CurrentAct = Enums::Acts::Tackling;
    IPlayerController* controller = PlayerController();
    if (controller != nullptr) {
        // Physics stays off for the whole slide. Both branches below therefore have to lead to a
        // timer that switches it on again.
        controller->SetPhysicsEnabled(false);
        controller->SetAnimatorTrigger(PlayerAnimatorVariable::Tackling);
    }
    // The timers capture this handle, not the player, because he may be gone when they fire.
    Engine::Ref<IPlayerController> body = controller_;
    auto recover = [body]() {
        if (IPlayerController* b = body.Get()) {
            b->SetPhysicsEnabled(true);
        }
    };
    // A keeper holding the ball is never dispossessed: the tackler slides and recovers, and
    // ResolveTackle is not called.
    if (holder->IsGK) {
        AfterRealSeconds(TACKLING_RECOVERY_TIME_FOR_TACKLER, recover);
        return;
    }
    // The outcome is decided only after the response time, by the positions at that moment.
    // ResolveTackle then takes over the duty to restore physics.
    AfterRealSeconds(TACKLING_RESPONSE_TIME, [body]() {
        if (IPlayerController* b = body.Get()) {
            if (PlayerBase* tackler = b->BasePlayer()) {
                tackler->ResolveTackle();
            }
        }
    });
}

void PlayerBase::ResolveTackle() {
    Engine::Ref<IPlayerController> body = controller_;
    auto recover = [body]() {
        if (IPlayerController* b = body.Get()) {
            b->SetPhysicsEnabled(true);
        }
    };
    // The ball and its holder are read anew, since the ball may have been passed on during the
    // slide. The tackle then counts against whoever holds it now.
    Balls::Ball* ball = Balls::Ball::Current();
    PlayerBase* holder = ball != nullptr ? ball->HolderPlayer : nullptr;
    const bool inReach = holder != nullptr && holder != this && !holder->IsGKUntouchable &&
                         holder->team != team &&
                         Engine::Distance(holder->Position(), Position()) <= TACKLING_DISTANCE;
    if (inReach && holder->matchPlayer && matchPlayer) {
        const float keeping = static_cast<float>(holder->matchPlayer->ActualBallKeeping());
        const float tackling = static_cast<float>(matchPlayer->ActualTackling());
        const float difficulty =
            Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>().Tackling_Difficulty;
        // The holder rolls between half his ball keeping and all of it: keeping 60 gives 30 to 60.
        const float k = Engine::Random::Range(keeping * 0.5f, keeping);
        // A higher difficulty lowers only the bottom of the tackler's range: tackling 80 gives 40
        // to 80 at difficulty 2 and 20 to 80 at difficulty 4. A difficulty of 0 or less puts the
        // bottom at 0 and avoids the division.
        const float t = Engine::Random::Range(difficulty > 0.0f ? tackling / difficulty : 0.0f, tackling);
        // A tie goes to the holder.
        if (k < t) {
            AfterRealSeconds(TACKLING_RECOVERY_TIME_FOR_TACKLER, recover);
            EventManager::Trigger(Events::PlayerWinTheBallEvent(this));
            EventManager::Trigger(Events::PlayerLossTheBallEvent(holder));
            EventManager::Trigger(Events::PlayerTackledEvent(holder));
            // Cancels a kick the holder had already begun, so that its contact frame finds nothing
            // pending.
            holder->ballHitAnimationEvent = BallHitAnimationEvent::None;
            Engine::Ref<IPlayerController> holderBody = holder->controller_;
            if (IPlayerController* hb = holderBody.Get()) {
                hb->SetPhysicsEnabled(false);
                hb->SetAnimatorTrigger(PlayerAnimatorVariable::Tackled);
            }
            // The tackled player has his own recovery time. He becomes Stunned when it ends, just
            // before his physics returns, not at the moment of the tackle.
            AfterRealSeconds(TACKLING_RECOVERY_TIME_FOR_TACKLED, [holderBody]() {
                if (IPlayerController* hb = holderBody.Get()) {
                    if (PlayerBase* tackled = hb->BasePlayer()) {
                        tackled->CurrentAct = Enums::Acts::Stunned;
                    }
                    hb->SetPhysicsEnabled(true);
                }
            });
            // Released last, so that the events above are sent while the ball still names the
            // beaten holder.
            ball->Release();
            return;
        }
        IPlayerController* holderController = holder->PlayerController();
        // The spin is only for show and must not cut into anything: the holder has to be moving
        // fast enough, have no kick pending and play none of the blocking clips.
        if (holder->MoveSpeed() > SPIN_SPEED &&
            holder->ballHitAnimationEvent == BallHitAnimationEvent::None && holderController != nullptr &&
            !holderController->IsAnimationABlocker(spinBlockers)) {
            holderController->SetAnimatorTrigger(PlayerAnimatorVariable::Spin);
        }
        // Set only when a duel was fought and lost. A slide that reached nobody keeps the Tackling
        // act.
        CurrentAct = Enums::Acts::TacklingFailed;
    }
    // Shared by the lost duel and the slide out of reach; the won tackle has started its own
    // recovery and returned.
    AfterRealSeconds(TACKLING_RECOVERY_TIME_FOR_TACKLER, recover);
}

} // namespace Halvex::MatchEngine::Players
