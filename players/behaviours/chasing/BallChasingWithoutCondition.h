#pragma once
/// The chase of a player sent after the ball by name: the receiver of a pass or cross, the
/// attackers after a corner. It never wins a scan; once activated it runs every tick until the
/// ball has a holder, the side's play changes, the player is caught offside or his behaviours
/// are reset.

#include "players/behaviours/chasing/BallChasingBehaviour.h"

namespace Halvex::MatchEngine::Players::Behaviours {

class BallChasingWithoutCondition : public BallChasingBehaviour {
public:
    /// Above this ball height (m) the chaser keeps facing the ball.
    static constexpr float FOCUS_TO_BALL_AFTER_HEIGHT = 3.0f;

    BallChasingWithoutCondition() = default;

    /// False on a scan (`isAlreadyActive` false), while the ball has a holder, outside normal
    /// play or when caught offside; otherwise runs flat out for the reach point and keeps his
    /// chase distance up to date for the other side's elections.
    bool Behave(bool isAlreadyActive) override;
};

} // namespace Halvex::MatchEngine::Players::Behaviours
