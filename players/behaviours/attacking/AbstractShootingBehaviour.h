#pragma once
/// What the shot and the chip shot share: the lane test that keeps a player beside the goal, near
/// the goal line, from shooting at a mouth he sees at a flat angle, and that angle itself.

#include "players/behaviours/BaseBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class AbstractShootingBehaviour : public BaseBehaviour {
public:
    /// Metres across the pitch from the goal's middle beyond which the angle test applies.
    static constexpr float MIN_Z_DISTANCE_SQR_TO_ANGLE_CHECK = 4.0f;
    /// Metres from the goal line within which the angle test applies.
    static constexpr float MAX_X_DISTANCE_SQR_TO_ANGLE_CHECK = 6.0f;
    /// Degrees: a smaller angle to both posts than this lets the player shoot from there.
    static constexpr float MAX_ANGLE = 80.0f;

    /// False (with the line "Cannot shoot.") when the player stands more than 4 m off the
    /// target goal's middle across the pitch, within 6 m of its line, and sees both posts at
    /// more than 80° from his attack direction; false without a target goal.
    bool CanShoot() const;
    /// The smaller of the angles (degrees) between the attack direction and the ways from the
    /// player to the posts of `goalNet` (a post without its object counts as the goal's middle).
    float AngleToGoal(const GoalNet& goalNet) const;

protected:
    /// The ball is there and this player holds it.
    bool IsBallHolder() const;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
