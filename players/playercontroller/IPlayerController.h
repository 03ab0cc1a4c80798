#pragma once
/// A player's body in the scene, as the player object sees it. The player talks to his body
/// through this interface alone; the body is a component of the body template's root object.
/// Pointers a body hands out are valid for the current call only.

#include "engine/core/MathTypes.h"
#include "players/PlayerAnimatorVariable.h"
#include "players/playercontroller/MovementType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace Engine {
class Material;
class Object;
namespace Physics {
class CapsuleCollider;
struct Collision;
} // namespace Physics
} // namespace Engine

namespace Halvex::MatchEngine::Balls {
class Ball;
}

namespace Halvex::MatchEngine::Players {
class PlayerBase;
}

namespace Halvex::MatchEngine::Players::PlayerController {

class IPlayerController {
public:
    virtual ~IPlayerController() = default;

    /// The body's scene object (the root of the body template's instance).
    virtual Engine::Object& SceneObject() = 0;
    /// The player this body belongs to; none before `SetPlayer`.
    virtual PlayerBase* BasePlayer() const = 0;
    /// World position of the feet.
    virtual Engine::Vector3 Position() const = 0;
    /// The way the body faces.
    virtual Engine::Vector3 Forward() const = 0;
    virtual Engine::Quaternion Rotation() const = 0;
    /// The movement direction (unit while running; it eases while the body stops).
    virtual Engine::Vector3 Direction() const = 0;
    /// Current speed (m/s).
    virtual float MoveSpeed() const = 0;
    /// Requested share of full speed, 0..1.
    virtual float TargetMoveSpeed() const = 0;
    /// Physics on: a dynamic body that collides and takes part in duels; off: kinematic.
    virtual bool IsPhysicsEnabled() const = 0;
    virtual void SetPhysicsEnabled(bool enabled) = 0;
    /// Verbose traces of the behaviour selection for this player.
    virtual bool IsDebuggerEnabled() const = 0;

    /// Binds the body to its player: shirt `number`, the player, the kit material (may be
    /// empty).
    virtual void SetPlayer(int number, PlayerBase& basePlayer,
                           std::shared_ptr<Engine::Material> kitMaterial) = 0;
    /// Shows or hides the offside marker above the player.
    virtual void SetOffside(bool offside) = 0;
    /// Shows or hides the name label above the player.
    virtual void SetUI(bool show) = 0;
    /// True while one of the named animation clips plays.
    virtual bool IsAnimationABlocker(std::span<const std::string> clips) const = 0;

    /// Steers toward `targetPosition` for one tick of `deltaTime` s; true on arrival.
    virtual bool MoveTo(float deltaTime, const Engine::Vector3& targetPosition, bool faceTowards,
                        MovementType movementType) = 0;
    /// Eases toward rest; an infinite step stops at once.
    virtual void Stop(float deltaTime) = 0;
    virtual void SetInstantPosition(const Engine::Vector3& position) = 0;
    virtual void SetInstantRotation(const Engine::Quaternion& rotation) = 0;
    /// Turns toward `lookDirection` for one tick; true when facing it.
    virtual bool LookTo(float deltaTime, const Engine::Vector3& lookDirection) = 0;
    /// The same turn for a caller that does not ask whether he faces the way now (a body may
    /// then leave out the measuring of it).
    virtual void TurnTo(float deltaTime, const Engine::Vector3& lookDirection) { LookTo(deltaTime, lookDirection); }
    /// Per-tick upkeep of the ball this body carries.
    virtual void Up(float deltaTime, std::uint32_t matchStatus, Balls::Ball* ball) = 0;
    /// Aims the head at `target` with `weight` (0..1).
    virtual void SetHeadLook(float deltaTime, const Engine::Vector3& target, float weight) = 0;
    /// Integrates one tick of movement.
    virtual void ProcessMovement(float time, float deltaTime) = 0;
    /// Sets the locomotion blend's two floats (the animator's "Horizontal" and "Vertical").
    virtual void SetMovementAnimation(float horizontal, float vertical) = 0;

    /// The capsule; null without one.
    virtual Engine::Physics::CapsuleCollider* BodyCollider() const = 0;
    /// Receives the body's physics contacts (collision enter); an empty callback receives none.
    virtual void SetCollisionEnterEvent(std::function<void(const Engine::Physics::Collision&)> callback) = 0;
    /// Starts a kick animation for a ball sent along `targetVelocity`: `request` names the kick,
    /// `result` receives the animation really started. False, with nothing started, while a
    /// clip that blocks kicks plays or when the animator cannot take the trigger.
    virtual bool HitBall(const Engine::Vector3& targetVelocity, PlayerAnimatorVariable request,
                         PlayerAnimatorVariable& result, float ballHoldTime, bool disableVolley) = 0;
    /// Sets one of the animator's triggers; false when the animator cannot take it.
    virtual bool SetAnimatorTrigger(PlayerAnimatorVariable trigger) = 0;
    /// The kick animation's contact frame: handed to the player.
    virtual void BallHitEvent() = 0;
};

} // namespace Halvex::MatchEngine::Players::PlayerController
