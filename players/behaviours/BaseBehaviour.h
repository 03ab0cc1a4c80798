#pragma once
/// One decision unit of a player. Each tick the side stores the tick's context in the player's
/// record that all his behaviours read (`Tick`, see PlayerBase::ShareTick); the player's
/// selection loop then asks behaviours `Behave`, and the first to answer true acts (see
/// PlayerBase::ProcessBehaviours). A behaviour belongs to one player for the whole match and
/// keeps its own state between ticks.

#include "engine/core/MathTypes.h"
#include "players/behaviours/BehaviourContext.h"

#include <cstdint>
#include <fmt/format.h>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace Halvex::MatchEngine {
class GoalNet;
namespace Balls {
class Ball;
}
} // namespace Halvex::MatchEngine

namespace Halvex::MatchEngine::Players {
class PlayerBase;
struct TickContext;
} // namespace Halvex::MatchEngine::Players

namespace Halvex::MatchEngine::Players::Behaviours {

class BallChasingBehaviour;

class BaseBehaviour {
public:
    /// Ball speed (m/s) below which the ball never counts as going out.
    static constexpr float GOING_OUTSIDE_MIN_SPEED = 5.0f;
    /// Seconds of flight looked ahead, and the metres a player makes up on it.
    static constexpr float GOING_OUTSIDE_LOOK_AHEAD = 3.0f;
    static constexpr float GOING_OUTSIDE_REACH = 12.0f;

    BaseBehaviour() = default;
    virtual ~BaseBehaviour() = default;
    BaseBehaviour(const BaseBehaviour&) = delete;
    BaseBehaviour& operator=(const BaseBehaviour&) = delete;

    /// Stores the tick's context in the player's record and reads that record from now on
    /// (the side does this once for all his behaviours: PlayerBase::ShareTick).
    void SetBehaviour(PlayerBase& player, const TickContext& tick);
    /// Makes this behaviour belong to `player` and read `context` (his record).
    void Bind(PlayerBase* player, const BehaviourContext& context) {
        player_ = player;
        context_ = &context;
        holderOnly_ = OnlyForTheBallHolder();
    }

    /// True for a behaviour that acts only for the player whom the tick's ball names its
    /// holder: for anyone else its Behave answers false at once and changes nothing, so the
    /// selection's scan does not ask it then (see PlayerBase::SelectAndAct).
    virtual bool OnlyForTheBallHolder() const { return false; }
    /// OnlyForTheBallHolder() as read when the behaviour was bound.
    bool IsOnlyForTheBallHolder() const { return holderOnly_; }

    /// True when this behaviour acts this tick. `isAlreadyActive` is true while it already
    /// holds the player.
    virtual bool Behave(bool isAlreadyActive) = 0;

    /// This behaviour as a chase of the ball (one of BallChasingBehaviour's family), or null:
    /// the elections ask it of every teammate's and rival's active behaviour each tick.
    virtual const BallChasingBehaviour* AsChase() const { return nullptr; }

    /// True for a walk to a place that follows the play smoothly (a formation spot, a marker's
    /// post): while it holds the player it may act every other tick, with the time of the tick
    /// it rested added to the next (see PlayerBase::ProcessBehaviours).
    virtual bool MayRest() const { return false; }

    PlayerBase* Player() const { return player_; }
    /// The class name (without namespace): what activation by name and the traces use.
    const std::string& TypeName() const;

    /// The tick's context, as the player's side last stored it.
    const BehaviourContext& Tick() const { return *context_; }

    /// A behaviour's claim on its player, read and written as a bool. Each claim is counted on
    /// the player whose list holds the behaviour (CountOn), so his selection knows whether any
    /// behaviour of his is forced without looking at every one each tick.
    class ForceFlag {
    public:
        ForceFlag() = default;
        /// A copy claims as the original does but counts on nobody.
        ForceFlag(const ForceFlag& other) : value_(other.value_) {}
        ForceFlag& operator=(const ForceFlag& other) { return *this = other.value_; }
        ~ForceFlag() { CountOn(nullptr); }
        ForceFlag& operator=(bool value) {
            if (value != value_ && counter_ != nullptr) {
                *counter_ += value ? 1 : -1;
            }
            value_ = value;
            return *this;
        }
        operator bool() const { return value_; }
        /// From now on this claim counts on `counter` (none: on nobody), no longer on the last.
        void CountOn(int* counter) {
            if (counter == counter_) {
                return;
            }
            if (value_ && counter_ != nullptr) {
                --*counter_;
            }
            counter_ = counter;
            if (value_ && counter_ != nullptr) {
                ++*counter_;
            }
        }

    private:
        bool value_ = false;
        int* counter_ = nullptr;
    };

    /// The behaviour has claimed the player: while any behaviour of his is forced, only the
    /// forced ones run (see PlayerBase::ProcessBehaviours).
    ForceFlag ForceBehaviour;

protected:
    /// Normal play: the side defends, attacks or chases (no restart, no keeper with the ball).
    bool IsRoughValidated() const;
    /// −margin ≤ x ≤ fieldEndX + margin and −margin ≤ z ≤ fieldEndY + margin.
    bool IsPositionInField(const Engine::Vector3& position, float margin) const;
    /// Clamps x to [0, fieldEndX] and z to [0, fieldEndY].
    void KeepInField(Engine::Vector3& position) const;
    /// The ball is fast (5 m/s or more), will be off the pitch 3 s from now, and the player is
    /// more than the flight's length + 12 m from that point (he cannot get there first).
    bool IsTheBallGoingOutside() const;
    /// False while this player holds the ball; else whether the holder, or the last holder
    /// when the ball is loose, plays for this side (true with no last holder).
    bool ShouldIAttackWhenNotHoldingTheBall() const;
    /// The ball's holder is a keeper of this side, or of the other side, holding it in hand.
    bool IsOurGoalKeeperHasTheBallWithProtection() const;
    bool IsOpponentGoalKeeperHasTheBallWithProtection() const;
    /// With the body's debugger on, writes "[<TypeName>] -> <message>".
    void Log(std::string_view message) const;
    /// The same with a formatted message, formatted only while the debugger is on (the
    /// elections log on every call, for every player, every frame).
    template <class... Args> void Log(fmt::format_string<Args...> format, Args&&... args) const {
        if (IsTracing()) {
            Log(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
        }
    }
    /// Whether `Log` writes: the body's debugger is on.
    bool IsTracing() const;

private:
    bool KeeperOfSideHolds(bool ownSide) const;

    PlayerBase* player_ = nullptr;
    const BehaviourContext* context_ = &BehaviourContext::Empty();
    bool holderOnly_ = false;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
