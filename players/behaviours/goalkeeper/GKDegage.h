#pragma once

#include "players/behaviours/goalkeeper/GKPassBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

/// The drop-kick out of the hands: the keeper stops, lets the ball drop, and a moment later
/// takes it back and kicks it long past one of his most advanced teammates. From the drop until
/// the kick is ordered he is held by this behaviour alone. When somebody else takes the dropped
/// ball meanwhile, the keeper lets it go and the drop-kick is over.
class GKDegage : public GKPassBehaviour {
public:
    /// Seconds between the drop and the kick.
    static constexpr float BALL_HIT_DELAYER = 0.45f;
    /// Speed (m/s) below which the keeper counts as standing.
    static constexpr float STANDING_SPEED = 0.1f;

    bool Behave(bool isAlreadyActive) override;

    /// Game time of the kick after the drop; 0 when no drop is on.
    float timer = 0.0f;
    /// The ball has been dropped for the kick.
    bool hitter = false;
    /// The teammate the kick goes to; chosen once the delay is over.
    PlayerBase* target = nullptr;

private:
    /// Ends a drop that cannot go on; answers false.
    bool Abandon();
};

} // namespace Halvex::MatchEngine::Players::Behaviours
