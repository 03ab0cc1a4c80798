#pragma once
/// A player's body: the component on the body template's root that owns the rigid body and the
/// capsule, moves the body by writing its position every tick (no forces), turns it by its
/// agility, eases it to rest, keeps the stamina behind the user's sprint, carries the ball while
/// its player holds it and hands the animation parameters to the animator of its model.
///
/// Movement runs inside the side's tick (a late update), never in the physics step; the rigid
/// body only resolves pushes. Every direction it normalises goes through the engine's
/// normalise, which gives zero below 1e-5, so a degenerate heading stops the body instead of
/// writing NaN into its pose.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"
#include "players/playercontroller/IPlayerController.h"

#include <functional>
#include <memory>
#include <utility>

namespace Engine {
class Animator;
namespace Physics {
class RigidBody;
}
} // namespace Engine

namespace Halvex::MatchEngine::Players::PlayerController {

class PlayerAnimator;
class PlayerGraphic;
class PlayerUI;
class PlayerBallPoint;

/// The locomotion blend's direction: the cosine and sine of the heading's angle from the body's
/// facing (seen from above), each below 0.001 in size taken as 0. Kept for the last facing and
/// heading asked: a body that neither turned nor changed its heading since (every resting tick,
/// every standing player) reuses it.
class FacingBlend {
public:
    Engine::Vector2 Of(const Engine::Quaternion& rotation, const Engine::Vector3& direction);
    static Engine::Vector2 Compute(const Engine::Quaternion& rotation, const Engine::Vector3& direction);

private:
    bool known_ = false;
    Engine::Quaternion rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Vector3 direction_{0.0f};
    Engine::Vector2 value_{0.0f};
};

class CodeBasedController : public Engine::Component,
                            public IPlayerController,
                            public Engine::Physics::ContactListener {
public:
    /// The user's sprint state, written by the sprint buttons and the sprint action each frame.
    static inline bool IsSprinting = false;

    /// Share of full speed a move asks for, by movement type.
    static float MovementShare(MovementType type);

    // Template values ----------------------------------------------------------------------------
    float sprintMultiplier = 1.3f;
    bool debugger = false;
    /// Seconds of sprint.
    float maxStamina = 5.0f;
    /// Stamina lost per second of sprint, and regained per second otherwise.
    float staminaDrainRate = 1.0f;
    float staminaRegenRate = 0.5f;
    /// Blob shadow, selection ring and sprint trail (may be empty).
    Engine::Ref<Engine::Object> shadow;
    Engine::Ref<Engine::Object> selectionCircle;
    Engine::Ref<Engine::Object> trail;
    /// The model's animator; found among the children when left empty.
    Engine::Ref<Engine::Animator> animator;
    /// The companions (found on the object or below it when left empty). Without an animator
    /// companion the body sets the animator's parameters itself and plays the requested kick
    /// with the foot that suits its direction.
    Engine::Ref<PlayerAnimator> playerAnimator;
    Engine::Ref<PlayerGraphic> playerGraphic;
    Engine::Ref<PlayerUI> playerUI;

    // State --------------------------------------------------------------------------------------
    float currentStamina = 0.0f;
    /// Sprint is locked until the stamina is full again.
    bool isExhausted = false;
    bool isSelected = false;

    // IPlayerController --------------------------------------------------------------------------
    Engine::Object& SceneObject() override { return GetObject(); }
    PlayerBase* BasePlayer() const override { return basePlayer_; }
    Engine::Vector3 Position() const override;
    Engine::Vector3 Forward() const override;
    Engine::Quaternion Rotation() const override;
    Engine::Vector3 Direction() const override { return direction_; }
    float MoveSpeed() const override { return moveSpeed_; }
    float TargetMoveSpeed() const override { return targetMoveSpeed_; }
    bool IsPhysicsEnabled() const override { return physicsEnabled_; }
    /// Off: the rigid body turns kinematic. On: dynamic, and the collider is enabled. The
    /// collider stays on while physics is off, so a locked-out player still stops the ball.
    void SetPhysicsEnabled(bool enabled) override;
    bool IsDebuggerEnabled() const override { return debugger; }

    /// Names the object after the player, puts it on the "Player" layer, sets the mass from the
    /// strength and sizes the capsule and the model from the player's height and weight.
    void SetPlayer(int number, PlayerBase& basePlayer,
                   std::shared_ptr<Engine::Material> kitMaterial) override;
    /// The label's offside marker and name.
    void SetOffside(bool offside) override;
    void SetUI(bool show) override;
    /// Shows the linesman's flag.
    void SetAsLineReferee();
    /// True when layer 0 of the animator plays a state of one of those names, or runs the
    /// transition "<name>Transition".
    bool IsAnimationABlocker(std::span<const std::string> clips) const override;

    bool MoveTo(float deltaTime, const Engine::Vector3& targetPosition, bool faceTowards,
                MovementType movementType) override;
    void Stop(float deltaTime) override;
    void SetInstantPosition(const Engine::Vector3& position) override;
    void SetInstantRotation(const Engine::Quaternion& rotation) override;
    bool LookTo(float deltaTime, const Engine::Vector3& lookDirection) override;
    void TurnTo(float deltaTime, const Engine::Vector3& lookDirection) override;
    void Up(float deltaTime, std::uint32_t matchStatus, Balls::Ball* ball) override;
    void SetHeadLook(float deltaTime, const Engine::Vector3& target, float weight) override;
    void ProcessMovement(float time, float deltaTime) override;
    void SetMovementAnimation(float horizontal, float vertical) override;

    Engine::Physics::CapsuleCollider* BodyCollider() const override;
    void SetCollisionEnterEvent(std::function<void(const Engine::Physics::Collision&)> callback) override {
        collisionEnterEvent_ = std::move(callback);
    }
    bool HitBall(const Engine::Vector3& targetVelocity, PlayerAnimatorVariable request,
                 PlayerAnimatorVariable& result, float ballHoldTime, bool disableVolley) override;
    bool SetAnimatorTrigger(PlayerAnimatorVariable trigger) override;
    void BallHitEvent() override;

    // Body helpers -------------------------------------------------------------------------------
    /// Stores the selection and shows or hides the selection ring.
    void SetSelected(bool selected);
    void SetSprintTrail(bool on);
    /// Writes (x, 0, z) to rigid body and transform.
    void SetPosition(const Engine::Vector3& position);
    /// Writes only the yaw of `rotation`.
    void SetRotation(const Engine::Quaternion& rotation);
    /// The body turns from its rotation toward `rotation` by deltaTime × agility (clamped to 1).
    void LerpRotation(float deltaTime, const Engine::Quaternion& rotation, float agility);
    /// The turning factor toward `targetDirection` and the angle to it (degrees, unsigned):
    /// (1, 0) when the movement direction already is the target.
    std::pair<float, float> AgileToDirection(const Engine::Vector3& targetDirection) const;
    /// Speed, request, direction and the locomotion blend to zero at once.
    void InstantStop();
    /// The capsule's height (m); 0 without one.
    float Height() const;
    /// The capsule's radius as set at binding (m), before the object's scale.
    float Radius() const;
    bool IsOffsideShown() const { return offsideShown_; }
    bool IsLabelShown() const { return labelShown_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Physics::Collision& collision) override;

private:
    /// The turn of LookTo; the facing answer is measured only when `answer` asks for it.
    bool Turn(float deltaTime, const Engine::Vector3& lookDirection, bool answer);
    Engine::Animator* Anim() const;
    void SetAnimFloat(PlayerAnimatorVariable variable, float value);
    float AnimFloat(PlayerAnimatorVariable variable) const;
    bool IsActiveInPlay() const;
    float Agility() const;

    PlayerBase* basePlayer_ = nullptr;
    Engine::Ref<Engine::Physics::RigidBody> rigidbody_;
    Engine::Ref<Engine::Physics::CapsuleCollider> collider_;
    /// Where the holder carries the ball: found below the body at its first carry, and found
    /// again only once it is gone.
    Engine::Ref<PlayerBallPoint> ballPoint_;
    std::function<void(const Engine::Physics::Collision&)> collisionEnterEvent_;
    Engine::Vector3 direction_{0.0f};
    float moveSpeed_ = 0.0f;
    float targetMoveSpeed_ = 0.0f;
    Engine::Vector3 targetAnimatorDirection_{0.0f};
    FacingBlend facingBlend_;
    Engine::Vector3 targetPosition_{0.0f};
    bool physicsEnabled_ = true;
    bool offsideShown_ = false;
    bool labelShown_ = false;
};

} // namespace Halvex::MatchEngine::Players::PlayerController
