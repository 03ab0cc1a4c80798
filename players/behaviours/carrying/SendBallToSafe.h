#pragma once
/// The clearance from the middle of the own half: a holder deep in his own half, near the
/// pitch's long axis, lofts the ball forward somewhere within 80° of the attack direction,
/// 20 to 30 m away. A chase behaviour by type (the other side's elections see it), though it
/// does not chase.

#include "engine/core/MathTypes.h"
#include "players/behaviours/chasing/BallChasingBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class SendBallToSafe : public BallChasingBehaviour {
public:
    /// Degrees either side of the attack direction the clearance may go.
    static constexpr float ANGLE_MIN = -80.0f;
    static constexpr float ANGLE_MAX = 80.0f;
    /// Metres either side of the long axis the holder must stand in.
    static constexpr int X_SIZE = 22;

    SendBallToSafe() = default;

    /// While this player holds the ball with the side's ball progress at most 0.3 and stands
    /// within 22 m of the long axis: on a scan draws the clearance point, then turns to it and
    /// crosses once facing. True while it acts.
    bool Behave(bool isAlreadyActive) override;

    /// The side's ball progress above which there is nothing to clear.
    float maxBallProgress = 0.3f;
    /// Metres of the clearance.
    float sendAwayPowerMin = 20.0f;
    float sendAwayPowerMax = 30.0f;
    /// The clearance point of the current activation.
    Engine::Vector3 targetSendAwayPosition{0.0f};
};

} // namespace Halvex::MatchEngine::Players::Behaviours
