#pragma once

namespace Halvex::MatchEngine {

namespace Players {
class PlayerBase;
}

/// What a side needs of a user-input listener: one joined player's controls over one player of
/// the side at a time.
class ITeamInputListener {
public:
    virtual ~ITeamInputListener() = default;
    /// Runs the listener's frame (before the side's coach and players).
    virtual void Update(float deltaTime) = 0;
    /// The player the listener controls, or none.
    virtual Players::PlayerBase* ActivePlayer() const = 0;
    /// Removes the listener's action registrations and subscriptions.
    virtual void Clear() = 0;
};

} // namespace Halvex::MatchEngine
