#pragma once

namespace Halvex::MatchEngine::Players {
class PlayerBase;
}

namespace Halvex::MatchEngine::Players::Behaviours {

/// What a side reads of the other side's chasers in its own election: how far each rival
/// chaser has to go to the ball, and who he is.
class IBallChasing {
public:
    virtual ~IBallChasing() = default;
    /// The chaser's chase distance (m) from his last election; −1 when he was not elected.
    virtual float ChasingDistance() const = 0;
    /// The player who chases; none before the behaviour's first tick.
    virtual PlayerBase* ActivePlayer() const = 0;

protected:
    IBallChasing() = default;
    IBallChasing(const IBallChasing&) = default;
    IBallChasing& operator=(const IBallChasing&) = default;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
