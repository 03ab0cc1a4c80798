/*
 * Plain data records that carry one match occurrence from the code that raises it to the code that
 * handles it. The C++ type is the message: several records hold no fields, and others share a
 * shape yet stay distinct types. Records about a footballer derive from AbstractPlayerEvent, so a
 * handler finds the actor in the same field whatever the action. Engine and database types are
 * only declared here, which keeps their headers out of the files that include this one.
 */
#pragma once
/// The match event records. Class records are made by the raiser for one trigger; value
/// records (IS_VALUE_RECORD) reach every subscriber as a copy. Pointers in a record are valid
/// for the trigger only: a handler that keeps a player or a team keeps a handle of its own.

#include "engine/core/MathTypes.h"
#include "framework/events/IBaseEvent.h"

#include <memory>

namespace Halvex::Database {
// Declarations are enough because the records hold these types through std::shared_ptr, which can
// be copied and destroyed while the type is incomplete. Code that reads an entry needs its full
// header.
class PlayerEntry;
class TeamEntry;
} // namespace Halvex::Database

namespace Halvex::MatchEngine {
// Held as raw pointers only, so the records neither own these objects nor need their definitions.
class GameTeam;
struct MatchDetails;
namespace Players {
class PlayerBase;
}
namespace Tactics {
// The fixed underlying type makes the enum complete here, so TeamChangedTactic can hold it by
// value. It must match the underlying type in the enum's own definition.
enum class TacticPresetTypes : int;
}
} // namespace Halvex::MatchEngine

namespace Halvex::MatchEngine::Events {

using Halvex::Events::IBaseEvent;

/// Base of the player events: the acting footballer.
struct AbstractPlayerEvent : IBaseEvent {
    // The pointer is stored as given, without a null check. As this is the sole constructor, a
    // derived record cannot be made without naming a player.
    explicit AbstractPlayerEvent(Players::PlayerBase* player) : Player(player) {}
    Players::PlayerBase* Player;
};

// Ball contacts ------------------------------------------------------------------------------

struct BallHitNetEvent : IBaseEvent {
    // The power is stored as given; no range is enforced.
    explicit BallHitNetEvent(float power) : Power(power) {}
    float Power;
};
struct BallHitTheWoodWorkEvent : IBaseEvent {
    explicit BallHitTheWoodWorkEvent(float power) : Power(power) {}
    float Power;
};
struct BallOutByNetEvent : IBaseEvent {
    explicit BallOutByNetEvent(float power) : Power(power) {}
    float Power;
};
struct ShootWentOutEvent : IBaseEvent {
    explicit ShootWentOutEvent(float power) : Power(power) {}
    float Power;
};

// Match flow -----------------------------------------------------------------------------------

struct GoalEvent : IBaseEvent {
    /// True when the ball's position along the length is not beyond half the pitch length.
    explicit GoalEvent(bool homeOrAway) : HomeOrAway(homeOrAway) {}
    // The raiser works the flag out; the record only carries it.
    bool HomeOrAway;
};
struct OutEvent : IBaseEvent {
    /// The corner index of the ball's position (never -1).
    explicit OutEvent(int part) : Part(part) {}
    int Part;
};
struct ThrowInEvent : IBaseEvent {
    explicit ThrowInEvent(Engine::Vector3 position) : Position(position) {}
    // Held by value, so a handler may copy it and use it after the trigger.
    Engine::Vector3 Position;
};
struct CornerEvent : IBaseEvent {
    explicit CornerEvent(int part) : Part(part) {}
    int Part;
};
// No payload: the arrival of this type is the whole message.
struct FirstWhistleEvent : IBaseEvent {};
struct KickOffEvent : IBaseEvent {};
struct GameTimeEvent : IBaseEvent {
    // A compile-time constant of the type, so it adds nothing to the size of a record.
    static constexpr bool IS_VALUE_RECORD = true;
    explicit GameTimeEvent(float gameTime) : GameTime(gameTime) {}
    float GameTime;
};
struct GoalScoredEvent : IBaseEvent {
    // Copying this record copies its shared pointer, so each copy keeps the scorer's entry alive.
    static constexpr bool IS_VALUE_RECORD = true;
    // The pointer is taken by value and moved into the field, so a caller that passes a temporary
    // pays for no extra reference count.
    GoalScoredEvent(bool side, std::shared_ptr<Database::PlayerEntry> scorer, int minute)
        : Side(side), Scorer(std::move(scorer)), Minute(minute) {}
    bool Side;
    std::shared_ptr<Database::PlayerEntry> Scorer;
    int Minute;
};
// Carries shared ownership of both entries: a handler that needs a team later copies the
// shared_ptr, not the raw pointer inside it.
struct FinalWhistleEvent : IBaseEvent {
    FinalWhistleEvent(std::shared_ptr<Database::TeamEntry> homeTeam,
                      std::shared_ptr<Database::TeamEntry> awayTeam)
        : HomeTeam(std::move(homeTeam)), AwayTeam(std::move(awayTeam)) {}
    std::shared_ptr<Database::TeamEntry> HomeTeam;
    std::shared_ptr<Database::TeamEntry> AwayTeam;
};
struct MatchDetailsEvent : IBaseEvent {
    // The details are borrowed and read-only. A handler that needs them after the trigger copies
    // the values out.
    explicit MatchDetailsEvent(const MatchDetails* details) : matchDetails(details) {}
    const MatchDetails* matchDetails;
};
struct MatchInitializationCompletedEvent : IBaseEvent {};
struct MatchPauseEvent : IBaseEvent {};
struct MatchCameraActiveEvent : IBaseEvent {};
struct TeamChangedTactic : IBaseEvent {
    TeamChangedTactic(GameTeam* team, Tactics::TacticPresetTypes tacticPreset)
        : Team(team), TacticPreset(tacticPreset) {}
    // Not const, so a handler can call changing methods on the team; the preset beside it is a
    // plain copy.
    GameTeam* Team;
    Tactics::TacticPresetTypes TacticPreset;
};

// Referee cues ---------------------------------------------------------------------------------

struct RefereeShortWhistleEvent : IBaseEvent {};
struct RefereeLongWhistleEvent : IBaseEvent {};
struct RefereeLastWhistleEvent : IBaseEvent {};

// Player actions -------------------------------------------------------------------------------

struct PlayerPassEvent : AbstractPlayerEvent {
    // The player goes to the base and the power stays here, so a handler written for
    // AbstractPlayerEvent can read the actor without knowing the action.
    PlayerPassEvent(Players::PlayerBase* player, float power) : AbstractPlayerEvent(player), Power(power) {}
    float Power;
};
struct PlayerShootEvent : AbstractPlayerEvent {
    PlayerShootEvent(Players::PlayerBase* player, float power) : AbstractPlayerEvent(player), Power(power) {}
    float Power;
};
struct PlayerCrossEvent : AbstractPlayerEvent {
    PlayerCrossEvent(Players::PlayerBase* player, float power) : AbstractPlayerEvent(player), Power(power) {}
    float Power;
};
struct PlayerControlBallEvent : AbstractPlayerEvent {
    PlayerControlBallEvent(Players::PlayerBase* player, float power)
        : AbstractPlayerEvent(player), Power(power) {}
    float Power;
};
struct KeeperSavesTheBallEvent : AbstractPlayerEvent {
    KeeperSavesTheBallEvent(Players::PlayerBase* player, float power)
        : AbstractPlayerEvent(player), Power(power) {}
    float Power;
};
struct KeeperHitTheBallButCouldNotControlEvent : AbstractPlayerEvent {
    KeeperHitTheBallButCouldNotControlEvent(Players::PlayerBase* player, float power)
        : AbstractPlayerEvent(player), Power(power) {}
    float Power;
};
// Inherits the base's explicit constructor, so the player is the only argument and a bare pointer
// does not turn into an event by itself. The records below that have no power follow the same
// pattern.
struct PlayerChipShootEvent : AbstractPlayerEvent {
    using AbstractPlayerEvent::AbstractPlayerEvent;
};
struct PlayerSlideTackleEvent : AbstractPlayerEvent {
    using AbstractPlayerEvent::AbstractPlayerEvent;
};
struct PlayerTackledEvent : AbstractPlayerEvent {
    using AbstractPlayerEvent::AbstractPlayerEvent;
};
struct PlayerDisbalancedEvent : AbstractPlayerEvent {
    using AbstractPlayerEvent::AbstractPlayerEvent;
};
struct PlayerLossTheBallEvent : AbstractPlayerEvent {
    using AbstractPlayerEvent::AbstractPlayerEvent;
};
struct PlayerWinTheBallEvent : AbstractPlayerEvent {
    using AbstractPlayerEvent::AbstractPlayerEvent;
};
struct PlayerThrowInEvent : AbstractPlayerEvent {
    using AbstractPlayerEvent::AbstractPlayerEvent;
};

} // namespace Halvex::MatchEngine::Events
