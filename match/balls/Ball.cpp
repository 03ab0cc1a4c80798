/*
 * Moves the ball between two regimes: held, where physics is switched off and HolderBehave places
 * it, and free, where the rigid body flies it. Hold and Release switch between them and keep the
 * holder fields, the collider and the body in step. Pass and Cross work out a launch velocity with
 * a skill-based error, Shoot takes a finished one, and all three end in BallHit, which releases
 * the ball before launching it. OnLateUpdate then bounds position and speed and updates the net
 * and shadow visuals.
 */
#include "match/balls/Ball.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "framework/animation/TimerAction.h"
#include "framework/engineoptions/EngineOptions_CrossBallSettings.h"
#include "framework/engineoptions/EngineSettings.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/MatchPlayer.h"
#include "match/MatchStatus.h"
#include "match/Tuning.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Halvex::MatchEngine::Balls {

using Engine::Vector3;
using Halvex::Events::EventManager;
using Players::PlayerBase;

namespace {

// Below this distance ApplyError treats target and ball as one point, which avoids dividing by a
// length near zero.
constexpr float SAME_POINT_DISTANCE = 0.00001f;
constexpr float RESET_HEIGHT = 0.1f;
constexpr float SHADOW_HEIGHT = 0.02f;
constexpr float CROSS_INDICATOR_MARGIN = 1.0f;
constexpr float CROSS_INDICATOR_LIFT = 0.05f;

const EngineOptions::EngineSettings& Settings() {
    return Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>();
}

/// The card's long-ball reading (the long-ball rating scaled by the passing modifier); the
/// same from the player's own rating when he has no card.
float LongBallRating(const PlayerBase* player) {
    if (player == nullptr) {
        return 0.0f;
    }
    if (player->matchPlayer) {
        return player->matchPlayer->GetLongBall();
    }
    return static_cast<float>(player->ActualLongBall) * Settings().PassingModifier;
}

// A view: the log line that reads it is mostly not written, and a copy of the name would
// allocate on every hold all the same.
std::string_view NameOf(const PlayerBase* player) {
    const Engine::Object* body = player != nullptr ? player->body.Get() : nullptr;
    return body != nullptr ? std::string_view(body->Name()) : std::string_view();
}

} // namespace

// The default curve is the identity: follow progress 0.3 moves the ball 30 % of the way to the
// holder's ball point.
Ball::Ball() : followSpeedCurve(Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}})) {}

Ball::~Ball() = default;

void Ball::OnCreate() {
    // References that are already set are kept; the lookup fills in the empty ones.
    if (!rigidbody) {
        rigidbody = GetObject().GetComponent<Engine::Physics::RigidBody>();
    }
    if (!Collider) {
        Collider = GetObject().GetComponent<Engine::Physics::CapsuleCollider>();
    }
}

void Ball::OnEnable() {
    SceneObjectSingleton<Ball>::OnEnable();
    EventManager::Subscribe(this, &Ball::OnGoal);
}

void Ball::OnDisable() {
    EventManager::UnSubscribe(this, &Ball::OnGoal);
    // The timers that would give the releaser his collisions back die with this host.
    RestoreIgnoredPairs();
}

// State ------------------------------------------------------------------------------------------

void Ball::SetIsOnCrossMode(bool on) {
    // The flag is set even when there is no indicator object to show.
    m_isOnCrossMode = on;
    if (Engine::Object* indicator = crossIndicator.Get()) {
        indicator->SetActive(on);
    }
}

bool Ball::IsHoldBlocked() const {
    // A block whose host went inactive never completes; it no longer blocks.
    return holdBlocker.has_value() && holdBlocker->IsRunning();
}

GameTeam* Ball::HolderTeam() const {
    return HolderPlayer != nullptr ? HolderPlayer->team : nullptr;
}

Vector3 Ball::Position() const {
    return GetTransform().Position();
}

void Ball::SetPosition(const Vector3& p) {
    GetTransform().SetPosition(p);
}

Vector3 Ball::Velocity() const {
    Engine::Physics::RigidBody* body = rigidbody.Get();
    return body != nullptr ? body->Velocity() : Vector3(0.0f);
}

void Ball::ForgetPlayers() {
    // Drops the references without a Release: the body's kinematic state, the collider and a
    // running hold block stay as they are, and the old holder gets no OnBallRelease.
    HolderPlayer = nullptr;
    LastHolder = nullptr;
    LastTouchedPlayer = nullptr;
}

// Holding ----------------------------------------------------------------------------------------

void Ball::Hold(PlayerBase* player) {
    // A full Release of the previous holder comes first, so he gets his OnBallRelease and his
    // collision pause before the fields are overwritten. Hold does not consult IsHoldBlocked; that
    // check is left to the caller.
    if (HolderPlayer != nullptr) {
        Release();
    }
    MatchManager* manager = MatchManager::Current();
    LastTouchedPlayer = player;
    if (manager != nullptr) {
        manager->ResetOffsides();
    }
    Engine::Log::Info("[Ball] Hold by {0}", NameOf(player));
    HolderPlayer = player;
    // The starting point of the glide in HolderBehave, which blends from here toward the holder's
    // ball point while followSpeedProgress runs from 0 to 1.
    holdedPosition = Position();
    // While held, the ball is placed by HolderBehave, so physics must neither move it nor let it
    // collide with the players around it.
    if (Engine::Physics::RigidBody* body = rigidbody.Get()) {
        body->SetKinematic(true);
    }
    if (Engine::Physics::CapsuleCollider* collider = Collider.Get()) {
        collider->SetEnabled(false);
    }
    followSpeedProgress = 0.0f;
    // Called once the holder and physics state are in place, so the player's callback sees a ball
    // that is already his.
    if (player != nullptr) {
        player->OnBallHold();
    }
    if (manager != nullptr) {
        manager->ResetBehaviours();
    }
}

// Also runs with nobody holding the ball, as when a loose ball is kicked; LastHolder then becomes
// null, and the hold block still starts.
void Ball::Release() {
    if (Engine::Physics::RigidBody* body = rigidbody.Get()) {
        body->SetKinematic(false);
    }
    if (Engine::Physics::CapsuleCollider* collider = Collider.Get()) {
        collider->SetEnabled(true);
    }
    PlayerBase* holder = HolderPlayer;
    // The collider has just come back on, next to the player who had the ball. Ignoring the pair
    // for a while keeps the ball from bumping into him as it leaves.
    if (holder != nullptr) {
        IgnoreCollisionsWith(*holder);
    }
    LastHolder = holder;
    // During this callback HolderPlayer and LastHolder both still name the releasing player;
    // HolderPlayer is cleared afterwards.
    if (holder != nullptr) {
        holder->OnBallRelease();
    }
    HolderPlayer = nullptr;

    // The old block is stopped before a new one starts, because its completion would otherwise
    // reset holdBlocker and end the new block early.
    if (holdBlocker) {
        holdBlocker->Stop();
    }
    holdBlocker = Halvex::Animation::MakeAction<Halvex::Animation::TimerAction>(HOLD_BLOCK_TIME)->GetQuery();
    holdBlocker->Start(*this, [this] { holdBlocker.reset(); });
}

void Ball::IgnoreCollisionsWith(PlayerBase& player) {
    Engine::Physics::CapsuleCollider* own = Collider.Get();
    Engine::Object* body = player.body.Get();
    Engine::Physics::Collider* theirs =
        body != nullptr ? body->GetComponentInChildren<Engine::Physics::Collider>(true) : nullptr;
    if (own == nullptr || theirs == nullptr) {
        return;
    }
    Engine::Physics::Active().SetPairIgnored(*own, *theirs, true);
    // The serial marks the latest release of this player. If he releases at serial 4 and again at
    // 5 while the first timer still runs, that timer finds no pair with 4 and does nothing; the
    // timer for 5 ends the pause.
    const std::uint64_t serial = ++ignoreSerial_;
    Engine::Ref<Engine::Physics::Collider> ref(theirs);
    auto it = std::find_if(ignoredPairs_.begin(), ignoredPairs_.end(),
                           [&](const IgnoredPair& p) { return p.collider == ref; });
    if (it != ignoredPairs_.end()) {
        it->serial = serial; // a new release restarts the pause
    } else {
        ignoredPairs_.push_back(IgnoredPair{ref, serial});
    }
    auto timer = Halvex::Animation::MakeAction<Halvex::Animation::TimerAction>(IGNORE_COLLISION_TIME_FOR_BALL_HITTER);
    // Serials are never reused, so the serial alone finds the pair; a capture this small is
    // kept inside the completion (no allocation for each release).
    timer->GetQuery().Start(*this, [this, serial] {
        auto entry = std::find_if(ignoredPairs_.begin(), ignoredPairs_.end(),
                                  [&](const IgnoredPair& p) { return p.serial == serial; });
        if (entry == ignoredPairs_.end()) {
            return;
        }
        // Taken out before the erase, which invalidates the entry. The collider may have gone in
        // the meantime, so it is checked again below.
        Engine::Physics::Collider* other = entry->collider.Get();
        ignoredPairs_.erase(entry);
        Engine::Physics::CapsuleCollider* mine = Collider.Get();
        if (other != nullptr && mine != nullptr) {
            Engine::Physics::Active().SetPairIgnored(*mine, *other, false);
        }
    });
}

void Ball::RestoreIgnoredPairs() {
    // With no active world, no physics world or a collider already gone, there is nothing to
    // restore, and the list is simply cleared. Clearing it also makes a timer that still fires
    // find no entry.
    Engine::Physics::CapsuleCollider* mine = Collider.Get();
    Engine::Physics::World* physics =
        Engine::World::Active() ? Engine::Physics::Find(*Engine::World::Active()) : nullptr;
    for (const IgnoredPair& pair : ignoredPairs_) {
        Engine::Physics::Collider* other = pair.collider.Get();
        if (physics != nullptr && mine != nullptr && other != nullptr) {
            physics->SetPairIgnored(*mine, *other, false);
        }
    }
    ignoredPairs_.clear();
}

// Moves a held ball one step toward the given point and returns true once it has arrived. Without
// a holder, before kick-off or outside play it leaves the ball alone and returns false.
bool Ball::HolderBehave(const Vector3& position, const Engine::Quaternion& rotation, float deltaTime,
                        float speedMod) {
    MatchManager* manager = MatchManager::Current();
    const std::uint32_t flags = manager != nullptr ? manager->MatchFlags : 0;
    // These are equality tests, so a combined state such as Freeze | Special does not stop the
    // following. Without a manager the flags are 0 and the ball follows too.
    if (HolderPlayer == nullptr || IsExactly(flags, MatchStatus::WaitingForKickOff) ||
        IsExactly(flags, MatchStatus::NotPlaying)) {
        return false;
    }
    // With a follow speed of 2, a speedMod of 1 and steps of 0.02 s, progress grows by 0.04 per
    // call and reaches 1 after about 25 calls.
    followSpeedProgress = std::min(1.0f, followSpeedProgress + deltaTime * holdedBallFollowSpeed * speedMod);
    followSpeed = followSpeedCurve.Evaluate(followSpeedProgress);

    Engine::Physics::RigidBody* body = rigidbody.Get();
    if (body != nullptr) {
        body->SetVelocity(Vector3(0.0f));
    }
    // The blend factor is clamped so a curve above 1 cannot carry the ball past the holder's
    // point.
    const float t = Engine::Clamp01(followSpeed);
    Vector3 next = holdedPosition + (position - holdedPosition) * t;
    // The lines bound a held ball during play; in other states it may be placed outside them.
    if (manager != nullptr && HasFlag(flags, MatchStatus::Playing)) {
        next.x = Engine::Clamp(next.x, 0.0f, static_cast<float>(manager->fieldEndX));
        next.z = Engine::Clamp(next.z, 0.0f, static_cast<float>(manager->fieldEndY));
    }
    GetTransform().SetPositionAndRotation(next, rotation);
    return followSpeed >= 1.0f;
}

// Kicks ------------------------------------------------------------------------------------------

void Ball::Pass(Vector3 target, PlayerBase* hitter, float speedMod, bool ignoreOffside) {
    // Measured to the intended target, before the error shifts it, so the skill blend, launch
    // angle and power all come from the distance the player aimed for.
    const float d = Engine::Distance(Position(), target);
    // With a share of 0.25, a passing skill of 80 and a long-ball skill of 60, the blend is 20 +
    // 45 = 65.
    const float a = Settings().LongBallSkillPercentageAtDistance(d);
    // The long-ball share weighs the passing skill, so short passes lean on the long-ball skill.
    const float skill = hitter != nullptr ? a * static_cast<float>(hitter->ActualPassing) +
                                                (1.0f - a) * static_cast<float>(hitter->ActualLongBall)
                                          : 0.0f;
    ApplyError(target, skill);
    const Vector3 p = Position();
    // The arc is computed from the ground below the ball, whatever its height. PassHeight supplies
    // the launch angle in degrees.
    const Vector3 v = calcBallisticVelocityVector(Vector3(p.x, 0.0f, p.z), target, Settings().PassHeight(d));
    Engine::Log::Info("[Ball] Pass => {0} required salt velocity.", Engine::Magnitude(v));
    const Vector3 velocity = v * Settings().PassPowerDistanceCurve.Evaluate(d) * speedMod;
    const float power = Engine::Magnitude(velocity);
    // Checked before the event and the hit, so a rejected pass leaves holder, offsides and match
    // state untouched.
    if (!IsLaunchable(velocity)) {
        Engine::Log::Warning("[Ball] Pass ignored: its velocity {0} is not finite", velocity);
        return;
    }
    // A throw raises no pass event. For other passes it goes out before BallHit, so listeners
    // still see the state before the release.
    if (hitter == nullptr || !hitter->IsThrowHolder) {
        EventManager::Trigger(Events::PlayerPassEvent(hitter, power));
    }
    BallHit(hitter, velocity, ignoreOffside);
    if (MatchManager* manager = MatchManager::Current()) {
        manager->DelayBehaviourSelectionByReactionSkill();
    }
    Engine::Log::Info("[Ball] Pass => {0} magniute", power);
}

void Ball::Cross(Vector3 target, PlayerBase* playerBase, bool ignoreOffside) {
    const auto& crossSettings = Tuning::CurrentOrDefaults<EngineOptions::EngineOptions_CrossBallSettings>();
    ApplyError(target, LongBallRating(playerBase));
    // The cross point and distance are measured from the player, while the arc below starts at the
    // ball itself.
    const Vector3 from = playerBase != nullptr ? playerBase->Position() : Position();
    const Vector3 c = crossSettings.CrossPoint(from, target);
    const float h = Settings().CrossHeight(Engine::Distance(from, c));
    // Used as an angle in degrees. A CrossHeight of 40, a ball at 0.5 and a height removal of 0.3
    // give 40.2.
    const float angle = h + Position().y - Engine::Magnitude(HeightRemovalByHeight());
    const Vector3 v = calcBallisticVelocityVector(Position(), c, angle);
    if (!IsLaunchable(v)) {
        Engine::Log::Warning("[Ball] Cross ignored: its velocity {0} is not finite", v);
        return;
    }
    // Keeps the upward speed as computed here, before BallHit subtracts the height removal and
    // applies the minimum speed.
    crossHeight = v.y;
    BallHit(playerBase, v, ignoreOffside);
    MatchManager* manager = MatchManager::Current();
    if (manager != nullptr) {
        manager->DelayBehaviourSelectionByReactionSkill();
    }
    if (playerBase == nullptr || !playerBase->IsThrowHolder) {
        EventManager::Trigger(Events::PlayerCrossEvent(playerBase, Engine::Magnitude(v)));
    }
    // The aim point flattened to the ground, derived from the same start and cross point as the
    // flight.
    CrossTarget = crossSettings.TargetPointForDrag(from, c);
    CrossTarget.y = 0.0f;
    if (Engine::Object* indicator = crossIndicator.Get()) {
        // Kept a metre inside the lines, so a cross aimed beyond them still shows its marker.
        Vector3 mark(c.x, 0.0f, c.z);
        if (manager != nullptr) {
            // On a field whose x runs to 105, a cross aimed at 108 puts its marker at 104.
            mark.x = Engine::Clamp(c.x, CROSS_INDICATOR_MARGIN,
                                   static_cast<float>(manager->fieldEndX) - CROSS_INDICATOR_MARGIN);
            mark.z = Engine::Clamp(c.z, CROSS_INDICATOR_MARGIN,
                                   static_cast<float>(manager->fieldEndY) - CROSS_INDICATOR_MARGIN);
        }
        mark.y += CROSS_INDICATOR_LIFT;
        indicator->GetTransform().SetPosition(mark);
    }
    // Switched on after the marker has been moved, so the indicator does not appear at the spot of
    // the previous cross.
    SetIsOnCrossMode(true);
    // A game time two physics steps ahead: with a fixed step of 0.02 s, 0.04 s from now.
    crossCollisionCheck = Engine::Time::GameTime() + 2.0f * Engine::Time::FixedDeltaTime();
    Engine::Log::Info("[Ball] Cross => {0} magniute", Engine::Magnitude(v));
}

// The velocity is launched as the caller gives it: no aiming error is added here, although BallHit
// still applies the height removal and the minimum speed.
void Ball::Shoot(const Vector3& velocity, PlayerBase* hitter) {
    if (!IsLaunchable(velocity)) {
        Engine::Log::Warning("[Ball] Shot ignored: its velocity {0} is not finite", velocity);
        return;
    }
    Engine::Log::Info("[Ball] Shoot");
    EventManager::Trigger(Events::PlayerShootEvent(hitter, Engine::Magnitude(velocity)));
    BallHit(hitter, velocity, false);
}

bool Ball::IsLaunchable(const Vector3& velocity) {
    // Finite components are not enough, because their squares can overflow: 1e20 squared is 1e40,
    // beyond the largest float of about 3.4e38, and the length becomes infinite.
    return Engine::IsFinite(velocity) && Engine::IsFinite(Engine::Magnitude(velocity));
}

// The common end of the kicks. It returns false, with nothing changed, for a velocity that is not
// finite, and true once the launch has gone through, even without a rigid body.
bool Ball::BallHit(PlayerBase* hitter, Vector3 velocity, bool ignoreOffside) {
    if (!IsLaunchable(velocity)) {
        Engine::Log::Warning("[Ball] Launch ignored: its velocity {0} is not finite", velocity);
        return false;
    }
    velocity -= HeightRemovalByHeight();
    // Offsides are settled while HolderPlayer and LastHolder still describe the moment of the
    // kick; Release overwrites both.
    AssignOffsides(hitter, ignoreOffside);
    // Release makes the body dynamic again, so it has to come before the velocity is applied.
    Release();
    Engine::Physics::RigidBody* body = rigidbody.Get();
    if (body != nullptr) {
        body->SetVelocity(Vector3(0.0f));
    }
    // Comes after the height removal, so the minimum holds for the speed the ball really leaves
    // with.
    ClampVelocity(velocity);
    Engine::Log::Info("[Ball] Velocity => {0}", velocity);
    if (body != nullptr) {
        // Spin in proportion to the speed, in rad/s; it changes only how the ball bounces.
        body->SetAngularVelocity(velocity);
        body->ChangeVelocity(velocity);
    }
    if (OnBallHit) {
        OnBallHit(hitter != nullptr ? hitter->team : nullptr);
    }
    return true;
}

// Launch formulas ------------------------------------------------------------------------------

void Ball::ApplyError(Vector3& target, float skill) const {
    // Turns the line from ball to target by a random error and keeps its length, so the target
    // swings around the ball. The −1 means no upper limit on the angle. A target at the ball's own
    // position has no direction and ends up exactly there.
    const Vector3 p = Position();
    const Vector3 to = target - p;
    const float r = Engine::Magnitude(to);
    const Vector3 dir = r > SAME_POINT_DISTANCE ? to / r : Vector3(0.0f);
    const Vector3 erred = ApplyDirectionError(dir, skill, -1.0f);
    target = p + r * erred;
}

Vector3 Ball::ApplyDirectionError(const Vector3& targetDir, float skill, float maxErrorAngle) {
    // The length of targetDir matters as well as its direction: it selects the point on the
    // velocity error curve. ApplyError passes a unit vector and so reads that curve at 1.
    return Engine::Rotate(GetDirectionError(Engine::Magnitude(targetDir), skill, maxErrorAngle), targetDir);
}

Engine::Quaternion Ball::GetDirectionError(float velocityMagnitude, float skill, float maxAngleError) {
    const auto& engine = Settings();
    if (!engine.IsDirectionErrorEnabled) {
        return Engine::IDENTITY_ROTATION;
    }
    const float e = engine.DirectionErrorModByVelocityCurve.Evaluate(velocityMagnitude) *
                    engine.DirectionErrorSkillModCurve.Evaluate(skill / 100.0f);
    // The angle lies between a quarter of e and e. Curve values of 4 and 0.5 give e = 2, so
    // between 0.5 and 2 degrees; the lower bound keeps an error present while e is above zero.
    float angle = Engine::Random::Range(e * 0.25f, e);
    if (maxAngleError > 0.0f && maxAngleError < angle) {
        angle = maxAngleError;
    }
    const int r1 = Engine::Random::Range(0, 10);
    const int r2 = Engine::Random::Range(0, 10);
    // The same angle is used on both axes, with its sign chosen separately for each: r2 for the
    // first, r1 for the second.
    return Engine::Euler(r2 > 4 ? -angle : angle, r1 > 4 ? -angle : angle, 0.0f);
}

// Gives the velocity that leaves source at the given angle, in degrees, toward target under the
// world's gravity. For 20 m on level ground at 45 degrees with gravity 9.81, the tangent and sin2
// are 1 and the speed is √(20 × 9.81), about 14 m/s.
Vector3 Ball::calcBallisticVelocityVector(const Vector3& source, const Vector3& target, float angle) {
    const double theta = static_cast<double>(angle) * Engine::PI / 180.0;
    const float t = static_cast<float>(std::tan(theta));
    const float dx = target.x - source.x;
    const float dz = target.z - source.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // Rising d × tan(angle) over the horizontal distance d tilts the direction to the launch
    // angle.
    const float e = d * t;
    const Vector3 direction = Engine::Normalized(Vector3(dx, e, dz));
    const float g = Engine::Magnitude(Engine::Physics::Active().Gravity());
    const float sin2 = static_cast<float>(std::sin(2.0 * theta));
    // An angle of 0 divides by zero, and a target far enough below the source makes the root
    // negative. The result is then not finite, which is why the callers test it with IsLaunchable.
    const float speed = std::sqrt((d + (target.y - source.y) * 0.5f / t) * g / sin2);
    return direction * speed;
}

Vector3 Ball::HeightRemovalByHeight() const {
    // Looked up by the ball's current height and purely vertical, so subtracting it in BallHit
    // changes the climb and leaves the horizontal direction alone.
    return Vector3(0.0f, Settings().ShootHeightByBallHeightCurve.Evaluate(Position().y), 0.0f);
}

void Ball::ClampVelocity(Vector3& velocity) {
    const float minimum = Settings().Ball_MinHitVelocity;
    const float m = Engine::Magnitude(velocity);
    // With a minimum of 5, a velocity of (0, 0, 2) becomes (0, 0, 5). A zero velocity has no
    // direction to stretch and stays zero.
    if (m > 0.0f && m < minimum) {
        velocity = velocity / m * minimum;
    }
}

void Ball::AssignOffsides(PlayerBase* hitter, bool ignoreOffside) {
    MatchManager* manager = MatchManager::Current();
    if (manager == nullptr) {
        return;
    }
    // A hitter without a team leaves the recorded offsides as they were.
    if (ignoreOffside) {
        manager->ResetOffsides();
    } else if (hitter != nullptr && hitter->team != nullptr) {
        manager->AssignOffsides(*hitter->team, hitter);
    }
    // Any launch puts the match into play. The assignment replaces the whole mask, so Freeze or
    // Special bits do not survive it.
    manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::Playing);
}

void Ball::ResetBall(const Vector3& target) {
    Engine::Log::Info("Ball Reset ()");
    // Released first, so that the old holder does not stay behind as the last holder.
    Release();
    // The target's own height is ignored; the ball rests at RESET_HEIGHT.
    const Vector3 spot(target.x, RESET_HEIGHT, target.z);
    if (Engine::Physics::RigidBody* body = rigidbody.Get()) {
        body->SetVelocity(Vector3(0.0f));
        body->SetAngularVelocity(Vector3(0.0f));
        body->MoveKinematic(spot, GetTransform().Rotation());
    }
    // The transform is set as well, so Position() returns the new spot at once and also when there
    // is no rigid body.
    GetTransform().SetPosition(spot);
    // Release has just written the old holder into LastHolder, so this has to come after it.
    LastHolder = nullptr;
    LastTouchedPlayer = nullptr;
}

// Visual upkeep ----------------------------------------------------------------------------------

void Ball::OnLateUpdate() {
    Engine::ShaderGlobals& globals = Engine::Graphics::Globals();
    const float deltaTime = Engine::Time::DeltaTime();
    float f = globals.GetFloat(NETS_FACTOR_SHADER_VARIABLE);
    const float goal = isOnGoal ? 1.0f : 0.0f;
    // Eases the net factor toward 1 after a goal and back toward 0 otherwise, each at its own
    // speed. The clamp keeps a long frame from overshooting. The current value lives in the shader
    // global itself.
    f +=
        (goal - f) * Engine::Clamp01(deltaTime * (isOnGoal ? NETS_FACTOR_SPEED : NETS_FACTOR_DISABLED_SPEED));
    globals.SetFloat(NETS_FACTOR_SHADER_VARIABLE, f);

    Vector3 p = Position();
    globals.SetVector(BALL_POSITION_SHADER_VARIABLE, Engine::Vector4(p.x, p.y, p.z, 0.0f));

    const Vector3 bounded(Engine::Clamp(p.x, -MAX_WORLD_POW, MAX_WORLD_POW),
                          Engine::Clamp(p.y, -MAX_WORLD_POW, MAX_WORLD_POW),
                          Engine::Clamp(p.z, -MAX_WORLD_POW, MAX_WORLD_POW));
    if (bounded != p) {
        SetPosition(bounded);
        p = bounded;
    }
    // A held ball is kinematic and placed by HolderBehave, so the speed limit concerns a free one.
    // The limit works per axis, so it can also bend the direction.
    if (Engine::Physics::RigidBody* body = rigidbody.Get(); body != nullptr && !body->IsKinematic()) {
        const Vector3 v = body->Velocity();
        const Vector3 boundedV(Engine::Clamp(v.x, -MAX_VELOCTIY_POW, MAX_VELOCTIY_POW),
                               Engine::Clamp(v.y, -MAX_VELOCTIY_POW, MAX_VELOCTIY_POW),
                               Engine::Clamp(v.z, -MAX_VELOCTIY_POW, MAX_VELOCTIY_POW));
        if (boundedV != v) {
            body->SetVelocity(boundedV);
        }
    }

    if (Engine::Object* shadow = ballShadow.Get()) {
        shadow->GetTransform().SetPosition(Vector3(p.x, SHADOW_HEIGHT, p.z));
        // The shadow shrinks and fades as the ball rises: at height 0.5 scale and alpha are both
        // 0.7, and at 1.5 they stop at their floors of 0.3 and 0.2. On the ground the scale is 1.2
        // while alpha is capped at 1.
        const float k = 1.2f - p.y;
        const float scale = Engine::Clamp(k, 0.3f, 1.2f);
        shadow->GetTransform().SetLocalScale(Vector3(scale));
        if (shadowMaterial) {
            Engine::Color color = shadowMaterial->MainColor();
            color.a = Engine::Clamp(k, 0.2f, 1.0f);
            shadowMaterial->SetMainColor(color);
        }
    }
}

} // namespace Halvex::MatchEngine::Balls
