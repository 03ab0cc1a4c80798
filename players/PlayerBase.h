#pragma once
/// One footballer or referee on the pitch: a plain object owned by its side, with one body in
/// the scene (an IPlayerController), one match card and an ordered list of behaviours.
///
/// Each tick the side stores the tick's context in the record all his behaviours read, runs the player's upkeep
/// (`Behave`) and then, when the player may act, the selection loop (`ProcessBehaviours`),
/// which picks the behaviour that acts. `NextBehaviour` holds the selection state:
///   0           free: the whole list is scanned every tick;
///   t in future the behaviour that won the scan keeps the player until t;
///   t in past   the hold is over: the active behaviour is dropped and the list scanned;
///   −1          sticky: the behaviour activated by name acts until it answers false.
/// Others write it too: the ball and the match manager when the ball is taken or played, and
/// the side when one of its players kicks.

#include "engine/core/Handle.h"
#include "engine/core/InlineVector.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "framework/data/AILevel.h"
#include "framework/data/TeamFormation.h"
#include "framework/matchutilities/LimitedCollection.h"
#include "match/ThroughtPassPoint.h"
#include "players/Acts.h"
#include "players/BallHitAnimationEvent.h"
#include "players/InputMemo.h"
#include "players/PassType.h"
#include "players/PlayerAnimatorVariable.h"
#include "players/TickContext.h"
#include "players/behaviours/BehaviourContext.h"
#include "players/playercontroller/IPlayerController.h"
#include "players/playercontroller/MovementType.h"
#include "players/roles/BehaviourEntry.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Material;
class Component;
namespace Physics {
struct Collision;
}
} // namespace Engine

namespace Halvex::MatchEngine {
class GameTeam;
class GoalNet;
class MatchPlayer;
namespace EngineOptions {
struct ThroughtPassOption;
}
namespace Balls {
class Ball;
}
} // namespace Halvex::MatchEngine

namespace Halvex::MatchEngine::Players {

namespace Behaviours {
class BaseBehaviour;
}

class PlayerBase {
public:
    static constexpr float AVOIDANCE_MIN_ANGLE = -50.0f;
    static constexpr float AVOIDANCE_MAX_ANGLE = 50.0f;
    /// Seconds a behaviour that wins the scan keeps the player.
    static constexpr float BEHAVIOUR_CHANGE_OFFSET_AS_SECONDS = 0.2f;
    /// Metres from the ball beyond which a resting walk rests FAR_REST_TICKS ticks in a row.
    static constexpr float FAR_FROM_PLAY = 30.0f;
    static constexpr int FAR_REST_TICKS = 2;
    static constexpr float STRUGGLE_TIME = 1.5f;
    static constexpr float BALL_CONTROL_FAIL_DISABLING_TIME = 0.4f;
    static constexpr int MAX_THROWIN_DISTANCE = 15;
    static constexpr float TACKLING_DISTANCE = 2.0f;
    static constexpr float TACKLING_RESPONSE_TIME = 0.25f;
    static constexpr float TACKLING_RECOVERY_TIME_FOR_TACKLER = 1.2f;
    static constexpr float TACKLING_RECOVERY_TIME_FOR_TACKLED = 2.25f;
    /// Slots of the pass-point search's scratch buffer.
    static constexpr int PASS_POINT_COUNT = 15;
    /// Opponents remembered as this player's markers.
    static constexpr int MARKER_CAPACITY = 5;

    /// A player of no side, without card or body: for code that only needs the flags and a
    /// position (the match driver's and the ball's own tests).
    PlayerBase();
    /// A player of `gameTeam` (none for the officials) with his card: instantiates the body template named by
    /// "Singletons/PlayerBodyTemplate" at the origin, binds the body to this player with
    /// `kitMaterial` (may be empty) and switches its physics off until the kick-off placement.
    /// Without a template the player has no body (an error says so).
    PlayerBase(GameTeam* gameTeam, std::shared_ptr<MatchPlayer> matchPlayer,
               std::shared_ptr<Engine::Material> kitMaterial);
    virtual ~PlayerBase();
    PlayerBase(const PlayerBase&) = delete;
    PlayerBase& operator=(const PlayerBase&) = delete;

    /// A flag whose every write also shows or hides the body's offside marker.
    class OffsideFlag {
    public:
        explicit OffsideFlag(PlayerBase& owner) : owner_(owner) {}
        OffsideFlag(const OffsideFlag&) = delete;
        OffsideFlag& operator=(bool value);
        OffsideFlag& operator=(const OffsideFlag& other) { return *this = static_cast<bool>(other); }
        operator bool() const { return value_; }

    private:
        PlayerBase& owner_;
        bool value_ = false;
    };

    // Side, card and body ----------------------------------------------------------------------
    /// The body's scene object; empty without a body or once it is gone.
    Engine::Ref<Engine::Object> body;
    /// The side this player plays for (none for referees).
    GameTeam* team = nullptr;
    /// The match card; none for a player made without one.
    std::shared_ptr<MatchPlayer> matchPlayer;
    /// The body, or null without one (valid for the current call).
    PlayerController::IPlayerController* PlayerController() const { return controller_.Get(); }

    // Flags read by the match driver and the ball ------------------------------------------------
    /// The card's position is the keeper's (set from the card).
    bool IsGK = false;
    /// A goalkeeper holding the ball in his hands: nobody may take it.
    bool IsGKUntouchable = false;
    /// The live offside flag, refreshed every tick.
    bool IsInOffside = false;
    /// Set when a pass or shot leaves the foot while this player stands offside.
    OffsideFlag CaughtInOffside{*this};
    /// This player takes the current throw-in, goal kick or corner.
    bool IsThrowHolder = false;
    bool IsGoalKickHolder = false;
    bool IsCornerHolder = false;
    /// The selection state (see the top of this file).
    float NextBehaviour = 0.0f;
    /// The card's reaction, passing and long-ball ratings (0..100; copied from the card).
    int ActualReaction = 0;
    int ActualPassing = 0;
    int ActualLongBall = 0;
    /// The locomotion blend last given to the body (Horizontal, Vertical).
    float animatorHorizontal = 0.0f;
    float animatorVertical = 0.0f;

    // Player state ------------------------------------------------------------------------------
    bool IsHoldingBall = false;
    /// Game time at which this player took the ball.
    float ballHoldTime = 0.0f;
    /// Offset added to the formation spot, re-rolled every few seconds while not holding the ball.
    Engine::Vector3 PositioningMistake{0.0f};
    float nextPositionMistakeCalculation = 0.0f;
    /// Set by the run behind the defence; stops the player turning to the ball.
    bool IsRunningBehindTheDefenseLine = false;
    /// The user controls this player this tick.
    bool isInputControlled = false;
    /// 0 at the own goal line, 1 at the opponents'.
    float PlayerFieldProgress = 0.0f;
    /// +1 or −1: the attack direction along x.
    float toGoalXDirection = 0.0f;
    /// Position of the goal this player attacks.
    Engine::Vector3 TargetGoalNet{0.0f};
    /// The kick waiting for its animation's contact frame; None when no kick is pending.
    BallHitAnimationEvent ballHitAnimationEvent = BallHitAnimationEvent::None;
    Engine::Vector3 runForwardBehaviourFinalPosition{0.0f};
    /// The pending kick: the target point of a pass or cross, or the velocity of a shot, and
    /// the pass speed factor.
    Engine::Vector3 targetBallHitVector{0.0f};
    float targetBallHitSpeed = 0.0f;
    PlayerAnimatorVariable latestHitAnim = PlayerAnimatorVariable::Horizontal;
    /// Animations that block a spin.
    std::vector<std::string> spinBlockers{"Spin"};
    /// Other players of the match (plain objects owned by the sides).
    PlayerBase* PassingTarget = nullptr;
    PlayerBase* MarkingTarget = nullptr;
    /// Teammates sent chasing unconditionally once this player's pending kick leaves the foot
    /// (a corner's attackers); emptied with the kick. At most the side's other players.
    std::vector<PlayerBase*> chasersAfterKick = Engine::Reserved<PlayerBase*>(Data::TeamFormation::PLAYER_COUNT);
    /// The marker who would catch this carrier first; cleared at the end of every upkeep.
    PlayerBase* chaserTarget = nullptr;
    /// This player's last chase distance (the chaser election's measure) and what it was
    /// worked out from: his place, velocity, body, the ball's prediction and the tuning. The
    /// elections of a frame ask for it again and again while neither he nor the ball moved.
    static constexpr std::size_t CHASE_MEMO_WORDS = 3 + 3 + 1 + 1 + 19 + 2;
    using ChaseMemoKey = InputMemo<CHASE_MEMO_WORDS>::Key;
    mutable InputMemo<CHASE_MEMO_WORDS> chaseDistanceMemo;
    /// Opponents marking this player, newest first (filled by the side's marking update).
    Utilities::LimitedCollection<PlayerBase*> Markers{MARKER_CAPACITY};
    /// Scratch buffer of the pass-point search.
    std::array<ThroughtPassPoint, PASS_POINT_COUNT> passPoints{};
    Enums::Acts CurrentAct = Enums::Acts::Nothing;
    /// The behaviour that acts, or none. One of `Behaviours()`.
    Behaviours::BaseBehaviour* ActiveBehaviour = nullptr;
    /// Chance in percent, per computer level, that a tick's selection is skipped.
    std::map<Data::AILevel, float> difficultySkipRate{
        {Data::AILevel::Amateur, 80.0f},      {Data::AILevel::SemiPro, 45.0f},
        {Data::AILevel::Professional, 25.0f}, {Data::AILevel::WorldClass, 5.0f},
        {Data::AILevel::Legendary, 0.0f},
    };

    // Readings of the body -----------------------------------------------------------------------
    /// World position of the body; the origin without one. Read from the body's own transform
    /// (the place its controller reports): asked a few million times a match.
    Engine::Vector3 Position() const {
        const Engine::Object* b = body.Get();
        return b != nullptr ? b->GetTransform().Position() : Engine::Vector3(0.0f);
    }
    Engine::Quaternion Rotation() const;
    /// The body's movement direction; zero without a body.
    Engine::Vector3 Direction() const;
    float MoveSpeed() const;
    float TargetMoveSpeed() const;
    /// Direction × MoveSpeed (m/s). A player without a body controller reads the rigid body's
    /// velocity of his body object instead (zero without one).
    Engine::Vector3 Velocity() const;
    /// (toGoalXDirection, 0, 0).
    Engine::Vector3 GoalDirection() const { return Engine::Vector3(toGoalXDirection, 0.0f, 0.0f); }
    /// False without a body.
    bool IsPhysicsEnabled() const;
    void SetPosition(const Engine::Vector3& p);

    // Behaviours ---------------------------------------------------------------------------------
    /// The combined list: the base list followed by the role's private list, built on the first
    /// read and kept for the match. The keeper replaces it with his own.
    virtual const std::vector<Behaviours::BaseBehaviour*>& Behaviours();
    /// Stores the tick's context in the record every behaviour of the list reads (binding the
    /// list to it the first time it is seen).
    void ShareTick(const TickContext& tick);
    /// That record. Written once a tick, by ShareTick (or a behaviour's SetBehaviour).
    Behaviours::BehaviourContext& SharedTick() { return sharedTick_; }
    const Behaviours::BehaviourContext& SharedTick() const { return sharedTick_; }
    /// The per-tick upkeep: offside flag, positioning mistake, target goal and attack
    /// direction, field progress, the body's ball carrying and head aim.
    virtual void Behave(const TickContext& tick);
    /// The selection loop for a tick at game time `time`.
    void ProcessBehaviours(float time);
    /// Makes the first behaviour of that class name the active one, sticky (acting every tick
    /// until it answers false). An unknown name changes nothing.
    void ActivateBehaviour(std::string_view behaviourName);
    /// No behaviour forced or active; the next tick scans the whole list.
    void ResetBehaviours();

    // Ball ---------------------------------------------------------------------------------------
    /// First-touch control: whether this player takes the ball that touched his body.
    /// `touchHeight` is the ball's height (m), `impulse` its horizontal speed (m/s). A failed
    /// touch (or one by the holder himself) locks the player out for a moment.
    virtual bool OnBallTouch(float touchHeight, float impulse, Balls::Ball& ball);
    /// Called by the ball when this player takes it: he holds it and decides afresh on his next
    /// tick (nothing forced or active, selection free).
    virtual void OnBallHold();
    /// Called by the ball when this player loses it.
    virtual void OnBallRelease();
    /// Unless holding the ball or running behind the defence, turns toward the ball.
    virtual void FocusToBall(float deltaTime, Balls::Ball& ball);

    // Kicks, duels and tackles --------------------------------------------------------------------
    /// Seconds a started kick waits for its contact frame before it is given up.
    static constexpr float KICK_CONTACT_TIMEOUT = 2.0f;

    /// First phase of a shot with launch `targetVelocity` (m/s): starts the kick animation; the
    /// ball leaves at its contact frame. False (nothing changed) without the ball or when the
    /// animation cannot start.
    bool Shoot(const Engine::Vector3& targetVelocity);
    /// First phase of a pass toward `targetPoint` with speed factor `speedMod`.
    bool Pass(const Engine::Vector3& targetPoint, float speedMod);
    /// First phase of a cross (a keeper's kick from the hands when he holds the ball in them).
    bool Cross(const Engine::Vector3& targetPoint);
    /// Turns toward the point and passes with speed factor 1 once facing; whether facing.
    bool PassToTarget(float deltaTime, const Engine::Vector3& targetPosition);
    /// Starts the kick animation `request` for a ball sent along `velocity`; headers, volleys
    /// and ground headers lock the player out for a moment, the longer the less agile he is.
    bool PlayBallHitAnimation(const Engine::Vector3& velocity, PlayerAnimatorVariable request,
                              bool disableVolley);
    /// Second phase, at the kick animation's contact frame: the pending kick leaves the foot.
    virtual void BallHitEvent();
    /// Pass speed factor of this player (from his acceleration and top speed).
    float SpeedModForPassing() const;
    /// A physics contact of this player's body: the shoulder duel when he holds the ball.
    void OnBodyCollision(const Engine::Physics::Collision& collision);
    /// Loses balance: drops the pending kick and the ball, and is locked out for a while.
    void Struggle();
    /// Slide tackle on whoever holds `ball`, resolved after the response time.
    void Tackle(Balls::Ball& ball);
    /// Switches the body's physics off for `seconds` (real time at the normal time scale) and
    /// back on; not awaited. A body gone meanwhile is left alone.
    void DisablePlayerForAWhile(float seconds);
    /// The real-time milliseconds a lock-out of `seconds` lasts at `timeScale`: the normal time
    /// scale stands in for a paused (0) or invalid one, and the result is finite and >= 0.
    static int LockOutMilliseconds(float seconds, float timeScale);
    /// Game time at which the pending kick started.
    float kickStartedAt = 0.0f;

    // Movement (forwarded to the body; nothing happens without one) ------------------------------
    bool MoveTo(float deltaTime, const Engine::Vector3& to, bool faceTowards,
                PlayerController::MovementType movementType);
    bool LookTo(float deltaTime, const Engine::Vector3& to);
    void Stop(float deltaTime);
    void ProcessMovement(float time, float deltaTime);
    /// Stops the body at once and the locomotion blend with it.
    void InstantStop();
    /// Stops the movement animation (both locomotion floats to 0).
    void StopMovementAnimation();

    // Positioning --------------------------------------------------------------------------------
    /// Whether `position` is strictly nearer the target goal's line than the offside line, and
    /// the x one metre back from the line toward the pitch.
    static std::pair<bool, float> IsPositionOffside(const Engine::Vector3& position,
                                                    const GoalNet& targetGoalNet, float offsideLine);
    /// The first half of that answer from x values alone (the goal's and the line's), for a
    /// caller that has the goal's place already and needs no corrected x.
    static bool IsBeyondOffsideLine(float x, float targetGoalX, float offsideLine);
    /// Finishes a formation spot `tacticSpot` (the tactics' spot for this player): tested one
    /// metre further forward, an offside spot goes back to one metre behind the line; then the
    /// positioning mistake is added and x and z are clamped to the pitch (y is not).
    Engine::Vector3 CorrectFieldPosition(const Engine::Vector3& tacticSpot, int fieldEndX, int fieldEndY,
                                         float offsideLine, const GoalNet& targetGoalNet) const;
    /// The formation spot of this player: his side's tactic spot for his card's position, the
    /// side's preset and ball progress and `teamBehaviour`, pulled toward `markingTarget` (may
    /// be null) and finished by `CorrectFieldPosition`. `teammateHasTheBall` is not read. A side
    /// without its tactic asset finishes the player's own position instead (one error line).
    /// The keeper answers his fixed spot.
    virtual Engine::Vector3 GetFieldPosition(bool teammateHasTheBall, Tactics::TeamBehaviour teamBehaviour,
                                             int fieldEndX, int fieldEndY, const Engine::Vector3& ballPosition,
                                             const PlayerBase* markingTarget, float offsideLine,
                                             const GoalNet& goalNet, const GoalNet& targetGoalNet);
    /// Every few seconds (by the settings), a new random offset scaled by the settings, the
    /// smaller the better the card's positioning.
    void RandomizePositioningMistake(float time);

    // Reach and chase ------------------------------------------------------------------------------
    /// Where `source` can meet `targetPlayer`, running at his position, direction and speed.
    static Engine::Vector3 Predicter(const PlayerBase& source, const PlayerBase& targetPlayer);
    /// Where `source` can meet a target at `target` moving at `targetVelocity` (m/s): the target
    /// led along its velocity, the more the farther and the more sideways it runs. A standing
    /// target is its own meeting point.
    static Engine::Vector3 Predicter(const PlayerBase& source, const Engine::Vector3& target,
                                     const Engine::Vector3& targetVelocity);
    /// |D|^Angle_Distance_Power × |v| × a: D from the target to the source, a the unsigned angle
    /// (degrees) between D and the target's velocity. Not an angle but the lead's raw size.
    static float AngleBetweenPlayer(const PlayerBase& source, const Engine::Vector3& targetPosition,
                                    const Engine::Vector3& targetVelocity);
    /// The lead (m) for a raw size `angle`, scaled by the source's field progress.
    static float AngleDifferenceMod(float angle, const PlayerBase& source);
    /// Up to `howManyPlayersToPick` of `players` (null entries skipped) who reach `target`
    /// soonest, soonest first, ties in input order. Only players with physics on, not caught
    /// offside when `considerOffside`, and nearer their meeting point than the settings' cut-off
    /// for `ballProgress`. A player with no speed never reaches anyone and sorts last.
    static std::vector<PlayerBase*> BestOptionsToTargetPlayer(const PlayerBase& target,
                                                              std::span<PlayerBase* const> players,
                                                              float ballProgress, int howManyPlayersToPick,
                                                              bool considerOffside);
    /// The same into `picked` (cleared first), for callers that keep its storage.
    static void BestOptionsToTargetPlayer(const PlayerBase& target, std::span<PlayerBase* const> players,
                                          float ballProgress, int howManyPlayersToPick, bool considerOffside,
                                          std::vector<PlayerBase*>& picked);
    /// The candidates of BestOptionsToTargetPlayer read once (who may run, where each stands,
    /// his lead's progress scale and his pace), for weighing the same players against several
    /// targets (the marking update). Valid while none of them moves or changes.
    class Chasers {
    public:
        Chasers(std::span<PlayerBase* const> players, bool considerOffside);
        Chasers(const Chasers&) = delete;
        Chasers& operator=(const Chasers&) = delete;
        /// The players kept (physics on, not caught offside when that counts), in input order.
        std::span<PlayerBase* const> Kept() const { return kept_; }
        /// BestOptionsToTargetPlayer over the kept players.
        void BestTo(const PlayerBase& target, float ballProgress, int howManyPlayersToPick,
                    std::vector<PlayerBase*>& picked) const;

    private:
        struct Entry {
            Engine::Vector3 at;
            float leadScale;
            float pace;
            bool isGK;
        };
        Engine::InlineVector<PlayerBase*, 2 * Data::TeamFormation::PLAYER_COUNT> kept_;
        Engine::InlineVector<Entry, 2 * Data::TeamFormation::PLAYER_COUNT> entries_;
    };
    /// Whether the marker `player` reaches this carrier in less than `carefulness` seconds, and
    /// his reach time (s).
    std::pair<bool, float> CanChaseMe(const PlayerBase& player, float carefulness) const;
    /// Whether any of the markers with physics on reaches this carrier in less than
    /// `carefulness` seconds; `chaserTarget` becomes the soonest of them (none without markers).
    bool CanMyMarkersChaseMe(float carefulness);
    /// Bends the move target `targetPosition` away from `targets` nearer than
    /// `avoidanceDistance` (m; keepers, physics-off bodies and null entries are ignored): with
    /// any in range the target becomes a 2 m step turned at most 50° from the straight way.
    void AvoidMarkers(std::span<PlayerBase* const> targets, Engine::Vector3& targetPosition,
                      float avoidanceDistance);
    /// Metres of the step an avoided target is moved to.
    static constexpr float AVOIDANCE_STEP = 2.0f;

    // Pass search --------------------------------------------------------------------------------
    /// A chosen pass: its kind, the option row it came from, the receiver, where the ball is
    /// aimed and the pass power. The empty record (no option name) means no pass.
    struct PassTarget {
        PassTarget() = default;
        PassTarget(PassType passType, std::string optionName, const Engine::Vector3& position,
                   PlayerBase* actualTarget, float passPower)
            : passType(passType), optionName(std::move(optionName)), actualTarget(actualTarget),
              position(position), passPower(passPower) {}

        PassType passType = PassType::ShortPass;
        std::string optionName;
        /// The receiver (owned by his side).
        PlayerBase* actualTarget = nullptr;
        Engine::Vector3 position{0.0f};
        float passPower = 0.0f;

        bool IsValid() const { return !optionName.empty(); }
    };
    /// One candidate point for one receiver, copied out of the scratch slots (so it stays valid
    /// after the next search). The kinds view the option's own list in the match settings.
    struct PassPosition {
        std::string optionName;
        PlayerBase* receiver = nullptr;
        Engine::Vector3 position{0.0f};
        int priority = 0;
        bool enableUserInput = false;
        std::span<const PassType> passTypes;
        Engine::Color debugColor;
    };
    /// A candidate that survived the opponents, as a short or a long pass, with its score.
    struct ScoredPassTarget {
        PassType passType = PassType::ShortPass;
        std::string optionName;
        Engine::Vector3 position{0.0f};
        int priority = 0;
        PlayerBase* receiver = nullptr;
        float score = 0.0f;
    };

    /// The candidate points of the enabled pass options for `targetPlayer`, from where he will be
    /// in a moment, in option order, inside the pitch. None (with an error line) when more
    /// options are enabled than the scratch slots can take.
    std::optional<std::vector<PassPosition>> FindPassPositions(PlayerBase& targetPlayer);
    /// Every open pass to `possibleTeammates` (null entries skipped), scored, best first (equal
    /// scores keep short before long, then teammate and option order); empty when there is none.
    /// `targetGoalNetPosition` is carried along, not scored.
    std::vector<ScoredPassTarget> AvailablePassTargets(std::span<PlayerBase* const> possibleTeammates,
                                                       const Engine::Vector3& targetGoalNetPosition);
    /// The best of `AvailablePassTargets` with its pass power; the empty record when there is none.
    PassTarget BestPassTarget(std::span<PlayerBase* const> possibleTeammates,
                              const Engine::Vector3& targetGoalNetPosition);
    /// The best pass to `teammates` other than this player; unless `ignoreChecks`, only to those
    /// for whom `DoesItMakeSenseToFindThisTeammate` holds.
    PassTarget FindPassTarget(std::span<PlayerBase* const> teammates,
                              const Engine::Vector3& targetGoalNetPosition, bool ignoreChecks);
    /// Whether a short (ground) and a long (lofted) pass to `target` for `actualTarget` get past
    /// `colliders` (null entries skipped); a kind `passTypes` does not list is never open.
    std::pair<bool, bool> CanSeeTarget(std::span<const PassType> passTypes, const PlayerBase& actualTarget,
                                       const Engine::Vector3& target,
                                       std::span<PlayerBase* const> colliders) const;
    /// Where this player will be after `velocityMod` seconds at his current velocity.
    Engine::Vector3 PredictPositionWithVelocityMod(float velocityMod) const;
    /// margin <= x <= field x − margin and margin <= z <= field y − margin.
    bool BoundCheck(float fieldBoundCheck, const Engine::Vector3& position,
                    const Engine::Vector2& fieldSize) const;
    /// The distance of `position` from this player's own goal line along the attack (m).
    float XPower(float sizeOfFieldX, const Engine::Vector3& position) const;
    /// The teammate is level with or ahead of this player along the attack, or less than the
    /// settings' backward distance behind.
    bool DoesItMakeSenseToFindThisTeammate(const PlayerBase& teammate) const;
    /// `target` is at least `threshold` m ahead of this player along the attack.
    bool IsFrontOfMe(const Engine::Vector3& target, float threshold) const;
    /// Whether this player is in a keeper's dive right now; only a keeper ever dives (his class
    /// answers from his shield behaviour). A diving keeper is offered no pass.
    virtual bool IsOnJump() const { return false; }

    /// Destroys the body's scene object.
    void Dispose();

    /// The entries of the base list every field player carries before his role's list.
    static std::span<const BehaviourEntry> BaseBehaviourEntries();

protected:
    /// Marks the constructor of a player who plays by a list wholly his own (the keeper): the
    /// shared base list is not built for him.
    struct WithoutBaseList {};
    PlayerBase(GameTeam* gameTeam, std::shared_ptr<MatchPlayer> matchPlayer,
               std::shared_ptr<Engine::Material> kitMaterial, WithoutBaseList);

    /// The role's own behaviours, built afresh on every read (the combined list reads it once).
    virtual std::vector<std::unique_ptr<Behaviours::BaseBehaviour>> PrivateBehaviours();

private:
    /// FindPassPositions into `out` (appended); false where it gives none.
    bool CollectPassPositions(PlayerBase& targetPlayer, std::vector<PassPosition>& out);
    /// AvailablePassTargets into `entries` (cleared first).
    void CollectPassTargets(std::span<PlayerBase* const> possibleTeammates, std::vector<ScoredPassTarget>& entries);

    /// The base list every field player carries, in priority order.
    static std::vector<std::unique_ptr<Behaviours::BaseBehaviour>> CreateBaseBehaviours();
    void CreateBody(std::shared_ptr<Engine::Material> kitMaterial);
    /// Runs `callback` after `seconds` of unscaled time on a tween timer of the match manager,
    /// or of this player's body without one.
    void AfterRealSeconds(float seconds, std::function<void()> callback);
    void ResolveTackle();
    void DropStaleKick(float time);
    bool DebuggerEnabled() const;
    float SkipRate() const;
    /// The active behaviour may rest this tick: it may (MayRest), no selection is due, none is
    /// forced, and the player neither holds the ball nor is the user's.
    bool MayRestThisTick(float time);
    /// How many ticks in a row a walk may rest: one, or FAR_REST_TICKS while he stands farther
    /// than FAR_FROM_PLAY from the ball (on the ground).
    int RestTicks() const;
    /// The selection loop itself: a forced behaviour, the active one, or a fresh scan.
    void SelectAndAct(float time);
    /// Whether any behaviour of Behaviours() claims the player (ForceBehaviour); the claims of
    /// a list not seen before are counted first.
    bool AnyForced();
    void TraceSelection(std::string_view pattern, const Behaviours::BaseBehaviour& behaviour) const;

    Engine::Ref<PlayerController::IPlayerController> controller_;
    /// How many behaviours of the list last counted (AnyForced) claim the player now; made
    /// before the lists, so that it outlives every behaviour counting on it.
    int forcedCount_ = 0;
    const Behaviours::BaseBehaviour* const* countedList_ = nullptr;
    std::size_t countedSize_ = 0;
    std::vector<std::unique_ptr<Behaviours::BaseBehaviour>> baseBehaviours_;
    std::vector<std::unique_ptr<Behaviours::BaseBehaviour>> privateBehaviours_;
    std::vector<Behaviours::BaseBehaviour*> m_behaviours;
    bool behavioursBuilt_ = false;
    Behaviours::BehaviourContext sharedTick_;
    // The pass search's working lists, kept so that a search does not allocate; each has room
    // for its bound (a side's players, the usable pass options each) from the start.
    static constexpr std::size_t PASS_OPTIONS = PASS_POINT_COUNT - 1;
    static constexpr std::size_t PASS_CANDIDATES = Data::TeamFormation::PLAYER_COUNT * PASS_OPTIONS;
    std::vector<const EngineOptions::ThroughtPassOption*> passOptions_ =
        Engine::Reserved<const EngineOptions::ThroughtPassOption*>(PASS_OPTIONS);
    std::vector<PassPosition> passPositions_ = Engine::Reserved<PassPosition>(PASS_OPTIONS);
    std::vector<PassPosition> passCandidates_ = Engine::Reserved<PassPosition>(PASS_CANDIDATES);
    std::vector<ScoredPassTarget> passShorts_ = Engine::Reserved<ScoredPassTarget>(PASS_CANDIDATES);
    std::vector<ScoredPassTarget> passLongs_ = Engine::Reserved<ScoredPassTarget>(PASS_CANDIDATES);
    std::vector<ScoredPassTarget> passEntries_ = Engine::Reserved<ScoredPassTarget>(2 * PASS_CANDIDATES);
    std::vector<PlayerBase*> passReceivers_ = Engine::Reserved<PlayerBase*>(Data::TeamFormation::PLAYER_COUNT);
    /// The list ShareTick last bound to the record (its storage and length).
    const Behaviours::BaseBehaviour* const* boundList_ = nullptr;
    std::size_t boundCount_ = 0;
    /// A walk that may rest (BaseBehaviour::MayRest) rested the last `restStreak_` ticks, the
    /// last at frame `restFrame_`, and the sum of their deltas, which the next tick's walk adds
    /// to its own.
    int restStreak_ = 0;
    std::uint64_t restFrame_ = 0;
    float restedDelta_ = 0.0f;
    Enums::Acts restedAct_ = Enums::Acts::Nothing;
    /// Taken from the settings on the first avoidance and kept for the match.
    std::optional<Engine::KeyframeCurve> avoidanceCurve_;
};

} // namespace Halvex::MatchEngine::Players
