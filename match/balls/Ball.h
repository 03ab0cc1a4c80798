#pragma once
/// The match ball: who holds it, how it is held and released, how passes, crosses and shots
/// leave the foot, its per-frame visual upkeep, where a player can reach it, and what its
/// physics contacts and the trigger zones around the pitch mean for the match.
///
/// Once launched the loose ball is moved by the physics alone (gravity, the body's drag and
/// bounces). The only pushes it gives its own body are the launch and the push away from a
/// player who fails to take it, so nothing bends its flight.
///
/// A launch that is not finite changes nothing: no release, no event, no cross mode; such a
/// vector would otherwise reach the physics and every chaser's target.

#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/core/InlineVector.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactListener.h"
#include "framework/animation/AnimationQuery.h"
#include "framework/data/TeamFormation.h"
#include "framework/utilities/SceneObjectSingleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Material;
namespace Physics {
class CapsuleCollider;
class Collider;
class RigidBody;
} // namespace Physics
} // namespace Engine

namespace Halvex::MatchEngine {
class GameTeam;
namespace Players {
class PlayerBase;
}
namespace Events {
struct GoalEvent;
}
namespace EngineOptions {
class EngineOptions_BallDropPrediction;
}
} // namespace Halvex::MatchEngine

namespace Halvex::MatchEngine::Balls {

class Ball : public Halvex::Utilities::SceneObjectSingleton<Ball>, public Engine::Physics::ContactListener {
public:
    static constexpr const char* BALL_POSITION_SHADER_VARIABLE = "_BallPosition";
    static constexpr const char* NETS_FACTOR_SHADER_VARIABLE = "_NetsFactor";
    static constexpr const char* BALL_SHADOW_POWER = "_Power";
    /// Rate per second at which the net factor rises while a goal is on, and falls otherwise.
    static constexpr float NETS_FACTOR_SPEED = 5.0f;
    static constexpr float NETS_FACTOR_DISABLED_SPEED = 0.5f;
    /// Seconds (real) during which the releasing player and the ball do not collide.
    static constexpr float IGNORE_COLLISION_TIME_FOR_BALL_HITTER = 1.0f;
    /// Seconds (game) between two examined player touches.
    static constexpr float BALL_COLLIDE_DELAY = 0.25f;
    /// Seconds (real) after every release during which nobody can take the ball.
    static constexpr float HOLD_BLOCK_TIME = 0.25f;
    /// Bound of each position coordinate (m) and of each velocity component (m/s).
    static constexpr float MAX_WORLD_POW = 200.0f;
    static constexpr float MAX_VELOCTIY_POW = 200.0f;

    Ball();
    ~Ball() override;

    // Scene data (set by the match template; found on the ball's object when left empty) -------
    Engine::Ref<Engine::Physics::RigidBody> rigidbody;
    Engine::Ref<Engine::Physics::CapsuleCollider> Collider;
    /// Where the chosen ball model is attached.
    Engine::Ref<Engine::Object> ballAssetPoint;
    /// The blob shadow, and its material (may be absent) whose colour alpha fades with height.
    Engine::Ref<Engine::Object> ballShadow;
    std::shared_ptr<Engine::Material> shadowMaterial;
    /// The landing marker of a cross, shown while a cross is in flight.
    Engine::Ref<Engine::Object> crossIndicator;
    /// Key of the object template spawned at a goal; empty for none.
    std::string goalEffect;
    /// Glide factor of the held ball by the glide's progress (0..1); it must reach 1.
    Engine::KeyframeCurve followSpeedCurve;
    /// Glide progress per second.
    float holdedBallFollowSpeed = 1.0f;

    // State ----------------------------------------------------------------------------------
    /// The player holding the ball, or none.
    Players::PlayerBase* HolderPlayer = nullptr;
    /// The holder at the last release (none when the ball was not held then).
    Players::PlayerBase* LastHolder = nullptr;
    /// The last player whose body touched or took the ball.
    Players::PlayerBase* LastTouchedPlayer = nullptr;

    /// Game time before which player touches are not examined.
    float nextCollision = 0.0f;
    /// After a cross: the launch's vertical speed (m/s).
    float crossHeight = 0.0f;
    /// Where the cross is expected to come down (y = 0).
    Engine::Vector3 CrossTarget{0.0f};
    /// Game time after which any contact ends cross mode.
    float crossCollisionCheck = 0.0f;
    /// Ball position when the current holder took it.
    Engine::Vector3 holdedPosition{0.0f};
    float followSpeedProgress = 0.0f;
    float followSpeed = 0.0f;
    /// True for a short while after a goal: the nets ripple.
    bool isOnGoal = false;

    /// The two calls of the app's named-sound player that a goal makes (stop a background
    /// track, play an effect, by name); each may be left unset.
    struct NamedSounds {
        std::function<void(const std::string&)> StopBG;
        std::function<void(const std::string&)> PlaySFX;
    };
    NamedSounds sounds;

    /// A hook that nothing calls.
    std::function<void(Players::PlayerBase*)> OnBallHold;
    /// Called with the kicker's side after every launch, when set.
    std::function<void(GameTeam*)> OnBallHit;

    bool IsOnCrossMode() const { return m_isOnCrossMode; }
    /// Also shows or hides the cross indicator.
    void SetIsOnCrossMode(bool on);
    /// True while the block after a release runs: nobody can take the ball.
    bool IsHoldBlocked() const;

    /// The holder's side, or none when the ball is loose.
    GameTeam* HolderTeam() const;
    Engine::Vector3 Position() const;
    /// Teleports the ball (body included).
    void SetPosition(const Engine::Vector3& p);
    /// The body's linear velocity (m/s); zero without a body.
    Engine::Vector3 Velocity() const;
    /// Forgets every player reference (before the players are disposed).
    void ForgetPlayers();

    // Holding --------------------------------------------------------------------------------
    /// Gives the ball to `player`: the body turns kinematic and its collider off, every
    /// caught-offside flag is cleared and every player's behaviour choice falls due.
    void Hold(Players::PlayerBase* player);
    /// Frees the ball; the releaser cannot collide with it for 1 s, and nobody can take it
    /// for 0.25 s.
    void Release();
    /// Glides the held ball toward the holder's ball point (world position and rotation);
    /// true once it has arrived. Does nothing (false) without a holder, or while the match
    /// waits for the kick-off or is not playing.
    bool HolderBehave(const Engine::Vector3& position, const Engine::Quaternion& rotation, float deltaTime,
                      float speedMod);

    // Kicks ----------------------------------------------------------------------------------
    /// A ground or lofted pass toward `target`; `speedMod` scales its speed.
    void Pass(Engine::Vector3 target, Players::PlayerBase* hitter, float speedMod, bool ignoreOffside);
    /// A cross toward `target`; sets cross mode and shows the landing marker.
    void Cross(Engine::Vector3 target, Players::PlayerBase* playerBase, bool ignoreOffside);
    /// A shot with the given launch velocity (m/s), from the goal's aiming.
    void Shoot(const Engine::Vector3& velocity, Players::PlayerBase* hitter);
    /// The common launch: the lift for the ball's height comes off, offsides are marked and
    /// play starts, the ball is released and leaves at `velocity` (at least the minimum hit
    /// speed) spinning in proportion. False, with nothing changed, when `velocity` is not finite.
    bool BallHit(Players::PlayerBase* hitter, Engine::Vector3 velocity, bool ignoreOffside);

    // Launch formulas ------------------------------------------------------------------------
    /// Turns `target` about the ball's position by a random skill error (skill 0..100).
    void ApplyError(Engine::Vector3& target, float skill) const;
    /// `targetDir` turned by a random skill error; a `maxErrorAngle` of 0 or less means no cap.
    static Engine::Vector3 ApplyDirectionError(const Engine::Vector3& targetDir, float skill,
                                               float maxErrorAngle);
    /// The random error rotation for a vector of `velocityMagnitude`: about x and y by the same
    /// angle in [e/4, e] (degrees), each with a random sign; identity while errors are off.
    /// Draws the angle, then r1 (the sign about y), then r2 (the sign about x).
    static Engine::Quaternion GetDirectionError(float velocityMagnitude, float skill, float maxAngleError);
    /// Launch velocity that carries a drag-free ball from `source` to `target` when it leaves at
    /// `angle` degrees above the ground. Not finite for angles of 0 or 90 and for targets too
    /// high for the angle.
    static Engine::Vector3 calcBallisticVelocityVector(const Engine::Vector3& source,
                                                       const Engine::Vector3& target, float angle);
    /// The lift taken off a launch when the ball is already off the ground: (0, curve(y), 0).
    Engine::Vector3 HeightRemovalByHeight() const;
    /// Raises a non-zero velocity to at least the minimum hit speed.
    static void ClampVelocity(Engine::Vector3& velocity);
    /// Offside flags for a kick (cleared when `ignoreOffside`, else the hitter's team-mates
    /// standing offside are caught), then play starts. Nothing without a match manager.
    void AssignOffsides(Players::PlayerBase* hitter, bool ignoreOffside);
    /// Puts the ball still and unowned at (target x, 0.1, target z).
    void ResetBall(const Engine::Vector3& target);

    // Prediction -----------------------------------------------------------------------------
    /// Where `player` can reach the ball (on the ground); `relaxation` is his lead over rivals.
    Engine::Vector3 BallPosition(const Players::PlayerBase& player, float relaxation) const;
    /// The reach point: the ball's ground point moved ahead along its horizontal motion,
    /// further for fast balls, for players off its line and for high balls. A cross uses its
    /// landing model. Any non-finite result gives the ball's ground point.
    Engine::Vector3 Predicter(const Players::PlayerBase& requester, float relaxation) const;
    Engine::Vector3 CrossModePredicter(const Players::PlayerBase& requester) const;
    /// What every prediction of one moment reads of the ball itself, worked out once: a chaser
    /// election predicts the ball from every player of a side while the ball stands still in
    /// the frame. Valid while the ball, its mode and the tuning stay as they were.
    struct Prediction {
        bool crossMode = false;
        Engine::Vector3 position{0.0f};
        // Ground model: the relaxed velocity, its speed, the speed's power and its heading.
        Engine::Vector3 relaxedVelocity{0.0f};
        float speed = 0.0f;
        float speedPower = 0.0f;
        Engine::Vector3 heading{0.0f};
        // Cross model: the landing point, the flight's direction and the launch height's term.
        Engine::Vector3 crossTarget{0.0f};
        Engine::Vector3 crossDirection{0.0f};
        float crossHeightTerm = 0.0f;
    };
    Prediction PredictionFor(float relaxation) const;
    /// The reach point of `requester` standing at `requesterPosition` (his position), from a
    /// prediction of this ball: the same point Predicter gives.
    Engine::Vector3 Predicter(const Players::PlayerBase& requester, const Engine::Vector3& requesterPosition,
                              const Prediction& ball) const;
    /// All a reach point reads of the player: where he stands, his velocity (the cross model
    /// only; zero otherwise) and his body's height. Equal readings give the same point.
    struct Reacher {
        Engine::Vector3 position{0.0f};
        Engine::Vector3 velocity{0.0f};
        float bodyHeight = 0.0f;
    };
    static Reacher ReacherOf(const Players::PlayerBase& requester, const Engine::Vector3& requesterPosition,
                             const Prediction& ball);
    /// The reach point from those readings alone.
    static Engine::Vector3 Predicter(const Reacher& reacher, const Prediction& ball);
    /// The prediction tuning ("Singletons/EngineOptions_BallDropPrediction"), loaded on first
    /// use and kept.
    static const EngineOptions::EngineOptions_BallDropPrediction& PredictionSettings();
    /// The cross model's terms, whatever the mode.
    Prediction CrossPrediction() const;

    // Contacts -------------------------------------------------------------------------------
    /// Whether the touching player takes the ball (he must have physics on and not be caught
    /// offside); a player who fails is pushed off it.
    bool CheckPlayerTouch(const Engine::Physics::Collision& collision);
    /// Which out zone a position lies in: -1 on the pitch's length (0..X, both ends
    /// included), 0/1 beyond x = 0, 2/3 beyond x = X (the odd one on the far half, z > Y / 2).
    int GetCornerIndex(const Engine::Vector3& position) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    void OnCollisionEnter(const Engine::Physics::Collision& collision) override;
    void OnCollisionStay(const Engine::Physics::Collision& collision) override;
    void OnTriggerStay(const Engine::Physics::TriggerEvent& trigger) override;

private:
    struct IgnoredPair {
        Engine::Ref<Engine::Physics::Collider> collider;
        std::uint64_t serial = 0;
    };

    static bool IsLaunchable(const Engine::Vector3& velocity);
    void HandleContact(const Engine::Physics::Collision& collision);
    void OnGoal(const Events::GoalEvent* e);
    Engine::Task<void> GoalReaction(bool homeOrAway);
    void IgnoreCollisionsWith(Players::PlayerBase& player);
    void RestoreIgnoredPairs();

    bool m_isOnCrossMode = false;
    std::optional<Halvex::Animation::AnimationQuery> holdBlocker;
    std::vector<IgnoredPair> ignoredPairs_ = Engine::Reserved<IgnoredPair>(2 * Data::TeamFormation::PLAYER_COUNT);
    std::uint64_t ignoreSerial_ = 0;
};

} // namespace Halvex::MatchEngine::Balls
