#pragma once
/// What the keeper's kicks to a teammate share: the choice of whom to kick to.

#include "players/behaviours/BaseBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class GKPassBehaviour : public BaseBehaviour {
public:
    /// Metres the keeper's kicks aim beyond the receiver, along the line from the keeper.
    static constexpr float DEGAGE_SPEED_MOD = 15.0f;
    /// How many of the most advanced teammates the receiver is drawn from.
    static constexpr int RECEIVER_CANDIDATES = 3;

    /// Despite its name, a teammate: one of the three of `teammates` (the keeper and empty slots
    /// left out) standing furthest up the pitch, drawn at random. None without teammates.
    PlayerBase* FindAOpponentToPass() const;

protected:
    /// `receiver`'s position pushed DEGAGE_SPEED_MOD metres further along the line from the
    /// keeper to him (the receiver's own position when they stand on one spot).
    Engine::Vector3 KickPointBeyond(const PlayerBase& receiver) const;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
