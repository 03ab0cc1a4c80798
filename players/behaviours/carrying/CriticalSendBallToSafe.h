#pragma once
/// The emergency clearance: a holder close to his own goal line with an opponent on top of him
/// kicks the ball away between the attack direction and the way he faces, 26 to 38 m. A chase
/// behaviour by type (the other side's elections see it), though it does not chase.

#include "engine/core/MathTypes.h"
#include "players/behaviours/chasing/BallChasingBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class CriticalSendBallToSafe : public BallChasingBehaviour {
public:
    /// Metres within which an opponent (physics on) makes the situation critical.
    static constexpr float RISK_AREA = 3.0f;

    CriticalSendBallToSafe() = default;

    /// While this player holds the ball with the side's ball progress at most 0.2: on a scan,
    /// only with an opponent within 3 m, draws the clearance point; then turns to it and crosses
    /// once facing. True while it acts.
    bool Behave(bool isAlreadyActive) override;

    /// The way of the clearance: halfway (by rotation) between the attack direction `attack`
    /// and the player's facing `facing`, both flattened. Exactly opposite ways turn the attack
    /// direction a quarter clockwise seen from above; a vertical facing counts as the attack.
    static Engine::Vector3 ClearanceDirection(const Engine::Vector3& attack, const Engine::Vector3& facing);

    /// The side's ball progress above which there is no emergency.
    float maxBallProgress = 0.2f;
    /// Metres of the clearance.
    float sendAwayPowerMin = 26.0f;
    float sendAwayPowerMax = 38.0f;
    /// The clearance point of the current activation.
    Engine::Vector3 targetSendAwayPosition{0.0f};
};

} // namespace Halvex::MatchEngine::Players::Behaviours
