/*
 * Moves, turns and animates one player's body from the orders his behaviours give. MoveTo, LookTo
 * and Stop change the wanted heading, the wanted share of speed or the facing; ProcessMovement
 * then turns these into a real speed, animator parameters and a step on the pitch. Heading and
 * facing are separate: direction_ says where the body travels, the transform's rotation where it
 * looks. SetPlayer binds the player whose card supplies speed, agility and size; without a card,
 * speed and agility count as 0. Animator access goes through the PlayerAnimator companion when
 * there is one and straight to the animator otherwise.
 */
#include "players/playercontroller/CodeBasedController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "framework/database/PlayerEntry.h"
#include "framework/engineoptions/EngineOptions_BallHitAnimations.h"
#include "framework/engineoptions/EngineSettings.h"
#include "match/MatchManager.h"
#include "match/MatchPlayer.h"
#include "match/MatchStatus.h"
#include "match/Tags.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/playercontroller/KickFoot.h"
#include "players/playercontroller/PlayerAnimator.h"
#include "players/playercontroller/PlayerBallPoint.h"
#include "players/playercontroller/PlayerGraphic.h"
#include "players/playercontroller/PlayerUI.h"
#include "presentation/graphics/IKController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Halvex::MatchEngine::Players::PlayerController {

using Engine::Quaternion;
using Engine::Vector3;

namespace {

const Vector3 UP(0.0f, 1.0f, 0.0f);
const Vector3 FORWARD(0.0f, 0.0f, 1.0f);
/// Squared length below which two directions count as the same.
constexpr float SAME_DIRECTION_SQR = 1e-10f;
/// Rate per second at which a stop eases the request and the heading.
constexpr float STOP_RATE = 5.0f;
/// Rate per second at which a body slows down toward a lower target speed.
constexpr float DECELERATION_RATE = 3.0f;
/// Speed (m/s) above which a body counts as running (stamina, moves, the sprint trail).
constexpr float RUNNING_SPEED = 0.5f;
// Rate per second at which the animator's direction parameters approach their targets: a 0.02 s
// tick covers 0.08 of the gap.
constexpr float BLEND_RATE = 4.0f;
// Blend parts smaller than this become exactly 0, which removes the tiny remainder that cosine and
// sine leave at right angles.
constexpr float BLEND_MIN = 0.001f;
constexpr float FACING_TOLERANCE = 60.0f;
constexpr float THROW_IN_FACING_TOLERANCE = 10.0f;
// Degrees added to the facing tolerance for each metre of ball height while the player holds the
// ball.
constexpr float HOLDER_TOLERANCE_PER_BALL_HEIGHT = 60.0f;

Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

std::string ParameterName(PlayerAnimatorVariable v) {
    return Engine::EnumName(v);
}

bool IsKickBehaviour(const Behaviours::BaseBehaviour* behaviour) {
    if (behaviour == nullptr) {
        return false;
    }
    // Matched by type name, so renaming one of these behaviours without changing this list would
    // silently drop it from the kick case in Up.
    const std::string& name = behaviour->TypeName();
    return name == "ChipShootingBehaviour" || name == "ShootingBehaviour" || name == "PassingBehaviour" ||
           name == "CrossingBehaviour";
}

} // namespace

// Cosine is the share along the body's facing and sine the share to its side: a direction straight
// ahead gives (1, 0), one at +90 degrees (0, 1) and one behind (-1, 0).
Engine::Vector2 FacingBlend::Compute(const Quaternion& rotation, const Vector3& direction) {
    const float theta = Engine::SignedAngle(Flat(Engine::Rotate(rotation, FORWARD)), direction, UP) * Engine::DEG_TO_RAD;
    Engine::Vector2 blend(std::cos(theta), std::sin(theta));
    if (std::fabs(blend.x) < BLEND_MIN) {
        blend.x = 0.0f;
    }
    if (std::fabs(blend.y) < BLEND_MIN) {
        blend.y = 0.0f;
    }
    return blend;
}

// Remembers one input pair and its result, so the angle and trigonometry are skipped while neither
// the rotation nor the direction changes.
Engine::Vector2 FacingBlend::Of(const Quaternion& rotation, const Vector3& direction) {
    // Compared bit for bit: a zero of the other sign is another input.
    if (!known_ || std::memcmp(&rotation, &rotation_, sizeof rotation) != 0 ||
        std::memcmp(&direction, &direction_, sizeof direction) != 0) {
        rotation_ = rotation;
        direction_ = direction;
        value_ = Compute(rotation, direction);
        known_ = true;
    }
    return value_;
}

// Share of top speed for each pace. A value outside the enum, which a cast from an integer can
// produce, gives 0 and so no target speed.
float CodeBasedController::MovementShare(MovementType type) {
    switch (type) {
    case MovementType::Relax:
        return 0.25f;
    case MovementType::Normal:
        return 0.75f;
    case MovementType::BestHeCanDo:
        return 1.0f;
    }
    return 0.0f;
}

// Life-cycle -------------------------------------------------------------------------------------

void CodeBasedController::OnCreate() {
    rigidbody_ =
        Engine::Ref<Engine::Physics::RigidBody>(GetObject().GetComponent<Engine::Physics::RigidBody>());
    collider_ = Engine::Ref<Engine::Physics::CapsuleCollider>(
        GetObject().GetComponent<Engine::Physics::CapsuleCollider>());
    // References that are already set are kept; the children are searched only to fill empty ones.
    if (!animator) {
        animator = Engine::Ref<Engine::Animator>(GetObject().GetComponentInChildren<Engine::Animator>(true));
    }
    if (!playerAnimator) {
        playerAnimator =
            Engine::Ref<PlayerAnimator>(GetObject().GetComponentInChildren<PlayerAnimator>(true));
    }
    if (!playerGraphic) {
        playerGraphic = Engine::Ref<PlayerGraphic>(GetObject().GetComponentInChildren<PlayerGraphic>(true));
    }
    if (!playerUI) {
        playerUI = Engine::Ref<PlayerUI>(GetObject().GetComponentInChildren<PlayerUI>(true));
    }
}

void CodeBasedController::SetOffside(bool offside) {
    offsideShown_ = offside;
    if (PlayerUI* label = playerUI.Get()) {
        label->ShowOffside(offside);
    }
}

void CodeBasedController::SetUI(bool show) {
    labelShown_ = show;
    if (PlayerUI* label = playerUI.Get()) {
        label->ShowName(show);
    }
}

void CodeBasedController::SetAsLineReferee() {
    if (PlayerGraphic* graphic = playerGraphic.Get()) {
        graphic->SetRefereeFlag(true);
    }
}

void CodeBasedController::OnStart() {
    currentStamina = maxStamina;
    if (basePlayer_ != nullptr && basePlayer_->matchPlayer) {
        // Maps agility 0 to 0.5 and 100 to 1.
        SetAnimFloat(PlayerAnimatorVariable::Agility,
                     static_cast<float>(basePlayer_->matchPlayer->ActualAgility()) / 200.0f + 0.5f);
        if (PlayerUI* label = playerUI.Get(); label != nullptr && basePlayer_->matchPlayer->Player) {
            label->SetName(basePlayer_->matchPlayer->Player->Name);
        }
    }
}

void CodeBasedController::OnDestroy() {
    if (Engine::Object* s = shadow.Get()) {
        s->SetActive(false);
    }
}

// Binding ----------------------------------------------------------------------------------------

void CodeBasedController::SetPlayer(int number, PlayerBase& basePlayer,
                                    std::shared_ptr<Engine::Material> kitMaterial) {
    Engine::Log::Info("[PlayerBase] Set Player ()");
    // A plain pointer, not owned: the player must outlive this binding.
    basePlayer_ = &basePlayer;
    const MatchPlayer* card = basePlayer.matchPlayer.get();
    const Database::PlayerEntry* entry = card != nullptr ? card->Player.get() : nullptr;
    if (entry != nullptr) {
        GetObject().SetName(entry->Name);
    }
    GetObject().SetLayer(Engine::Physics::LayerIndex(Tags::PLAYER_LAYER));

    if (Engine::Physics::RigidBody* body = rigidbody_.Get()) {
        // A strength of 0 is clamped by the physics to its smallest mass.
        body->SetMass(card != nullptr ? card->GetStrength() : 0.0f);
        // Kinematic from the start, so the body is placed by code until SetPhysicsEnabled hands it
        // to the physics.
        body->SetKinematic(true);
    }
    const float height = entry != nullptr ? static_cast<float>(entry->height) : 0.0f;
    const float weight = entry != nullptr ? static_cast<float>(entry->weight) : 0.0f;
    if (Engine::Physics::CapsuleCollider* capsule = collider_.Get()) {
        const bool keeper = card != nullptr && card->IsGK();
        // A weight of 72 gives a radius of 0.5, or 0.25 for a keeper. MoveTo also uses this radius
        // as its arrival distance.
        capsule->SetRadius(weight / 180.0f * (keeper ? 0.5f : 1.0f) * 1.25f);
        const float jump = card != nullptr ? static_cast<float>(card->ActualJump()) : 0.0f;
        // A height of 180 with a jump of 50 gives 1.44 + 0.2 = 1.64.
        const float capsuleHeight = height / 125.0f + jump * 0.4f / 100.0f;
        capsule->SetHeight(capsuleHeight);
        // Centred at half its height, the capsule stands on the object's origin.
        capsule->SetCenter(UP * capsuleHeight * 0.5f);
        if (const MatchManager* manager = MatchManager::Current()) {
            capsule->SetMaterial(manager->PlayerColliderMaterial);
        }
    }
    if (PlayerGraphic* graphic = playerGraphic.Get(); graphic != nullptr && entry != nullptr) {
        graphic->SetNewPlayer(number, std::move(kitMaterial), *entry);
    }
    // Only a keeper puts his hands on the ball; everyone else's hand IK stays off and costs
    // nothing.
    if (PlayerAnimator* companion = playerAnimator.Get()) {
        if (Graphics::IKController* hands = companion->GKIKController()) {
            hands->SetEnabled(card != nullptr && card->IsGK());
        }
    }
    if (entry != nullptr) {
        // A weight of 80 scales the width to 1.1 and a height of 180 scales the body to 1.044.
        // Without an entry the scale stays as it is, since the fallback size of 0 would flatten
        // the body.
        GetTransform().SetLocalScale(Vector3(weight * 0.01375f, height * 0.0058f, weight * 0.01375f));
    }
    Engine::Log::Info("Height: {0} - Weight {1}", height, weight);
    if (card != nullptr) {
        SetAnimFloat(PlayerAnimatorVariable::Agility, static_cast<float>(card->ActualAgility()) / 100.0f);
    }
}

// Turning physics off only makes the body kinematic; the collider is left as it was.
void CodeBasedController::SetPhysicsEnabled(bool enabled) {
    physicsEnabled_ = enabled;
    if (Engine::Physics::RigidBody* body = rigidbody_.Get()) {
        body->SetKinematic(!enabled);
    }
    if (enabled) {
        if (Engine::Physics::CapsuleCollider* capsule = collider_.Get()) {
            capsule->SetEnabled(true);
        }
    }
}

Engine::Physics::CapsuleCollider* CodeBasedController::BodyCollider() const {
    return collider_.Get();
}

float CodeBasedController::Height() const {
    const Engine::Physics::CapsuleCollider* capsule = collider_.Get();
    return capsule != nullptr ? capsule->Height() : 0.0f;
}

// 0 without a collider, in which case MoveTo counts only the exact spot as reached.
float CodeBasedController::Radius() const {
    const Engine::Physics::CapsuleCollider* capsule = collider_.Get();
    return capsule != nullptr ? capsule->Radius() : 0.0f;
}

// Pose -------------------------------------------------------------------------------------------

Vector3 CodeBasedController::Position() const {
    return GetTransform().Position();
}

Vector3 CodeBasedController::Forward() const {
    return GetTransform().Forward();
}

Quaternion CodeBasedController::Rotation() const {
    return GetTransform().Rotation();
}

void CodeBasedController::SetInstantPosition(const Vector3& position) {
    SetPosition(position);
}

void CodeBasedController::SetInstantRotation(const Quaternion& rotation) {
    // A NaN or infinite rotation is dropped and the previous one stays.
    if (!Engine::IsFinite(rotation)) {
        return;
    }
    // The body sits on this object: setting it sets this transform, and a second write of the
    // same value would only walk the skeleton again.
    if (Engine::Physics::RigidBody* body = rigidbody_.Get()) {
        body->SetRotation(rotation);
    } else {
        GetTransform().SetRotation(rotation);
    }
}

void CodeBasedController::SetPosition(const Vector3& position) {
    // The body is kept on the ground plane: a height passed in is ignored.
    const Vector3 p(position.x, 0.0f, position.z);
    if (!Engine::IsFinite(p)) {
        return;
    }
    if (Engine::Physics::RigidBody* body = rigidbody_.Get()) {
        body->SetPosition(p); // this transform too, as above
    } else {
        GetTransform().SetPosition(p);
    }
}

void CodeBasedController::SetRotation(const Quaternion& rotation) {
    // Only the turn about the vertical axis survives; any tilt is removed.
    const Vector3 forward = Flat(Engine::Rotate(rotation, FORWARD));
    SetInstantRotation(Engine::LookRotation(forward));
}

void CodeBasedController::LerpRotation(float deltaTime, const Quaternion& rotation, float agility) {
    // Reads from the same place SetInstantRotation writes to, so successive eased turns build on
    // each other.
    const Quaternion current =
        rigidbody_.Get() != nullptr ? rigidbody_.Get()->Rotation() : GetTransform().Rotation();
    SetInstantRotation(Engine::Slerp(current, rotation, deltaTime * agility));
}

void CodeBasedController::SetSelected(bool selected) {
    isSelected = selected;
    if (Engine::Object* ring = selectionCircle.Get()) {
        ring->SetActive(selected);
    }
}

void CodeBasedController::SetSprintTrail(bool on) {
    if (Engine::Object* t = trail.Get()) {
        t->SetActive(on);
    }
}

// Turning ----------------------------------------------------------------------------------------

float CodeBasedController::Agility() const {
    return basePlayer_ != nullptr && basePlayer_->matchPlayer ? basePlayer_->matchPlayer->GetAgility() : 0.0f;
}

// Gives the turning rate toward a direction and the angle to it in degrees. The angle is taken
// from the travel heading direction_, not from the body's facing, even when Turn asks.
std::pair<float, float> CodeBasedController::AgileToDirection(const Vector3& targetDirection) const {
    if (Engine::SqrMagnitude(direction_ - targetDirection) < SAME_DIRECTION_SQR) {
        return {1.0f, 0.0f};
    }
    const auto& settings = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>();
    const float a = std::fabs(Engine::SignedAngle(direction_, targetDirection, UP));
    // The added 1 keeps the divisor from being 0 when a curve gives 0. With agility 6 and curve
    // values 2 and 0.5 the hardness is 2 and the rate 3.
    const float hardness = settings.AgileToDirectionMoveSpeedHardness.Evaluate(moveSpeed_) *
                               settings.AgileToDirectionAngleDifferencyHardness.Evaluate(a) +
                           1.0f;
    return {Agility() / hardness, a};
}

bool CodeBasedController::MoveTo(float deltaTime, const Vector3& targetPosition, bool faceTowards,
                                 MovementType movementType) {
    // Only heading, facing and wanted speed change in this method; ProcessMovement takes the step.
    // The order has to be repeated each tick to keep the heading on the target, and it answers
    // true once the body is within its own radius of it.
    targetPosition_ = targetPosition;
    const Vector3 target = Flat(targetPosition);
    const Vector3 from = Flat(Position());
    if (Engine::Distance(from, target) <= Radius()) {
        Stop(deltaTime);
        return true;
    }
    Vector3 d = Engine::Normalized(target - from);
    if (Engine::SqrMagnitude(d) == 0.0f) {
        d = Forward();
    }
    const Quaternion look = Engine::LookRotation(d);
    const auto [factor, angle] = AgileToDirection(d);
    Quaternion heading = look;
    // After InstantStop the heading is zero and there is nothing to ease from, so the new heading
    // is taken at once.
    if (Engine::SqrMagnitude(direction_) > 0.0f) {
        heading = Engine::Slerp(Engine::LookRotation(direction_), look, factor * deltaTime);
    }
    direction_ = Engine::Rotate(heading, FORWARD);
    // Sharp turns slow the player: at 90 degrees with the Normal pace the share is 0.5 * 0.75 =
    // 0.375, and at 180 degrees it is 0.
    targetMoveSpeed_ = std::min(1.0f, (1.0f - angle / 180.0f) * MovementShare(movementType));
    // When false, the facing is left to the caller, as in WaitForTheKeeper with its own turn to
    // the ball.
    if (faceTowards) {
        LookTo(deltaTime, targetPosition - Position());
    }
    return false;
}

bool CodeBasedController::LookTo(float deltaTime, const Vector3& lookDirection) {
    return Turn(deltaTime, lookDirection, true);
}

void CodeBasedController::TurnTo(float deltaTime, const Vector3& lookDirection) {
    Turn(deltaTime, lookDirection, false);
}

// Shared by LookTo and TurnTo. With answer false the closing angle check is skipped, and TurnTo
// ignores the result.
bool CodeBasedController::Turn(float deltaTime, const Vector3& lookDirection, bool answer) {
    if (Engine::SqrMagnitude(lookDirection) == 0.0f ||
        Engine::SqrMagnitude(lookDirection - Forward()) < SAME_DIRECTION_SQR) {
        return true;
    }
    const Vector3 flat = Flat(lookDirection);
    // Straight up or down there is nothing to turn to: that counts as facing.
    if (Engine::SqrMagnitude(Engine::Normalized(flat)) == 0.0f) {
        return true;
    }
    float factor = AgileToDirection(flat).first;
    const bool holding = basePlayer_ != nullptr && basePlayer_->IsHoldingBall;
    if (holding) {
        factor *= Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>()
                      .AgileToDirectionWhenHoldingBallModifier;
    }
    LerpRotation(deltaTime, Engine::LookRotation(flat), factor);
    if (!answer) {
        return false;
    }
    // Measured after this tick's turn, so a turn that ends within tolerance is reported at once.
    const float a = std::fabs(Engine::SignedAngle(Forward(), flat, UP));
    float tolerance = FACING_TOLERANCE;
    // Checked before the holder case, because a thrower holding the ball still needs the narrow
    // tolerance.
    if (basePlayer_ != nullptr && basePlayer_->IsThrowHolder) {
        tolerance = THROW_IN_FACING_TOLERANCE;
    } else if (holding) {
        const Balls::Ball* ball = Balls::Ball::Current();
        const float ballHeight = ball != nullptr ? ball->Position().y : 0.0f;
        // A ball at 0.5 m widens the tolerance to 90 degrees; at 2 m it reaches 180 and every
        // facing passes.
        tolerance = FACING_TOLERANCE + HOLDER_TOLERANCE_PER_BALL_HEIGHT * ballHeight;
    }
    return a <= tolerance;
}

// Eases rather than halts: a 0.02 s tick takes off a tenth, so a share of 0.75 becomes 0.675. It
// has to be called on successive ticks, and moveSpeed_ follows in ProcessMovement.
void CodeBasedController::Stop(float deltaTime) {
    const float k = Engine::Clamp01(deltaTime * STOP_RATE);
    targetMoveSpeed_ = Engine::Lerp(targetMoveSpeed_, 0.0f, k);
    direction_ = Engine::Lerp(direction_, Forward(), k);
}

// Clears the actual speed as well as the wanted one, so no run-out follows.
void CodeBasedController::InstantStop() {
    moveSpeed_ = 0.0f;
    targetMoveSpeed_ = 0.0f;
    direction_ = Vector3(0.0f);
    targetAnimatorDirection_ = Vector3(0.0f);
    SetMovementAnimation(0.0f, 0.0f);
}

// Movement ---------------------------------------------------------------------------------------

bool CodeBasedController::IsActiveInPlay() const {
    // Without a manager no flag is set, so the player counts as inactive.
    const MatchManager* manager = MatchManager::Current();
    const std::uint32_t flags = manager != nullptr ? manager->MatchFlags : 0u;
    return IsEnabledInTree() &&
           (HasFlag(flags, MatchStatus::Playing) || HasFlag(flags, MatchStatus::Special));
}

void CodeBasedController::ProcessMovement(float /*time*/, float deltaTime) {
    // The tick runs in a fixed order: stamina, speed, animation, then the step. Stamina comes
    // first because it decides whether the sprint still counts in this tick's speed.
    const bool sprintFlag = IsSprinting;
    // Stamina changes only for the selected player; others neither drain nor recover.
    if (isSelected) {
        if (sprintFlag && !isExhausted && moveSpeed_ > RUNNING_SPEED) {
            currentStamina -= staminaDrainRate * deltaTime;
            if (currentStamina <= 0.0f) {
                currentStamina = 0.0f;
                // Exhaustion lasts until stamina is full again, which stops the sprint from
                // flickering on and off near 0.
                isExhausted = true;
            }
        } else {
            currentStamina += staminaRegenRate * deltaTime;
            if (currentStamina >= maxStamina) {
                currentStamina = maxStamina;
                isExhausted = false;
            }
        }
    }
    const bool sprinting = sprintFlag && isSelected && !isExhausted;
    const float s = sprinting ? sprintMultiplier : 1.0f;
    const MatchPlayer* card = basePlayer_ != nullptr ? basePlayer_->matchPlayer.get() : nullptr;
    const float topSpeed = card != nullptr ? card->GetTopSpeed() : 0.0f;
    const bool holding = basePlayer_ != nullptr && basePlayer_->IsHoldingBall;
    const float dribble = holding && card != nullptr ? card->GetDribbleSpeedModifier() : 1.0f;
    // With no sprint, a share of 0.75, a top speed of 8 and a dribble factor of 0.9 this is 5.4
    // m/s.
    const float wanted = s * targetMoveSpeed_ * topSpeed * dribble;

    const float before = moveSpeed_;
    // Braking uses one rate for everybody, while speeding up depends on the card; without a card
    // the player cannot gain speed.
    const float rate =
        wanted < moveSpeed_ ? DECELERATION_RATE : (card != nullptr ? card->GetAcceleration() : 0.0f);
    // The clamp keeps a long tick from overshooting. Slowing from 6 toward 4 over 0.02 s covers
    // 0.06 of the gap and gives 5.88.
    moveSpeed_ += (wanted - moveSpeed_) * Engine::Clamp01(rate * deltaTime);

    const bool active = IsActiveInPlay();
    Vector3 blend(0.0f);
    // Outside active play the blend target is zero, so the pose eases back while the match is
    // stopped.
    if (active) {
        const Engine::Vector2 facing = facingBlend_.Of(GetTransform().Rotation(), direction_);
        blend = Vector3(facing.x, facing.y, 0.0f);
        blend *= targetMoveSpeed_;
    }
    targetAnimatorDirection_ = blend;
    const float k = Engine::Clamp01(BLEND_RATE * deltaTime);
    const float speedParameter = std::max(moveSpeed_, RUNNING_SPEED);
    PlayerAnimator::MovementBlend kept;
    if (PlayerAnimator* companion = playerAnimator.Get()) {
        // Every player every tick: the animator is found once for all four parameters.
        kept = companion->StepMovement(speedParameter, blend.y, blend.x, k, holding);
    } else {
        SetAnimFloat(PlayerAnimatorVariable::MoveSpeed, speedParameter);
        // Blend y is the sideways part and feeds Horizontal; blend x is the forward part and feeds
        // Vertical.
        SetAnimFloat(PlayerAnimatorVariable::Horizontal,
                     Engine::Lerp(AnimFloat(PlayerAnimatorVariable::Horizontal), blend.y, k));
        SetAnimFloat(PlayerAnimatorVariable::Vertical,
                     Engine::Lerp(AnimFloat(PlayerAnimatorVariable::Vertical), blend.x, k));
        if (Engine::Animator* a = Anim()) {
            a->SetBool(ParameterName(PlayerAnimatorVariable::IsHoldingBall), holding);
        }
        kept = {AnimFloat(PlayerAnimatorVariable::Horizontal), AnimFloat(PlayerAnimatorVariable::Vertical)};
    }
    if (basePlayer_ != nullptr) {
        basePlayer_->animatorHorizontal = kept.horizontal;
        basePlayer_->animatorVertical = kept.vertical;
    }

    // Speed and pose above still settle while the match is stopped; only the position is held.
    if (!active) {
        return;
    }
    // Below 0.5 m/s a slowing body stops moving instead of creeping on; one that wants more speed
    // than it had still gets its first small steps.
    if (wanted > before || moveSpeed_ > RUNNING_SPEED) {
        // A heading eased to nothing (a stop from the opposite direction) moves nowhere.
        const Vector3 step = Engine::Normalized(direction_) * std::min(moveSpeed_, wanted) * deltaTime;
        // The step uses the lower of actual and wanted speed: braking from 6 toward 4, a 0.02 s
        // tick moves 0.08 m.
        SetPosition(Position() + step);
    }
    SetSprintTrail(sprinting && moveSpeed_ > RUNNING_SPEED);
}

void CodeBasedController::SetMovementAnimation(float horizontal, float vertical) {
    SetAnimFloat(PlayerAnimatorVariable::Horizontal, horizontal);
    SetAnimFloat(PlayerAnimatorVariable::Vertical, vertical);
    if (basePlayer_ != nullptr) {
        basePlayer_->animatorHorizontal = horizontal;
        basePlayer_->animatorVertical = vertical;
    }
}

// Ball -------------------------------------------------------------------------------------------

void CodeBasedController::Up(float deltaTime, std::uint32_t matchStatus, Balls::Ball* ball) {
    if (basePlayer_ == nullptr || ball == nullptr || !basePlayer_->IsHoldingBall) {
        return;
    }
    // A thrower is let through in other match states too, so the ball stays with him before the
    // throw.
    if (!IsExactly(matchStatus, MatchStatus::Playing) && !basePlayer_->IsThrowHolder) {
        return;
    }
    float m = 1.0f;
    if (IsKickBehaviour(basePlayer_->ActiveBehaviour)) {
        // During a kick the factor drops with ball height: 0.7 at 0.3 m, and 0.4 from 0.6 m up.
        m = Engine::Clamp(1.0f - ball->Position().y, 0.4f, 1.0f);
    }
    PlayerBallPoint::Situation situation = PlayerBallPoint::Situation::Normal;
    if (basePlayer_->IsThrowHolder) {
        situation = PlayerBallPoint::Situation::ThrowIn;
    } else if (basePlayer_->IsGKUntouchable && !basePlayer_->IsGoalKickHolder) {
        situation = PlayerBallPoint::Situation::GK;
    }
    // Every tick of a carry: the body's tree (the model's bones) is searched only once.
    PlayerBallPoint* point = ballPoint_.Get();
    if (point == nullptr) {
        point = GetObject().GetComponentInChildren<PlayerBallPoint>(true);
        ballPoint_ = Engine::Ref<PlayerBallPoint>(point);
    }
    const Vector3 position = point != nullptr ? point->GetPosition(situation) : Position();
    const Quaternion rotation = point != nullptr ? point->GetRotation(situation) : Rotation();
    ball->HolderBehave(position, rotation, deltaTime, m);
}

void CodeBasedController::SetHeadLook(float deltaTime, const Vector3& target, float weight) {
    if (PlayerAnimator* companion = playerAnimator.Get()) {
        companion->SetLook(deltaTime, target, weight);
    } else if (Engine::Animator* a = Anim()) {
        a->SetLookAt(weight, target);
    }
}

// Animation --------------------------------------------------------------------------------------

Engine::Animator* CodeBasedController::Anim() const {
    return animator.Get();
}

void CodeBasedController::SetAnimFloat(PlayerAnimatorVariable variable, float value) {
    if (PlayerAnimator* companion = playerAnimator.Get()) {
        companion->SetFloat(variable, value);
    } else if (Engine::Animator* a = Anim()) {
        a->SetFloat(ParameterName(variable), value);
    }
}

float CodeBasedController::AnimFloat(PlayerAnimatorVariable variable) const {
    if (PlayerAnimator* companion = playerAnimator.Get()) {
        return companion->GetFloat(variable);
    }
    const Engine::Animator* a = Anim();
    return a != nullptr ? a->GetFloat(ParameterName(variable)) : 0.0f;
}

bool CodeBasedController::IsAnimationABlocker(std::span<const std::string> clips) const {
    if (PlayerAnimator* companion = playerAnimator.Get()) {
        return companion->IsCurrentClipBlocker(clips);
    }
    const Engine::Animator* a = Anim();
    if (a == nullptr || a->LayerCount() == 0) {
        return false;
    }
    const Engine::AnimatorStateInfo state = a->CurrentState(0);
    const bool inTransition = a->IsInTransition(0);
    const Engine::AnimatorTransitionInfo transition = a->CurrentTransition(0);
    for (const std::string& clip : clips) {
        // A clip matches by the hash of the state's full path or, during a transition, by a name
        // built from it: "Tackle" would match "TackleTransition". Only layer 0 is examined.
        if (state.fullPathHash == Engine::Animator::Hash(clip) ||
            (inTransition && transition.IsName(clip + "Transition"))) {
            return true;
        }
    }
    return false;
}

bool CodeBasedController::HitBall(const Vector3& targetVelocity, PlayerAnimatorVariable request,
                                  PlayerAnimatorVariable& result, float ballHoldTime, bool disableVolley) {
    if (PlayerAnimator* companion = playerAnimator.Get()) {
        return companion->PlayBallHitAnimation(targetVelocity, request, result, ballHoldTime, disableVolley);
    }
    // Set before the blocker check so the caller gets a defined value on a refusal too.
    result = request;
    const auto& blockers =
        Tuning::CurrentOrDefaults<EngineOptions::EngineOptions_BallHitAnimations>().BallHitActionBlockers;
    if (!blockers.empty() && IsAnimationABlocker(blockers)) {
        return false;
    }
    // The trigger fired may differ from the request, since it also depends on the target velocity
    // and the body's facing; result reports the one used.
    result = FootedAnim(request, targetVelocity, Forward());
    return SetAnimatorTrigger(result);
}

bool CodeBasedController::SetAnimatorTrigger(PlayerAnimatorVariable trigger) {
    if (PlayerAnimator* companion = playerAnimator.Get()) {
        return companion->SetTrigger(trigger);
    }
    Engine::Animator* a = Anim();
    if (a == nullptr) {
        return false;
    }
    Engine::Log::Info("[PlayerRenderer] SetTrigger () => {0}", ParameterName(trigger));
    return a->SetTrigger(ParameterName(trigger));
}

void CodeBasedController::BallHitEvent() {
    if (basePlayer_ != nullptr) {
        basePlayer_->BallHitEvent();
    }
}

void CodeBasedController::OnCollisionEnter(const Engine::Physics::Collision& collision) {
    // Collisions are dropped until a handler has been set.
    if (collisionEnterEvent_) {
        collisionEnterEvent_(collision);
    }
}

} // namespace Halvex::MatchEngine::Players::PlayerController
